#include "util/Version.h"

#include "util/ScanText.h"

#include <string>
#include <string_view>

namespace QN_Util {

String VersionLabel;
const String TrackRecordsLogName = "TrackRecords.txt";

namespace {

constexpr int kProductNameId = 1;
// This program's version, "1.8.0" after the product's name.
constexpr int kMajorVersion = 1;
constexpr int kMinorVersion = 8;
constexpr int kRevision = 0;
// The characters at the end of the version text that a version compared with it may differ in ("8.0"), and the
// most digits each of its numbers is read with.
constexpr std::size_t kComparedTail = 4;
constexpr std::size_t kMajorDigits = 1;
constexpr std::size_t kMinorDigits = 2;

[[maybe_unused]] const bool versionBuilt = (BuildVersionString(), true);

} // namespace

void BuildVersionString() {
    VersionLabel = String::FromResource(kProductNameId) + " " + String::FromInt(kMajorVersion) + "." +
                   String::FromInt(kMinorVersion) + "." + String::FromInt(kRevision);
}

ParsedVersion ParseVersion(const String& text) {
    const std::string version = VersionLabel.ToChars();
    const std::string candidate = text.ToChars();
    // The prefix runs to four characters before the end of this program's version text; the numbers start
    // one character later.
    const std::size_t prefix = version.size() < kComparedTail ? 0 : version.size() - kComparedTail;
    if (candidate.size() < prefix || candidate.compare(0, prefix, version, 0, prefix) != 0) {
        return {};
    }
    std::size_t at = prefix + 1;
    if (at > candidate.size()) {
        return {};
    }
    const auto major = ScanDecimal(candidate, at, kMajorDigits);
    if (!major || at >= candidate.size() || candidate[at] != '.') {
        return {};
    }
    ++at;
    const auto minor = ScanDecimal(candidate, at, kMinorDigits);
    if (!minor) {
        return {};
    }
    return {*major, *minor};
}

} // namespace QN_Util
