#include "util/SimulationFiles.h"

#include "platform/fs/FileSystem.h"
#include "util/FileBytes.h"
#include "util/StateHash.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace QN_Util {

namespace {

// Adds the files of `folder` ("" for the data folder itself, else ending in a backslash) that match `pattern`, and
// those of the folders below when `nested`.
void AddMatchingFiles(const std::string& folder, std::string_view pattern, bool nested,
                      std::vector<std::string>& names) {
    for (const std::string& file : platform::fs::ListFiles(folder, pattern)) {
        names.push_back(folder + file);
    }
    if (nested) {
        for (const std::string& below : platform::fs::ListFolders(folder)) {
            AddMatchingFiles(folder + below + "\\", pattern, nested, names);
        }
    }
}

// By name in lower case, as the game matches names, then exactly, so that the order is one whatever the order of
// listing; a name kept once whatever its case, as the game opens one file for all of them.
void SortOnce(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string lowerA = platform::fs::FoldedName(a);
        const std::string lowerB = platform::fs::FoldedName(b);
        return lowerA != lowerB ? lowerA < lowerB : a < b;
    });
    const auto sameFile = [](const std::string& a, const std::string& b) {
        return platform::fs::FoldedName(a) == platform::fs::FoldedName(b);
    };
    names.erase(std::unique(names.begin(), names.end(), sameFile), names.end());
}

} // namespace

std::vector<std::string> ListSimulationFiles(std::span<const SimulationFileKind> kinds) {
    std::vector<std::string> names;
    for (const SimulationFileKind& kind : kinds) {
        const std::size_t slash = kind.pattern.rfind('\\');
        const std::string folder = slash == std::string::npos ? "" : kind.pattern.substr(0, slash + 1);
        AddMatchingFiles(folder, std::string_view(kind.pattern).substr(folder.size()), kind.nested, names);
    }
    SortOnce(names);
    return names;
}

std::uint64_t SimulationFilesHash(std::vector<std::string> names) {
    SortOnce(names);
    StateHasher hasher;
    for (const std::string& name : names) {
        const std::string lower = platform::fs::FoldedName(name);
        hasher.AddInt64(static_cast<std::int64_t>(lower.size()));
        hasher.AddBytes({reinterpret_cast<const std::uint8_t*>(lower.data()), lower.size()});
        // Read by the name as listed: a folder's cached listing may predate the file.
        const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(name);
        // A length no file can have marks the missing one.
        hasher.AddInt64(bytes ? static_cast<std::int64_t>(bytes->size()) : -1);
        if (bytes) {
            hasher.AddBytes(*bytes);
        }
    }
    return hasher.Value();
}

} // namespace QN_Util
