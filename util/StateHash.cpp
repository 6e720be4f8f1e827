#include "util/StateHash.h"

#include <bit>

namespace QN_Util {
namespace {

constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;

} // namespace

void BytewiseHasher::AddUInt32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        AddByte(static_cast<std::uint8_t>(value >> shift));
    }
}

void BytewiseHasher::AddText(std::string_view text) {
    for (const char c : text) {
        AddByte(static_cast<std::uint8_t>(c));
    }
}

void StateHasher::AddBytes(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    std::size_t at = 0;
    for (; at + kWord <= bytes.size(); at += kWord) {
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < kWord; ++i) {
            word |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
        }
        AddWord(word);
    }
    for (; at < bytes.size(); ++at) {
        AddWord(bytes[at]);
    }
}

template <class Item>
void StateHasher::AddPairs(std::span<const Item> values) {
    static_assert(sizeof(Item) == sizeof(std::uint32_t));
    std::size_t at = 0;
    for (; at + 1 < values.size(); at += 2) {
        AddWord(std::bit_cast<std::uint32_t>(values[at]) |
                static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(values[at + 1])) << 32);
    }
    if (at < values.size()) {
        AddWord(std::bit_cast<std::uint32_t>(values[at]));
    }
}

void StateHasher::AddUInt32s(std::span<const std::uint32_t> values) {
    AddPairs(values);
}

void StateHasher::AddFloats(std::span<const float> values) {
    AddPairs(values);
}

StateHashShares InstalledStateHashShares() {
    StateHashShares shares{};
    for (std::size_t slot = 0; slot < kStateHashSlots; ++slot) {
        shares[slot] = stateHashContributors[slot].Get();
    }
    return shares;
}

std::uint64_t ComputeStateHash(const StateHashShares& shares) {
    StateHasher hasher;
    for (std::size_t slot = 0; slot < kStateHashSlots; ++slot) {
        hasher.AddUInt32(static_cast<std::uint32_t>(slot));
        if (shares[slot] != nullptr) {
            shares[slot]->AddToStateHash(hasher);
        } else {
            hasher.AddUInt32(kEmptySlot);
        }
    }
    return hasher.Value();
}

std::uint64_t ComputeStateHash() {
    return ComputeStateHash(InstalledStateHashShares());
}

} // namespace QN_Util
