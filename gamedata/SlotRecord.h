#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace RV_GameSystem {

// A record of the game's type tables: 32-bit slots that the other subsystems read by number (slot n lies at
// byte 4n), holding integers, floats and zero-terminated 8-bit texts that cover several slots.
template <std::size_t N>
struct SlotRecord {
    static constexpr std::size_t kSlotCount = N;
    static constexpr std::size_t kByteCount = 4 * N;

    std::int32_t& operator[](std::size_t slot) { return slots[slot]; }
    std::int32_t operator[](std::size_t slot) const { return slots[slot]; }

    float GetFloat(std::size_t slot) const { return std::bit_cast<float>(slots[slot]); }
    void SetFloat(std::size_t slot, float value) { slots[slot] = std::bit_cast<std::int32_t>(value); }

    // The text at byte `offset`, which holds at most `maxChars` characters and its terminator.
    std::string GetText(std::size_t offset, std::size_t maxChars) const {
        std::array<char, kByteCount> bytes{};
        std::memcpy(bytes.data(), slots.data(), kByteCount);
        const std::size_t end = std::min(offset + maxChars, kByteCount);
        const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(offset, end));
        return std::string(first, std::find(first, bytes.begin() + static_cast<std::ptrdiff_t>(end), '\0'));
    }
    // Stores the text cut to `maxChars` characters, terminated; a field that would not fit the record stores nothing.
    void SetText(std::size_t offset, std::size_t maxChars, std::string_view text) {
        if (offset + maxChars + 1 > kByteCount) {
            return;
        }
        std::array<char, kByteCount> bytes{};
        std::memcpy(bytes.data(), slots.data(), kByteCount);
        const std::size_t length = std::min(text.size(), maxChars);
        std::copy_n(text.begin(), length, bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        bytes[offset + length] = '\0';
        std::memcpy(slots.data(), bytes.data(), kByteCount);
    }

    std::array<std::int32_t, N> slots{};
};

} // namespace RV_GameSystem
