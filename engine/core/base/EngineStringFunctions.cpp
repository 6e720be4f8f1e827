/*
 * Implements the engine's text table on top of the C library, adding size limits where text is
 * written. Copying and appending all end in AppendBounded, and both formatted printing slots end
 * in VPrintf, so the cutting rules live in those two functions. Case conversion and caseless
 * comparison share the two ASCII folds, which do not depend on the locale.
 */
#include "engine/core/base/EngineStringFunctions.h"

#include <cstdio>
#include <cstring>

namespace engine {
namespace {

char FoldToLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char FoldToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int VPrintf(char* buffer, std::size_t size, const char* format, std::va_list arguments) {
    const int wanted = std::vsnprintf(buffer, size, format, arguments);
    // A size of 0 stores nothing, and returning early keeps size - 1 below from wrapping.
    // Otherwise 15 wanted characters in a buffer of 10 are reported as 9.
    if (wanted < 0 || size == 0) {
        return wanted < 0 ? wanted : 0;
    }
    // Callers advance through their buffer by the result: report what was stored, not what was wanted.
    return static_cast<std::size_t>(wanted) < size ? wanted : static_cast<int>(size - 1);
}

int Printf(char* buffer, std::size_t size, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int stored = VPrintf(buffer, size, format, arguments);
    va_end(arguments);
    return stored;
}

// Appends at most n characters of source behind the text that already fills destination.
char* AppendBounded(char* destination, std::size_t size, const char* source, std::size_t n) {
    const std::size_t used = ::strnlen(destination, size);
    // No terminator within size means there is no end to append to, so the buffer stays untouched.
    // This also catches size 0 and guarantees that size - 1 - used cannot wrap.
    if (used == size) {
        return destination;
    }
    std::size_t count = ::strnlen(source, n);
    // One byte is reserved for the terminator: appending "world" to "hello" in a buffer of 8
    // leaves room for 2 characters and gives "hellowo".
    if (count > size - 1 - used) {
        count = size - 1 - used;
    }
    std::memcpy(destination + used, source, count);
    destination[used + count] = '\0';
    return destination;
}

char* CopyN(char* destination, std::size_t size, const char* source, std::size_t n) {
    if (size == 0) {
        return destination;
    }
    // Emptying the destination first turns the copy into an append at position 0.
    destination[0] = '\0';
    return AppendBounded(destination, size, source, n);
}

char* Copy(char* destination, std::size_t size, const char* source) {
    // The largest size_t serves as "no limit", leaving the source's terminator and the buffer size
    // as the bounds.
    return CopyN(destination, size, source, static_cast<std::size_t>(-1));
}

char* Append(char* destination, std::size_t size, const char* source) {
    return AppendBounded(destination, size, source, static_cast<std::size_t>(-1));
}

char* FindChar(const char* text, int c) {
    const char wanted = static_cast<char>(c);
    for (const char* p = text;; ++p) {
        // The match is tested before the terminator, so that a search for 0 returns the end rather
        // than null.
        if (*p == wanted) {
            return const_cast<char*>(p);
        }
        if (*p == '\0') {
            return nullptr;
        }
    }
}

char* FindLastChar(const char* text, int c) {
    const char wanted = static_cast<char>(c);
    const char* found = nullptr;
    for (const char* p = text;; ++p) {
        if (*p == wanted) {
            found = p;
        }
        if (*p == '\0') {
            return const_cast<char*>(found);
        }
    }
}

int CompareNoCase(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    for (;; ++a, ++b) {
        // Bytes are compared as signed values, so those from 0x80 up sort before ASCII, unlike in
        // strcmp. A shorter text sorts first because its terminator is 0: "abc" against "AB" gives
        // 'c' - 0 = 99.
        const auto x = static_cast<signed char>(FoldToLower(*a));
        const auto y = static_cast<signed char>(FoldToLower(*b));
        if (x != y) {
            return x - y;
        }
        if (x == 0) {
            return 0;
        }
    }
}

template <char (*Fold)(char)>
char* ConvertCase(char* text) {
    if (text != nullptr) {
        for (char* p = text; *p != '\0'; ++p) {
            *p = Fold(*p);
        }
    }
    return text;
}

int Scan(const char* text, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int count = std::vsscanf(text, format, arguments);
    va_end(arguments);
    return count;
}

} // namespace

EngineStringFunctions DefaultStringFunctions() {
    EngineStringFunctions functions{};
    functions.StrPrintf = Printf;
    functions.StrVPrintf = VPrintf;
    functions.StrCopy = Copy;
    functions.StrCopyN = CopyN;
    functions.StrAppend = Append;
    functions.StrAppendN = AppendBounded;
    functions.StrFindLastChar = FindLastChar;
    functions.StrFindChar = FindChar;
    functions.StrFindText = [](const char* text, const char* part) {
        return const_cast<char*>(std::strstr(text, part));
    };
    functions.StrCompare = [](const char* a, const char* b) { return std::strcmp(a, b); };
    functions.StrCompareNoCase = CompareNoCase;
    functions.StrLength = [](const char* text) { return std::strlen(text); };
    functions.StrToUpper = ConvertCase<FoldToUpper>;
    functions.StrToLower = ConvertCase<FoldToLower>;
    // strtok writes zeros into the text and remembers its position between calls, so two texts
    // cannot be split in alternation.
    functions.StrTokenize = [](char* text, const char* separators) { return std::strtok(text, separators); };
    functions.StrScan = Scan;
    return functions;
}

} // namespace engine
