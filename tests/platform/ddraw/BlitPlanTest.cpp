/*
 * Checks how PlanBlit turns a destination rectangle, its clip, a source rectangle and the source's
 * bounds into a list of source indices per axis, plus the destination pixel where that list
 * starts. No pixels are copied here. Columns and rows are planned independently, so several cases
 * stretch or clip one axis and leave the other one pixel high.
 */
#include "platform/ddraw/BlitPlan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace platform::ddraw {
namespace {

using ::testing::ElementsAre;

TEST(BlitPlanTest, AnUnscaledBlitIsClippedOnEverySide) {
    const BlitPlan plan = PlanBlit({-2, -3, 6, 5}, {0, 0, 4, 4}, {0, 0, 8, 8}, {0, 0, 8, 8});
    EXPECT_EQ(plan.columns.destStart, 0);
    EXPECT_THAT(plan.columns.source, ElementsAre(2, 3, 4, 5));
    EXPECT_EQ(plan.rows.destStart, 0);
    EXPECT_THAT(plan.rows.source, ElementsAre(3, 4, 5, 6));
    EXPECT_EQ(plan.DestBounds(), (Rect{0, 0, 4, 4}));
    EXPECT_EQ(plan.SourceBounds(), (Rect{2, 3, 6, 7}));
}

TEST(BlitPlanTest, SourcePixelsOutsideTheSourceAreNotDrawn) {
    const BlitPlan plan = PlanBlit({0, 0, 6, 2}, {0, 0, 10, 10}, {-2, 0, 4, 2}, {0, 0, 3, 2});
    // Column x reads source x - 2, so columns 0, 1 and 5 would read -2, -1 and 3. They are dropped
    // rather than clamped to the edge.
    EXPECT_EQ(plan.columns.destStart, 2);
    EXPECT_THAT(plan.columns.source, ElementsAre(0, 1, 2));
}

TEST(BlitPlanTest, StretchingTakesThePixelUnderEachPixelCentre) {
    EXPECT_THAT(PlanBlit({0, 0, 8, 1}, {0, 0, 8, 1}, {0, 0, 4, 1}, {0, 0, 4, 1}).columns.source,
                ElementsAre(0, 0, 1, 1, 2, 2, 3, 3));
    // Index i reads floor((i + 0.5) * source / destination), so halving 4 pixels gives 1 and 3,
    // not 0 and 2.
    EXPECT_THAT(PlanBlit({0, 0, 2, 1}, {0, 0, 8, 1}, {0, 0, 4, 1}, {0, 0, 4, 1}).columns.source, ElementsAre(1, 3));
    EXPECT_THAT(PlanBlit({0, 0, 3, 1}, {0, 0, 8, 1}, {0, 0, 2, 1}, {0, 0, 2, 1}).columns.source, ElementsAre(0, 1, 1));
}

TEST(BlitPlanTest, AClippedStretchKeepsTheScaleOfTheWholeRectangles) {
    // Twice as wide, half of it off the left edge: the visible half shows the right half of the source.
    const BlitPlan plan = PlanBlit({-4, 0, 4, 1}, {0, 0, 8, 1}, {0, 0, 4, 1}, {0, 0, 4, 1});
    EXPECT_EQ(plan.columns.destStart, 0);
    EXPECT_THAT(plan.columns.source, ElementsAre(2, 2, 3, 3));
}

TEST(BlitPlanTest, RectanglesAcrossTheWholeIntegerRangeStayInBounds) {
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
    // Both widths are 2^32 - 1, too large for int32_t. Equal widths and equal low edges make
    // column 0 read source 0.
    const BlitPlan plan = PlanBlit({kLow, kLow, kHigh, kHigh}, {0, 0, 3, 2}, {kLow, 0, kHigh, 1}, {0, 0, 5, 1});
    EXPECT_THAT(plan.columns.source, ElementsAre(0, 1, 2));
    EXPECT_THAT(plan.rows.source, ElementsAre(0, 0));
    EXPECT_TRUE(PlanBlit({5, 5, 9, 9}, {0, 0, 4, 4}, {0, 0, 4, 4}, {0, 0, 4, 4}).IsEmpty());
}

} // namespace
} // namespace platform::ddraw
