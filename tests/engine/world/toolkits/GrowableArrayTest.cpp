/*
 * Tests an untyped growable array by filling it with 32-bit integers and checking its count,
 * capacity and storage pointer. The fixture starts the engine with memory functions whose
 * reallocation can be made to fail, then creates the array that the tests share. That switch is a
 * global, so SetUp clears it before anything is allocated. Appended values equal their own index,
 * which shows whether an element was moved, lost or overwritten.
 */
#include "engine/world/toolkits/GrowableArray.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace enginetest {
namespace {

using namespace engine;

// Memory functions that refuse to grow a block once told to.
bool refuseGrowth = false;

// A lambda without captures converts to a plain function pointer, which is why the switch it reads
// has to be global. Only reallocation is replaced, so first allocations and frees still work while
// growth is refused.
EngineMemoryFunctions RefusingMemory() {
    EngineMemoryFunctions functions = DefaultMemoryFunctions();
    functions.MemRealloc = [](void* block, std::size_t bytes) -> void* {
        return refuseGrowth ? nullptr : std::realloc(block, bytes);
    };
    return functions;
}

class GrowableArrayTest : public EngineTest {
protected:
    void SetUp() override {
        refuseGrowth = false;
        const EngineMemoryFunctions memory = RefusingMemory();
        ASSERT_TRUE(EngineInit(&memory, 0));
        array = GrowableArrayCreate(sizeof(std::int32_t));
        ASSERT_NE(array, nullptr);
    }
    void TearDown() override { GrowableArrayDestroy(array); }

    // The value is the count before the append, so element i holds i, and numbering restarts at 0
    // after a clear. The append's result is written through unchecked, so growth must not be
    // refused here.
    void AppendValues(std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t value = GrowableArrayGetCount(array);
            *static_cast<std::int32_t*>(GrowableArrayAppend(array)) = value;
        }
    }
    std::int32_t Value(std::int32_t index) const {
        return *static_cast<const std::int32_t*>(GrowableArrayGetElement(array, index));
    }

    GrowableArray* array = nullptr;
};

TEST_F(GrowableArrayTest, GrowsByAQuarterAsElementsAreAppended) {
    EXPECT_EQ(array->capacity, 20);
    AppendValues(20);
    EXPECT_EQ(array->capacity, 20);
    AppendValues(1);
    EXPECT_EQ(array->capacity, 25);
    // 21 + 5 = 26 elements no longer fit in 25 slots; a quarter of 25 in whole numbers is 6, which
    // gives 31.
    AppendValues(5);
    EXPECT_EQ(array->capacity, 31);
    for (std::int32_t i = 0; i < 26; ++i) {
        EXPECT_EQ(Value(i), i);
    }
}

TEST_F(GrowableArrayTest, AppendingSeveralGrowsOnlyWhenTheyReachTheCapacity) {
    auto* first = static_cast<std::int32_t*>(GrowableArrayAppendN(array, 5));
    EXPECT_EQ(first, GrowableArrayGetElements(array));
    EXPECT_EQ(array->capacity, 20);
    AppendValues(11);
    EXPECT_EQ(GrowableArrayGetCount(array), 16);
    // 16 + 5 = 21 does not fit in 20 slots, so the returned pointer must lie in the grown storage,
    // at index 16.
    auto* next = static_cast<std::int32_t*>(GrowableArrayAppendN(array, 5));
    EXPECT_EQ(array->capacity, 30);
    EXPECT_EQ(next, GrowableArrayGetElement(array, 16));
    EXPECT_EQ(GrowableArrayGetCount(array), 21);
    EXPECT_EQ(GrowableArrayAppendN(array, -1), nullptr);
    EXPECT_EQ(GrowableArrayGetCount(array), 21);
}

TEST_F(GrowableArrayTest, AFailedGrowthKeepsTheElements) {
    AppendValues(20);
    void* storage = array->elements;
    refuseGrowth = true;
    EXPECT_EQ(GrowableArrayAppend(array), nullptr);
    EXPECT_EQ(PendingError(), ErrorOutOfMemory);
    EXPECT_EQ(GrowableArrayAppendN(array, 3), nullptr);
    EXPECT_EQ(PendingError(), ErrorOutOfMemory);
    // A failed realloc leaves the old block valid, so the array has to keep its pointer, count and
    // capacity unchanged.
    EXPECT_EQ(array->elements, storage);
    EXPECT_EQ(GrowableArrayGetCount(array), 20);
    EXPECT_EQ(array->capacity, 20);
    EXPECT_EQ(Value(19), 19);
}

TEST_F(GrowableArrayTest, EmptyArraysHandOutNoElements) {
    EXPECT_EQ(GrowableArrayGetElements(array), nullptr);
    EXPECT_NE(array->elements, nullptr);
    AppendValues(2);
    EXPECT_EQ(GrowableArrayGetElements(array), array->elements);
    EXPECT_EQ(GrowableArrayClear(array), array);
    EXPECT_EQ(GrowableArrayGetElements(array), nullptr);
}

TEST_F(GrowableArrayTest, RemovingMovesTheLaterElementsDown) {
    AppendValues(4);
    EXPECT_EQ(GrowableArrayRemoveAt(array, 1), 1);
    EXPECT_EQ(GrowableArrayGetCount(array), 3);
    EXPECT_EQ(Value(0), 0);
    EXPECT_EQ(Value(1), 2);
    EXPECT_EQ(Value(2), 3);
    EXPECT_EQ(GrowableArrayRemoveAt(array, 2), 1);
    EXPECT_EQ(GrowableArrayGetCount(array), 2);
    EXPECT_EQ(Value(1), 2);
}

TEST_F(GrowableArrayTest, IndicesOutsideTheElementsInUseAreRefused) {
    AppendValues(3);
    // Index 3 is inside the 20 allocated slots but past the 3 in use. At 4 bytes an element, 1 <<
    // 30 gives an offset of 2^32, which wraps to 0 in 32 bits, so the index itself must be checked
    // rather than the offset.
    for (const std::int32_t index : {-1, 3, 20, 1 << 30}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GrowableArrayGetElement(array, index), nullptr);
        EXPECT_EQ(GrowableArrayRemoveAt(array, index), 0);
        EXPECT_EQ(GrowableArrayGetCount(array), 3);
    }
    EXPECT_NE(GrowableArrayGetElement(array, 2), nullptr);
}

TEST_F(GrowableArrayTest, TruncatingNeverLeavesANegativeCount) {
    struct Case {
        std::int32_t n;
        std::int32_t count;
    };
    // The argument is how many elements to drop from the end: 5 - 2 leaves 3, dropping 6 stops at
    // 0, and a negative number drops none.
    for (const Case& c : {Case{2, 3}, Case{5, 0}, Case{6, 0}, Case{-4, 5}, Case{0, 5}}) {
        SCOPED_TRACE(c.n);
        GrowableArrayClear(array);
        AppendValues(5);
        EXPECT_EQ(GrowableArrayTruncate(array, c.n), array);
        EXPECT_EQ(GrowableArrayGetCount(array), c.count);
    }
}

TEST_F(GrowableArrayTest, TheStorageCanOutliveTheArray) {
    GrowableArray* kept = GrowableArrayCreate(sizeof(std::int32_t));
    *static_cast<std::int32_t*>(GrowableArrayAppend(kept)) = 42;
    auto* elements = static_cast<std::int32_t*>(GrowableArrayDestroyKeepElements(kept));
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(elements[0], 42);
    EXPECT_EQ(GrowableArrayFreeElements(elements), 1);
    // An array that holds no elements gives up no storage, so there is nothing to free afterwards.
    EXPECT_EQ(GrowableArrayDestroyKeepElements(GrowableArrayCreate(8)), nullptr);
}

TEST_F(GrowableArrayTest, ElementSizesBelowOneAreRefused) {
    EXPECT_EQ(GrowableArrayCreate(0), nullptr);
    EXPECT_EQ(GrowableArrayCreate(-4), nullptr);
}

} // namespace
} // namespace enginetest
