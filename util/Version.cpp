#include "util/Version.h"

#include "util/ScanText.h"

#include <string>
#include <string_view>

namespace QN_Util {

String VersionLabel;
const String TrackRecordsLogName = "TrackRecords.txt";

namespace {

constexpr int kProductNameId = 1;

[[maybe_unused]] const bool versionBuilt = (BuildVersionString(), true);

} // namespace

void BuildVersionString() {
    VersionLabel = String::FromResource(kProductNameId) + " " + String::FromInt(1) + "." + String::FromInt(8) + "." +
                   String::FromInt(0);
}

ParsedVersion ParseVersion(const String& text) {
    const std::string version = VersionLabel.ToChars();
    const std::string candidate = text.ToChars();
    // The prefix runs to four characters before the end of this program's version text; the numbers start
    // one character later.
    const std::size_t prefix = version.size() < 4 ? 0 : version.size() - 4;
    if (candidate.size() < prefix || candidate.compare(0, prefix, version, 0, prefix) != 0) {
        return {};
    }
    std::size_t at = prefix + 1;
    if (at > candidate.size()) {
        return {};
    }
    const auto major = ScanDecimal(candidate, at, 1);
    if (!major || at >= candidate.size() || candidate[at] != '.') {
        return {};
    }
    ++at;
    const auto minor = ScanDecimal(candidate, at, 2);
    if (!minor) {
        return {};
    }
    return {*major, *minor};
}

} // namespace QN_Util
