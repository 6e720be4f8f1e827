/*
 * Draws the zone outlines of a small ownership map on a line overlay that the fixture owns, and
 * checks the number of lines, their colours and their removal. The map keeps the slots of its
 * lines in outlineLines, and the tests use those slots to look the lines up.
 * TheEnvironment.lineOverlay joins the two, so it has to be set before drawing and stay set until
 * the lines are cleared.
 */
#include "ai/OwnershipMap.h"
#include "tests/shell/base/support/PlayedSide.h"
#include "world/Environment.h"
#include "world/lines/LineOverlay.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace aitest {
namespace {

using Colour = std::array<std::int32_t, 4>;

// A map whose column 0 is side 0's zone, column 1 nobody's and column 2 side 1's, drawn on an overlay of our own.
class OutlinesTest : public testing::Test {
protected:
    OutlinesTest() {
        TheEnvironment.lineOverlay = &lines_;
        map_.SetDimensions(3, 2);
        map_.Build();
        for (std::int32_t row = 0; row < 2; ++row) {
            map_.GetCell(0, row)->SetInfluence({0, row, 1, 0});
            map_.GetCell(2, row)->SetInfluence({2, row, 1, 1});
        }
        // The owners follow from the influences, so they are computed after the last one is set.
        map_.RecomputeOwners();
    }
    ~OutlinesTest() override {
        map_.ClearOutlines();
        TheEnvironment.lineOverlay = nullptr;
    }

    std::vector<Colour> OutlineColours() const {
        std::vector<Colour> colours;
        for (const std::int32_t slot : map_.outlineLines) {
            colours.push_back(lines_.Line(slot)->fromColour);
        }
        return colours;
    }

    LineClass lines_;
    RVI::COwnershipMap map_;
};

const Colour kBlue{127, 127, 255, 255};
const Colour kRed{255, 127, 127, 255};

TEST_F(OutlinesTest, EachZoneCellGetsFourEdgesColouredForTheLocalSide) {
    map_.DrawOutlines();
    ASSERT_EQ(map_.outlineLines.size(), 16u);
    // Cells are drawn column by column: two cells of column 0 with four edges each, then two of
    // column 2.
    std::vector<Colour> expected(8, kBlue);
    expected.insert(expected.end(), 8, kRed);
    EXPECT_EQ(OutlineColours(), expected);
    // The first edge runs along row 0 of cell (0, 0): 30 units less 2 over 3 columns.
    const OverlayLine* edge = lines_.Line(map_.outlineLines.front());
    EXPECT_FLOAT_EQ(edge->from.x, 0.0f);
    EXPECT_FLOAT_EQ(edge->to.x, 28.0f / 3.0f);
    EXPECT_FLOAT_EQ(edge->to.z, 0.0f);

    map_.ClearOutlines();
    EXPECT_TRUE(map_.outlineLines.empty());
    EXPECT_EQ(lines_.Count(), 0);

    const shell::test::PlayedSide sideOne(1);
    map_.DrawOutlines();
    std::vector<Colour> swapped(8, kRed);
    swapped.insert(swapped.end(), 8, kBlue);
    EXPECT_EQ(OutlineColours(), swapped);
}

TEST_F(OutlinesTest, EdgesTheOverlayCannotTakeAreLeftOut) {
    while (lines_.Count() < LineClass::kCapacity - 5) {
        lines_.AddLine();
    }
    map_.DrawOutlines();
    // Of the 16 edges five find room, and clearing removes just those, not the filler lines.
    EXPECT_EQ(map_.outlineLines.size(), 5u);
    EXPECT_EQ(lines_.Count(), LineClass::kCapacity);
    map_.ClearOutlines();
    EXPECT_EQ(lines_.Count(), LineClass::kCapacity - 5);
}

} // namespace
} // namespace aitest
