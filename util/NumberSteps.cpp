/*
 * Rounds integers up to fixed steps, turns a type into a range and compares byte runs, all without
 * shared state.
 */
#include "util/NumberSteps.h"

namespace QN_Util {

namespace {

constexpr int kStep = 50;
constexpr int kLargestStep = 950;
constexpr int kBeyondLargestStep = 990;
constexpr int kRoundsToZero50 = 25;
constexpr int kRoundsToZero25 = 10;
constexpr int kQuarterStep = 25;
constexpr int kRangePerType = 150;
constexpr int kTypeCount = 6;
constexpr int kUnknownTypeRange = 999;

int NextStep(int value) {
    if (value > kLargestStep) {
        return kBeyondLargestStep;
    }
    // Adding 49 before the integer division rounds up: 51 becomes 100 / 50 * 50 = 100, and 100
    // stays 100.
    return (value + kStep - 1) / kStep * kStep;
}

} // namespace

int RoundUpToStep50(int value) {
    return value <= kRoundsToZero50 ? 0 : NextStep(value);
}

int RoundUpToStep25(int value) {
    if (value <= kRoundsToZero25) {
        return 0;
    }
    // So 11 gives 25 and 26 gives 50.
    return value <= kQuarterStep ? kQuarterStep : NextStep(value);
}

int TypeToRange(int type) {
    return type >= 0 && type < kTypeCount ? (type + 1) * kRangePerType : kUnknownTypeRange;
}

int count_unmatched_tail(const std::uint8_t* first, const std::uint8_t* second, int length) {
    int common = 0;
    // The length is tested first, so neither sequence is read past it. "abcd" against "abxd" gives
    // 2, although the last bytes match.
    while (common < length && first[common] == second[common]) {
        ++common;
    }
    return length - common;
}

bool ReturnTrue() {
    return true;
}

int ReturnArgument(int argument) {
    return argument;
}

} // namespace QN_Util
