#include "platform/fs/FileSystem.h"

#include "platform/fs/PathResolver.h"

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
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool IsOfType(std::string_view name, Origin origin, mode_t type) {
    const auto resolved = ResolvePath(name, origin);
    struct stat info {};
    return resolved && stat(resolved->c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

} // namespace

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
    std::filesystem::create_directories(*resolved, error);
    // Any folder on the way may be new: drop the listings of all of them.
    for (std::string folder = *resolved; !folder.empty() && folder != "/"; folder = ParentOfResolved(folder)) {
        ForgetFolder(ParentOfResolved(folder));
    }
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
    std::vector<std::string> names;
    const auto resolved = ResolvePath(folder, origin);
    if (!resolved) {
        return names;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(*resolved, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && MatchesPattern(name, pattern)) {
            names.push_back(name);
        }
    }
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

bool SetCurrentFolder(std::string_view path) {
    const auto resolved = ResolvePath(path, Origin::Program);
    if (!resolved || chdir(resolved->c_str()) != 0) {
        return false;
    }
    ForgetAllFolders();
    return true;
}

} // namespace platform::fs
