#include "util/StateHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace QN_Util {
namespace {

class Share : public StateHashContributor {
public:
    explicit Share(std::int32_t value) : value_(value) {}
    void AddToStateHash(StateHasher& hasher) const override { hasher.AddInt32(value_); }

private:
    std::int32_t value_;
};

TEST(StateHashTest, EachShareCountsInItsOwnPlace) {
    const Share one(1);
    const Share two(2);
    StateHashShares first{};
    first[0] = &one;
    first[1] = &two;
    StateHashShares swapped{};
    swapped[0] = &two;
    swapped[1] = &one;
    StateHashShares moved{};
    moved[1] = &one;
    moved[2] = &two;
    EXPECT_EQ(ComputeStateHash(first), ComputeStateHash(first));
    EXPECT_NE(ComputeStateHash(first), ComputeStateHash(swapped));
    EXPECT_NE(ComputeStateHash(first), ComputeStateHash(moved));
    EXPECT_NE(ComputeStateHash(StateHashShares{}), ComputeStateHash(first));
}

TEST(StateHashTest, FloatsCountByTheirBitsAndWideNumbersWhole) {
    StateHasher zero;
    zero.AddFloat(0.0f);
    StateHasher negativeZero;
    negativeZero.AddFloat(-0.0f);
    EXPECT_NE(zero.Value(), negativeZero.Value());
    StateHasher low;
    low.AddInt64(1);
    StateHasher high;
    high.AddInt64(std::int64_t{1} << 32);
    EXPECT_NE(low.Value(), high.Value());
}

// Runs of every length, so that the words given to the four lanes at once, the single words and pairs, and the bytes
// or value left over all count.
TEST(StateHashTest, EveryByteAndValueOfARunCounts) {
    for (std::size_t length = 1; length <= 41; ++length) {
        std::vector<std::uint8_t> bytes(length, 0x5A);
        std::vector<std::uint32_t> values(length, 0x5A5A5A5Au);
        std::vector<float> floats(length, 1.5f);
        const auto digestOf = [&] {
            StateHasher hasher;
            hasher.AddBytes(bytes);
            hasher.AddUInt32s(values);
            hasher.AddFloats(floats);
            return hasher.Value();
        };
        const std::uint64_t whole = digestOf();
        for (std::size_t at = 0; at < length; ++at) {
            bytes[at] ^= 0x80;
            EXPECT_NE(digestOf(), whole) << "byte " << at << " of " << length;
            bytes[at] ^= 0x80;
            values[at] ^= 0x80000000u;
            EXPECT_NE(digestOf(), whole) << "value " << at << " of " << length;
            values[at] ^= 0x80000000u;
            floats[at] = -floats[at];
            EXPECT_NE(digestOf(), whole) << "float " << at << " of " << length;
            floats[at] = -floats[at];
        }
        EXPECT_EQ(digestOf(), whole);
    }
}

// The bytes left over carry their count: a run and the same run with zeros after it differ.
TEST(StateHashTest, RunsOfBytesOfDifferentLengthsDiffer) {
    const auto digestOf = [](std::size_t length) {
        const std::vector<std::uint8_t> bytes(length, 0);
        StateHasher hasher;
        hasher.AddBytes(bytes);
        return hasher.Value();
    };
    for (std::size_t length = 1; length <= 16; ++length) {
        EXPECT_NE(digestOf(length), digestOf(length - 1)) << length;
    }
}

// The lanes take values in turn: two values traded at any distance, in one lane or in two, still change the digest.
TEST(StateHashTest, TheOrderOfTheValuesCounts) {
    const auto digestOf = [](const std::vector<std::int32_t>& values) {
        StateHasher hasher;
        for (const std::int32_t value : values) {
            hasher.AddInt32(value);
        }
        return hasher.Value();
    };
    std::vector<std::int32_t> values(11);
    for (std::size_t at = 0; at < values.size(); ++at) {
        values[at] = static_cast<std::int32_t>(at * 7 + 1);
    }
    const std::uint64_t inOrder = digestOf(values);
    for (std::size_t first = 0; first < values.size(); ++first) {
        for (std::size_t second = first + 1; second < values.size(); ++second) {
            std::swap(values[first], values[second]);
            EXPECT_NE(digestOf(values), inOrder) << first << " and " << second;
            std::swap(values[first], values[second]);
        }
    }
    values.push_back(0);
    EXPECT_NE(digestOf(values), inOrder) << "a trailing zero counts";
}

TEST(StateHashTest, EveryBitOfAValueCounts) {
    StateHasher plain;
    plain.AddUInt32(0);
    plain.AddInt64(0);
    for (std::uint32_t bit = 0; bit < 32; ++bit) {
        StateHasher narrow;
        narrow.AddUInt32(1u << bit);
        narrow.AddInt64(0);
        EXPECT_NE(narrow.Value(), plain.Value()) << bit;
    }
    for (std::uint32_t bit = 0; bit < 64; ++bit) {
        StateHasher wide;
        wide.AddUInt32(0);
        wide.AddInt64(static_cast<std::int64_t>(std::uint64_t{1} << bit));
        EXPECT_NE(wide.Value(), plain.Value()) << bit;
    }
}

// Kept digests (the runner's recorded ones, replays) were made with these values: a faster hasher must give them
// still. Runs of each kind of length: none, a part word, one word, words and a part, whole blocks of four, and more.
TEST(StateHashTest, RunsOfBytesKeepTheirValues) {
    const struct {
        std::size_t length;
        std::uint64_t value;
    } cases[] = {
        {0, 0x0010FE000008A97Bull},  {3, 0x3B3F7BEFB532EDBAull},  {8, 0xDCE28B08C532EDBAull},
        {13, 0x0238F06DB3478971ull}, {32, 0x7BC61784783155B3ull}, {41, 0xBD107634019254D1ull},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes(c.length);
        for (std::size_t at = 0; at < c.length; ++at) {
            bytes[at] = static_cast<std::uint8_t>(at * 37 + 1);
        }
        StateHasher hasher;
        hasher.AddInt32(7);
        hasher.AddBytes(bytes);
        EXPECT_EQ(hasher.Value(), c.value) << c.length;
        StateHasher local;
        local.AddInt32(7);
        local.AddLocally([&bytes](StateHasher& copy) { copy.AddBytes(bytes); });
        EXPECT_EQ(local.Value(), c.value) << "fed to a local copy, " << c.length;
    }
}

TEST(StateHashTest, TheInstalledSharesAreTheOnesInTheirPlaces) {
    const Share battle(7);
    const ScopedInstall use(stateHashContributors[static_cast<std::size_t>(StateHashSlot::Battle)],
                            static_cast<const StateHashContributor&>(battle));
    StateHashShares expected{};
    expected[static_cast<std::size_t>(StateHashSlot::Battle)] = &battle;
    EXPECT_EQ(InstalledStateHashShares(), expected);
    EXPECT_EQ(ComputeStateHash(), ComputeStateHash(expected));
}

// Peers compare these values, and kept digests were made with them: the common FNV-1a's published values.
TEST(StateHashTest, TheBytewiseHasherIsTheCommonFnv1a) {
    const struct {
        std::string_view text;
        std::uint64_t value;
    } cases[] = {
        {"", 0xCBF29CE484222325ull},
        {"a", 0xAF63DC4C8601EC8Cull},
        {"foobar", 0x85944171F73967E8ull},
    };
    for (const auto& c : cases) {
        BytewiseHasher hasher;
        hasher.AddText(c.text);
        EXPECT_EQ(hasher.Value(), c.value) << c.text;
    }
    BytewiseHasher word;
    word.AddUInt32(0x64636261u);
    BytewiseHasher text;
    text.AddText("abcd");
    EXPECT_EQ(word.Value(), text.Value()) << "a word goes in low byte first";
}

} // namespace
} // namespace QN_Util
