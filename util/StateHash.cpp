/*
 * Folds the installed contributors' shares, in slot order, into one 64-bit digest, and holds the
 * parts of the byte-wise FNV-1a hasher that are not inline.
 */
#include "util/StateHash.h"

namespace QN_Util {
namespace {

// Goes in after the slot number where a share would, so an empty slot still takes two steps of the
// hasher.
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
        // The number separates neighbouring shares, so the same fields fed from slot 1 or from
        // slot 2 enter the digest differently.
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
