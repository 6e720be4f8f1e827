#pragma once

#include <array>
#include <cstddef>
#include <cstring>

// A name in a fixed character field: at most the field's size - 1 characters, then zeros to its end.
template <std::size_t Size>
void CopyFixedName(std::array<char, Size>& field, const char* name) {
    field.fill('\0');
    std::memcpy(field.data(), name, strnlen(name, Size - 1));
}
