#pragma once

#include "util/Installed.h"

#include <array>
#include <cstdint>
#include <span>

namespace QN_Util {

// A 64-bit digest (FNV-1a over little-endian bytes) of the battle state. Two machines of one battle, or one
// event log replayed twice, give the same digest at every step exactly when every field fed in is equal.
class StateHasher {
public:
    void AddBytes(std::span<const std::uint8_t> bytes);
    void AddInt32(std::int32_t value);
    void AddUInt32(std::uint32_t value);
    void AddInt64(std::int64_t value);
    void AddBool(bool value) { AddUInt32(value ? 1u : 0u); }
    // By bit pattern: -0 and 0 differ, as they may in what follows from them.
    void AddFloat(float value);

    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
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
