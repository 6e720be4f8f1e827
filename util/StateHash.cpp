#include "util/StateHash.h"

#include <bit>

namespace QN_Util {
namespace {

constexpr std::uint64_t kPrime = 1099511628211ull;
constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;

} // namespace

void StateHasher::AddBytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        value_ = (value_ ^ byte) * kPrime;
    }
}

void StateHasher::AddUInt32(std::uint32_t value) {
    const std::array<std::uint8_t, 4> bytes{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                            static_cast<std::uint8_t>(value >> 16),
                                            static_cast<std::uint8_t>(value >> 24)};
    AddBytes(bytes);
}

void StateHasher::AddInt32(std::int32_t value) {
    AddUInt32(static_cast<std::uint32_t>(value));
}

void StateHasher::AddInt64(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    AddUInt32(static_cast<std::uint32_t>(bits));
    AddUInt32(static_cast<std::uint32_t>(bits >> 32));
}

void StateHasher::AddFloat(float value) {
    AddUInt32(std::bit_cast<std::uint32_t>(value));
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
