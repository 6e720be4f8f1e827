/*
 * Decides whether a mission file name may be used on this machine, and writes a file only under a
 * name that passes. A name is checked as a whole for length and characters, then cut at its
 * backslashes so that its folders and its extension can be judged part by part.
 */
#include "net/MissionFiles.h"

#include "platform/fs/FileSystem.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace QN_Net {
namespace {

constexpr std::size_t kMaxNameLength = 255;

// Lower case, because folded name parts are compared with these. An empty entry ends a shorter
// path.
constexpr std::array<std::array<std::string_view, 3>, 4> kMissionFolders{{
    {"game", "battles", ""},
    {"game", "operations", ""},
    {"game", "campaigns", ""},
    {"game", "save", "custombattles"},
}};

constexpr std::array<std::string_view, 3> kMissionExtensions{".btl", ".op", ".cpn"};

// Empty parts are kept so that the caller can refuse them: "game\\battles\" gives "game", "",
// "battles" and "".
std::vector<std::string> SplitParts(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find('\\', start);
        parts.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

bool UnderMissionFolder(const std::vector<std::string>& parts) {
    return std::any_of(kMissionFolders.begin(), kMissionFolders.end(), [&](const auto& folder) {
        std::size_t depth = 0;
        while (depth < folder.size() && !folder[depth].empty()) {
            // The last part is left for the file name: "game\battles" has two parts, so depth 1 is
            // refused. SplitParts returns at least one part, so the subtraction cannot wrap.
            if (depth >= parts.size() - 1 || platform::fs::FoldedName(parts[depth]) != folder[depth]) {
                return false;
            }
            ++depth;
        }
        return true;
    });
}

bool HasMissionExtension(const std::string& fileName) {
    const std::string lower = platform::fs::FoldedName(fileName);
    return std::any_of(kMissionExtensions.begin(), kMissionExtensions.end(), [&](std::string_view extension) {
        // The strict size test refuses a bare ".btl", which has no name before its extension.
        return lower.size() > extension.size() && lower.ends_with(extension);
    });
}

} // namespace

bool IsMissionFileName(const QN_Util::String& name) {
    const std::u16string& text = name.Text();
    if (text.empty() || text.size() > kMaxNameLength) {
        return false;
    }
    const bool plain = std::none_of(text.begin(), text.end(),
                                    [](char16_t c) { return c < u' ' || c == u'\x7F' || c == u'/' || c == u':'; });
    if (!plain) {
        return false;
    }
    const std::vector<std::string> parts = SplitParts(name.ToChars());
    const bool wholeParts = std::none_of(parts.begin(), parts.end(), [](const std::string& part) {
        return part.empty() || part == "." || part == "..";
    });
    return wholeParts && UnderMissionFolder(parts) && HasMissionExtension(parts.back());
}

bool WriteMissionFile(const QN_Util::String& name, std::span<const std::uint8_t> bytes) {
    return IsMissionFileName(name) && platform::fs::ReplaceFileWithoutLinks(name.ToChars(), bytes);
}

} // namespace QN_Net
