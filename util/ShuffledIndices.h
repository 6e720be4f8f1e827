#pragma once

#include <array>
#include <cstdint>

namespace QN_Util {

constexpr int kMaxShuffledIndices = 500;

// The table MakeShuffledIndices fills; its first `count` entries are the last permutation made.
inline std::array<std::int32_t, kMaxShuffledIndices> ShuffledIndices{};

// A random order of 0 .. count - 1 drawn from the C library generator, each draw counted in CRandDrawCount. The
// number of draws varies, so both machines of a network game must call it at the same points with the same
// counts. A count of 0 or less, or above kMaxShuffledIndices, leaves the table as it was.
std::int32_t* MakeShuffledIndices(int count);

} // namespace QN_Util
