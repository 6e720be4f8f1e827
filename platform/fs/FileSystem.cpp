/*
 * Opens, tests, lists, creates, replaces and removes files under names that first go through
 * ResolvePath, which refuses a name or gives the path as spelled on disk. Operations that add,
 * remove or rename an entry then call ForgetFolder on the folder it lies in, because ResolvePath
 * matches against cached listings that would otherwise be stale. A refused name comes back as
 * false, null or an empty list. ReplaceFileWithoutLinks is the strict route: it walks the folders
 * itself and writes through a temporary file.
 */
#include "platform/fs/FileSystem.h"

#include "platform/fs/PathResolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace platform::fs {
namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative glob with one back-track point, linear in practice and never recursive.
    size_t n = 0;
    size_t p = 0;
    // The last '*' met, and the place in the name where its run ends. An earlier '*' needs no
    // second try, since the later one can take up any extra characters.
    size_t starPattern = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::string_view::npos) {
            // Let the last '*' swallow one more character and try again behind it: for "ab.txt"
            // against "*.txt", starName goes 0, 1, 2 and then ".txt" matches to the end.
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up; only stars, which match an empty run, may be left in the pattern.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool IsOfType(std::string_view name, Origin origin, mode_t type) {
    const auto resolved = ResolvePath(name, origin);
    struct stat info {};
    // stat follows links, so a link counts as what it points at.
    return resolved && stat(resolved->c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

constexpr mode_t kNewFolderMode = 0755;
constexpr mode_t kNewFileMode = 0644;

// Creates each missing folder of a relative resolved path below the current folder; false at a component that is a
// link or not a folder.
bool MakeFoldersWithoutLinks(const std::string& folder) {
    std::size_t start = 0;
    while (start < folder.size()) {
        // For "a/b" the prefixes are "a", then "a/b"; the minimum turns "no slash found" into the
        // end of the path.
        const std::size_t slash = std::min(folder.find('/', start), folder.size());
        const std::string prefix = folder.substr(0, slash);
        struct stat info {};
        // lstat looks at the entry itself, so a link to a folder fails the S_ISDIR test below
        // instead of being followed.
        if (lstat(prefix.c_str(), &info) != 0) {
            if (mkdir(prefix.c_str(), kNewFolderMode) != 0) {
                return false;
            }
            // The parent's cached listing would lack the new folder.
            ForgetFolder(ParentOfResolved(prefix));
        } else if (!S_ISDIR(info.st_mode)) {
            return false;
        }
        start = slash + 1;
    }
    return true;
}

bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
    // A write may take only part of the bytes, so the loop goes on with the rest. A return of 0
    // counts as failure, or the loop might never end.
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Names of the entries of `folder` that `keep` takes, sorted without regard to case (exact order between names
// that differ only in case).
template <class Keep>
std::vector<std::string> ListEntries(std::string_view folder, Origin origin, Keep keep) {
    std::vector<std::string> names;
    const auto resolved = ResolvePath(folder, origin);
    if (!resolved) {
        return names;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*resolved, error)) {
        if (keep(entry, error)) {
            names.push_back(entry.path().filename().string());
        }
    }
    // The directory gives its entries in no fixed order. Comparing both ways finds names equal but
    // for case, which the exact comparison then settles: "B", "a", "A" becomes "A", "a", "B".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const auto lowerLess = [](char x, char y) { return LowerAscii(x) < LowerAscii(y); };
        if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lowerLess)) {
            return true;
        }
        if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lowerLess)) {
            return false;
        }
        return a < b;
    });
    return names;
}

} // namespace

bool ReplaceFileWithoutLinks(std::string_view name, std::span<const std::uint8_t> bytes) {
    const auto resolved = ResolvePath(name, Origin::Outside);
    if (!resolved || resolved->empty() || resolved->front() == '/' || resolved->back() == '/') {
        return false;
    }
    const std::string folder = ParentOfResolved(*resolved);
    if (!folder.empty() && !MakeFoldersWithoutLinks(folder)) {
        return false;
    }
    const std::string temporary = *resolved + ".part";
    // A new file only: an existing name, a link among them, is never opened. One left by an interrupted write is
    // removed (a link itself, not what it points at) and the creation tried once more.
    constexpr int kNewOnly = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int descriptor = open(temporary.c_str(), kNewOnly, kNewFileMode);
    if (descriptor < 0 && errno == EEXIST && unlink(temporary.c_str()) == 0) {
        descriptor = open(temporary.c_str(), kNewOnly, kNewFileMode);
    }
    if (descriptor < 0) {
        return false;
    }
    const bool written = WriteAll(descriptor, bytes);
    // close can report a write error that write did not, so its result counts before the old file
    // is replaced.
    const bool closed = close(descriptor) == 0;
    // rename replaces a link at the target itself, never what it points at.
    if (!written || !closed || std::rename(temporary.c_str(), resolved->c_str()) != 0) {
        unlink(temporary.c_str());
        ForgetFolder(folder);
        return false;
    }
    ForgetFolder(folder);
    return true;
}

FilePtr OpenFile(std::string_view name, const char* mode, Origin origin) {
    const auto resolved = ResolvePath(name, origin);
    if (!resolved) {
        return nullptr;
    }
    FilePtr file(std::fopen(resolved->c_str(), mode));
    const std::string_view modeText(mode);
    if (file && modeText.find_first_of("wa") != std::string_view::npos) {
        ForgetFolder(ParentOfResolved(*resolved));
    }
    return file;
}

bool FileExists(std::string_view name, Origin origin) {
    return IsOfType(name, origin, S_IFREG);
}

bool FolderExists(std::string_view name, Origin origin) {
    return IsOfType(name, origin, S_IFDIR);
}

bool CreateFolders(std::string_view name, Origin origin) {
    const auto resolved = ResolvePath(name, origin);
    if (!resolved) {
        return false;
    }
    std::error_code error;
    // The error is left unread: the check at the end decides, so folders that were already there
    // count as success.
    std::filesystem::create_directories(*resolved, error);
    // Any folder on the way may be new: drop the listings of all of them.
    for (std::string folder = *resolved; !folder.empty() && folder != "/"; folder = ParentOfResolved(folder)) {
        ForgetFolder(ParentOfResolved(folder));
    }
    // The path is already checked and resolved, and may be absolute, so it is looked up as a
    // program name.
    return FolderExists(*resolved, Origin::Program);
}

bool RemoveFile(std::string_view name, Origin origin) {
    const auto resolved = ResolvePath(name, origin);
    if (!resolved || unlink(resolved->c_str()) != 0) {
        return false;
    }
    ForgetFolder(ParentOfResolved(*resolved));
    return true;
}

bool RenameFile(std::string_view from, std::string_view to, Origin origin) {
    const auto source = ResolvePath(from, origin);
    const auto target = ResolvePath(to, origin);
    if (!source || !target || std::rename(source->c_str(), target->c_str()) != 0) {
        return false;
    }
    ForgetFolder(ParentOfResolved(*source));
    ForgetFolder(ParentOfResolved(*target));
    return true;
}

std::vector<std::string> ListFiles(std::string_view folder, std::string_view pattern, Origin origin) {
    return ListEntries(
        folder, origin, [pattern](const std::filesystem::directory_entry& entry, std::error_code& error) {
            // is_regular_file follows links, so a link to a regular file is listed.
            return entry.is_regular_file(error) && MatchesPattern(entry.path().filename().string(), pattern);
        });
}

std::vector<std::string> ListFolders(std::string_view folder, Origin origin) {
    return ListEntries(folder, origin, [](const std::filesystem::directory_entry& entry, std::error_code& error) {
        // is_directory follows links, so they need a test of their own to be left out.
        return !entry.is_symlink(error) && entry.is_directory(error);
    });
}

bool SetCurrentFolder(std::string_view path) {
    const auto resolved = ResolvePath(path, Origin::Program);
    if (!resolved || chdir(resolved->c_str()) != 0) {
        return false;
    }
    // Listings cached under relative keys describe folders below the old current folder.
    ForgetAllFolders();
    return true;
}

} // namespace platform::fs
