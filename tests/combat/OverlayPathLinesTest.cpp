/*
 * Checks that path lines are drawn on the environment's shared overlay only when there is one, and
 * that removing them leaves lines drawn by others.
 */
#include "combat/OverlayPathLines.h"
#include "tests/combat/GridFixture.h"
#include "world/Environment.h"
#include "world/lines/LineOverlay.h"

#include <gtest/gtest.h>

namespace combat::test {
namespace {

TEST(OverlayPathLines, DrawsCellToCellOnTheEnvironmentsPathOverlay) {
    GridFixture f(OpenMap(8));
    OverlayPathLines display(f.grid);
    display.AddLine(1, 1, 2, 3);
    EXPECT_EQ(display.LineCount(), 0) << "nothing to draw on without the overlay";

    PLineClass overlay;
    TheEnvironment.pathOverlay = &overlay;
    // A foreign line takes index 0, so the display's first line is found at index 1 below.
    const std::int32_t other = overlay.AddLine();
    display.AddLine(1, 1, 2, 3);
    display.AddLine(2, 3, 3, 3);
    ASSERT_EQ(display.LineCount(), 2);
    engine::Vector3 from{};
    engine::Vector3 to{};
    ASSERT_TRUE(overlay.GetLine(1, from, to));
    // Cell centres, a little over the 5-unit ground.
    EXPECT_FLOAT_EQ(from.x, 3.75f);
    // Centres lie at (cell + 0.5) * 2.5: cell 1 gives 3.75 and cell 3 gives 8.75.
    EXPECT_FLOAT_EQ(from.z, 3.75f);
    EXPECT_FLOAT_EQ(to.x, 6.25f);
    EXPECT_FLOAT_EQ(to.z, 8.75f);
    EXPECT_GT(from.y, 5.0f);
    EXPECT_LT(from.y, 6.0f);
    display.RemoveAll();
    EXPECT_EQ(overlay.Count(), 1) << "only its own lines go";
    EXPECT_NE(overlay.Line(other), nullptr);
    EXPECT_TRUE(overlay.Line(other)->inUse);
    // The overlay is a local object, so the global pointer must be cleared before it goes out of
    // scope.
    TheEnvironment.pathOverlay = nullptr;
}

} // namespace
} // namespace combat::test
