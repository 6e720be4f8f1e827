#pragma once

#include "util/Installed.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace QN_Util {

// FNV-1a's 64-bit start and prime, which both hashers below use.
inline constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
inline constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// The common FNV-1a, one byte to a step. Its values are kept where they are compared between machines (a world
// object's digest, the build stamp two peers match), so it stays apart from the faster StateHasher below, whose
// values for the same bytes differ.
class BytewiseHasher {
public:
    void AddByte(std::uint8_t byte) { value_ = (value_ ^ byte) * kFnvPrime; }
    // Low byte first, whatever the machine's byte order.
    void AddUInt32(std::uint32_t value);
    void AddText(std::string_view text);

    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = kFnvOffsetBasis;
};

// A 64-bit digest of the battle state, FNV-1a's step (xor, then multiply by its prime) taken over whole values
// rather than single bytes: a 32-bit value per step, and a run of bytes eight at a time as little-endian words.
// Four lanes take the values in turn, so that a step needn't wait for the multiply before it; each lane's step is a
// one-to-one map of that lane, and the lanes join one-to-one, so a change to any one field always changes the result.
// Two machines of one battle, or one event log replayed twice, give the same digest at every step exactly when
// every field fed in is equal.
class StateHasher {
public:
    // Eight bytes to a step, and the rest in one word with their count on top. Inline, so that a run of a size known
    // where it is hashed unrolls into its steps.
    void AddBytes(std::span<const std::uint8_t> bytes);
    void AddInt32(std::int32_t value) { AddUInt32(static_cast<std::uint32_t>(value)); }
    void AddUInt32(std::uint32_t value) { AddWord(value); }
    // Runs of values, two to a step: a grid's cells hash so far faster than value by value.
    void AddUInt32s(std::span<const std::uint32_t> values) { AddPairs(values); }
    void AddFloats(std::span<const float> values) { AddPairs(values); }
    void AddInt64(std::int64_t value) { AddWord(static_cast<std::uint64_t>(value)); }
    void AddBool(bool value) { AddUInt32(value ? 1u : 0u); }
    // By bit pattern: -0 and 0 differ, as they may in what follows from them.
    void AddFloat(float value) { AddUInt32(std::bit_cast<std::uint32_t>(value)); }

    // Runs `feed` on a copy of this hasher that nothing else can reach, then keeps the copy's lanes: where `feed` is
    // inlined whole, the lanes stay in registers instead of going to memory after every step (the bytes read could
    // be the lanes themselves for all the compiler knows). The value is the same as `feed(*this)` gives.
    template <class Feed>
    void AddLocally(Feed feed) {
        StateHasher local = *this;
        feed(local);
        lanes_ = local.lanes_;
    }

    std::uint64_t Value() const {
        std::uint64_t joined = lanes_[0];
        for (std::size_t lane = 1; lane < kLanes; ++lane) {
            joined = (joined ^ lanes_[lane]) * kFnvPrime;
        }
        return joined;
    }

private:
    static constexpr std::size_t kLanes = 4;
    using Lanes = std::array<std::uint64_t, kLanes>;

    // The lane fed moves to the back: the rotation keeps every lane in a register where the compiler can.
    static void Step(Lanes& lanes, std::uint64_t word) {
        const std::uint64_t fed = (lanes[0] ^ word) * kFnvPrime;
        lanes = {lanes[1], lanes[2], lanes[3], fed};
    }
    void AddWord(std::uint64_t word) { Step(lanes_, word); }
    template <class Item>
    void AddPairs(std::span<const Item> values);

    Lanes lanes_{kFnvOffsetBasis, kFnvOffsetBasis, kFnvOffsetBasis, kFnvOffsetBasis};
};

inline void StateHasher::AddBytes(std::span<const std::uint8_t> bytes) {
    // Little-endian words, read as the machine holds them: the game runs on little-endian machines only.
    static_assert(std::endian::native == std::endian::little);
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    const auto wordAt = [&bytes](std::size_t at) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, kWord);
        return word;
    };
    Lanes lanes = lanes_;
    // Four words go to the four lanes in turn, which leaves the lanes as four single steps would.
    std::size_t at = 0;
    for (; at + kLanes * kWord <= bytes.size(); at += kLanes * kWord) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            lanes[lane] = (lanes[lane] ^ wordAt(at + lane * kWord)) * kFnvPrime;
        }
    }
    for (; at + kWord <= bytes.size(); at += kWord) {
        Step(lanes, wordAt(at));
    }
    // The last bytes make one word with their count on top, so that runs of different lengths stay apart.
    const std::size_t rest = bytes.size() - at;
    if (rest > 0) {
        std::uint64_t word = static_cast<std::uint64_t>(rest) << 56;
        for (std::size_t i = 0; i < rest; ++i) {
            word |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
        }
        Step(lanes, word);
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
    Lanes lanes = lanes_;
    for (; at + 2 * kLanes <= values.size(); at += 2 * kLanes) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            lanes[lane] = (lanes[lane] ^ pairAt(at + 2 * lane)) * kFnvPrime;
        }
    }
    for (; at + 1 < values.size(); at += 2) {
        Step(lanes, pairAt(at));
    }
    if (at < values.size()) {
        Step(lanes, std::bit_cast<std::uint32_t>(values[at]));
    }
    lanes_ = lanes;
}

// The digest of a large part of the state that seldom changes (the ground's heights, the terrain cells), joined to
// the battle's digest as one value: it is taken again only at the first digest after its owner marked a change.
// The owner marks one wherever the part can be written, mutable accesses included.
class StateHashCache {
public:
    void MarkChanged() { taken_ = false; }
    // `add` feeds the part to a hasher of its own.
    template <class Add>
    void AddTo(StateHasher& hasher, Add add) const {
        if (!taken_) {
            StateHasher own;
            add(own);
            value_ = own.Value();
            taken_ = true;
        }
        hasher.AddInt64(static_cast<std::int64_t>(value_));
    }

private:
    mutable std::uint64_t value_ = 0;
    mutable bool taken_ = false;
};

// One subsystem's share of the state: it feeds every field of its simulation, in a fixed order.
class StateHashContributor {
public:
    virtual ~StateHashContributor() = default;
    virtual void AddToStateHash(StateHasher& hasher) const = 0;
};

// The contributors' places, in the order their shares enter the digest; each subsystem installs itself in its
// own place when it starts.
enum class StateHashSlot { Net, Battle, World, Combat, Ai, Count };
constexpr std::size_t kStateHashSlots = static_cast<std::size_t>(StateHashSlot::Count);

inline std::array<Installed<const StateHashContributor>, kStateHashSlots> stateHashContributors;

using StateHashShares = std::array<const StateHashContributor*, kStateHashSlots>;

// The installed contributors, each in its place (null where none is).
StateHashShares InstalledStateHashShares();
// The digest of the shares in slot order; an empty place still marks its position.
std::uint64_t ComputeStateHash(const StateHashShares& shares);
std::uint64_t ComputeStateHash();

} // namespace QN_Util
