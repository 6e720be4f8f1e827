/*
 * Judges and rewrites file names purely as text, without touching the disk. IsConfinedName refuses
 * absolute names first, then counts how deep the name stands below its starting folder.
 */
#include "platform/fs/FileName.h"

#include <algorithm>

namespace platform::fs {

std::string ToPosixName(std::string_view name) {
    std::string posix(name);
    std::replace(posix.begin(), posix.end(), '\\', '/');
    return posix;
}

bool IsAbsoluteName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    if (name.front() == '/' || name.front() == '\\') {
        return true;
    }
    // A drive letter counts even without a separator after it, so "C:notes.txt" is absolute too.
    const bool driveLetter = name.size() >= 2 && name[1] == ':' &&
                             ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return driveLetter;
}

bool IsConfinedName(std::string_view name) {
    if (IsAbsoluteName(name)) {
        return false;
    }
    int depth = 0;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        const std::string_view component = name.substr(start, end - start);
        if (component == "..") {
            // Tested at each step, not at the end: "../a" would finish at depth 0 yet has left the
            // folder, while "a/../b" goes 1, 0, 1 and passes.
            if (--depth < 0) {
                return false;
            }
        } else if (!component.empty() && component != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

} // namespace platform::fs
