#pragma once

#include <cstdint>

namespace QN_Util {

// 0 up to 25; otherwise the next multiple of 50 up to 950; 990 above 950.
int RoundUpToStep50(int value);
// 0 up to 10, 25 up to 25; otherwise as RoundUpToStep50.
int RoundUpToStep25(int value);
// The range of weapon types 0 to 5 (150 to 900 in steps of 150); 999 for any other type.
int TypeToRange(int type);
// How many of `length` bytes are left after the longest common prefix of the two sequences.
int count_unmatched_tail(const std::uint8_t* first, const std::uint8_t* second, int length);

bool ReturnTrue();
int ReturnArgument(int argument);

} // namespace QN_Util
