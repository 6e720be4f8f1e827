#pragma once

#include <array>
#include <span>

namespace QN_Util {

// The interface texts are compiled into the program in three language blocks of 126 ids: English from 1,
// French from 126 and Russian from 252 (each block's first id holds a marker text). The program always
// speaks English.
constexpr std::array<int, 3> kLanguageOffsets = {0, 126, 252};
constexpr int kProgramLanguage = 0;

// Texts are loaded into a buffer of this many units, so at most 1024 characters of an entry arrive.
constexpr int kStringResourceBufferSize = 1025;

// Copies string-table entry `id` into `buffer`, cut to leave room for the terminator that always follows
// it, and returns the entry's full length; 0 (with an empty buffer) when there is no such entry.
int LoadStringResource(int id, std::span<char16_t> buffer);

} // namespace QN_Util
