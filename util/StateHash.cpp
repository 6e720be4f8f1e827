#include "util/StateHash.h"

#include <bit>
#include <cstring>

namespace QN_Util {
namespace {

// The runs of bytes are read a word at a time, which gives their little-endian words on the machines the game runs
// on.
static_assert(std::endian::native == std::endian::little);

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
    // Little-endian words, read as the machine holds them (see the assertion above).
    const auto wordAt = [&bytes](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, kWord);
        return word;
    };
    // The lanes stay in registers here: the bytes could be the lanes themselves for all the compiler knows.
    std::array<std::uint64_t, kLanes> lanes = lanes_;
    // Four words go to the four lanes in turn, which leaves the lanes as four single steps would.
    std::size_t at = 0;
    for (; at + kLanes * kWord <= bytes.size(); at += kLanes * kWord) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            lanes[lane] = (lanes[lane] ^ wordAt(at + lane * kWord)) * kFnvPrime;
        }
    }
    const auto step = [&lanes](std::uint64_t word) {
        const std::uint64_t fed = (lanes[0] ^ word) * kFnvPrime;
        lanes = {lanes[1], lanes[2], lanes[3], fed};
    };
    for (; at + kWord <= bytes.size(); at += kWord) {
        step(wordAt(at));
    }
    // The last bytes make one word with their count on top, so that runs of different lengths stay apart.
    const std::size_t rest = bytes.size() - at;
    if (rest > 0) {
        std::uint64_t word = static_cast<std::uint64_t>(rest) << 56;
        for (std::size_t i = 0; i < rest; ++i) {
            word |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
        }
        step(word);
    }
    lanes_ = lanes;
}

template <class Item>
void StateHasher::AddPairs(std::span<const Item> values) {
    static_assert(sizeof(Item) == sizeof(std::uint32_t));
    const auto pairAt = [&values](std::size_t at) {
        return std::bit_cast<std::uint32_t>(values[at]) |
               static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(values[at + 1])) << 32;
    };
    // As in AddBytes, four pairs to the four lanes in turn.
    std::size_t at = 0;
    std::array<std::uint64_t, kLanes> lanes = lanes_;
    for (; at + 2 * kLanes <= values.size(); at += 2 * kLanes) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            lanes[lane] = (lanes[lane] ^ pairAt(at + 2 * lane)) * kFnvPrime;
        }
    }
    lanes_ = lanes;
    for (; at + 1 < values.size(); at += 2) {
        AddWord(pairAt(at));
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
