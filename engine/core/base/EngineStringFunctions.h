#pragma once

#include <cstdarg>
#include <cstddef>

namespace engine {

// The engine's 8-bit text services, which the game's own text code calls too. Every function that writes
// into a buffer takes the buffer's size and never writes beyond it: the text is cut, and always ends with
// a terminating zero when the size is not 0.
struct EngineStringFunctions {
    // Return the number of characters stored (without the terminator), or a negative value on an
    // encoding error.
    int (*StrPrintf)(char* buffer, std::size_t size, const char* format, ...);
    int (*StrVPrintf)(char* buffer, std::size_t size, const char* format, std::va_list arguments);
    char* (*StrCopy)(char* destination, std::size_t size, const char* source);
    // At most n characters of the source.
    char* (*StrCopyN)(char* destination, std::size_t size, const char* source, std::size_t n);
    char* (*StrAppend)(char* destination, std::size_t size, const char* source);
    char* (*StrAppendN)(char* destination, std::size_t size, const char* source, std::size_t n);
    // The terminating zero counts as part of the text: searching for 0 finds the end.
    char* (*StrFindLastChar)(const char* text, int c);
    char* (*StrFindChar)(const char* text, int c);
    char* (*StrFindText)(const char* text, const char* part);
    int (*StrCompare)(const char* a, const char* b);
    // Folds ASCII letters only; a null text compares equal to anything.
    int (*StrCompareNoCase)(const char* a, const char* b);
    std::size_t (*StrLength)(const char* text);
    // In place, ASCII letters only; null gives null.
    char* (*StrToUpper)(char* text);
    char* (*StrToLower)(char* text);
    char* (*StrTokenize)(char* text, const char* separators);
    // Callers give every %s and %[ conversion a field width no wider than its buffer.
    int (*StrScan)(const char* text, const char* format, ...);
};

EngineStringFunctions DefaultStringFunctions();

} // namespace engine
