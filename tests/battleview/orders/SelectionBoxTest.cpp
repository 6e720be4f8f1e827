/*
 * Checks that a selection box keeps its border markers on the rectangle between its two corners.
 * Show and the corner setters only prepare the work, Update then places the borders and clears the
 * dirty flag, and Hide gives the borders up. The tests call them in that order and read the result
 * back through GetBorder.
 */
#include "battleview/markers/MarkerFactory.h"
#include "battleview/orders/SelectionBoxClass.h"
#include "tests/battleview/markers/MarkerFakes.h"

#include "battleview/markers/SamePoint.h"

#include <gtest/gtest.h>

namespace ordertest {
namespace {

using engine::Vector3;

class SelectionBoxTest : public testing::Test {
protected:
    markertest::MarkerWorld world_;
    MarkerFactory factory_;
    // Members are destroyed in reverse order, so box_ goes first, while the factory is still
    // installed and the world it works with still exists.
    QN_Util::ScopedInstall<decltype(markerFactory)> useFactory_{markerFactory, factory_};
    SelectionBoxClass box_;
};

TEST_F(SelectionBoxTest, TheBordersRunAlongTheRectanglesSides) {
    box_.SetStartCorner({10.0f, 0.0f, 50.0f});
    box_.Show();
    box_.SetEndCorner({30.0f, 0.0f, 20.0f});
    box_.Update(0.035f);
    // The corners (10, 50) and (30, 20) span x 10 to 30 and z 20 to 50. Each side runs from its
    // lower to its higher coordinate, although the drag started at the larger z.
    const Vector3 expected[4][2] = {
        {{10, 0, 20}, {10, 0, 50}},
        {{10, 0, 20}, {30, 0, 20}},
        {{30, 0, 20}, {30, 0, 50}},
        {{10, 0, 50}, {30, 0, 50}},
    };
    for (std::size_t slot = 0; slot < SelectionBoxClass::kBorders; ++slot) {
        const Marker* border = box_.GetBorder(slot);
        ASSERT_NE(border, nullptr) << slot;
        EXPECT_EQ(border->GetMarkerType(), SelectionBoxClass::kBorderMarkerType);
        EXPECT_TRUE(SamePoint(border->GetStart(), expected[slot][0])) << slot;
        EXPECT_TRUE(SamePoint(border->GetEnd(), expected[slot][1])) << slot;
    }
    EXPECT_FALSE(box_.IsDirty());
}

TEST_F(SelectionBoxTest, TheSameEndCornerAgainRebuildsNothing) {
    box_.Show();
    box_.SetEndCorner({30.0f, 0.0f, 20.0f});
    box_.Update(0.035f);
    // A border moved by hand stays where it was put unless the box rebuilds it.
    Marker* border = box_.GetBorder(0);
    border->SetEnd({99.0f, 0.0f, 99.0f});
    box_.SetEndCorner({30.0f, 0.0f, 20.0f});
    EXPECT_FALSE(box_.IsDirty());
    box_.Update(0.035f);
    EXPECT_TRUE(SamePoint(border->GetEnd(), {99.0f, 0.0f, 99.0f}));
}

TEST_F(SelectionBoxTest, HidingHandsTheBordersBackAndAHiddenBoxStaysAsItIs) {
    // A box that was never shown has no borders to give back, and hiding it must not clear its
    // dirty flag.
    SelectionBoxClass box;
    box.Hide();
    EXPECT_TRUE(box.IsHidden());
    EXPECT_TRUE(box.IsDirty());
    box_.Show();
    box_.SetEndCorner({30.0f, 0.0f, 20.0f});
    box_.Update(0.035f);
    box_.Hide();
    EXPECT_TRUE(box_.IsHidden());
    for (std::size_t slot = 0; slot < SelectionBoxClass::kBorders; ++slot) {
        EXPECT_EQ(box_.GetBorder(slot), nullptr);
    }
    // Shown again, it rebuilds at once.
    box_.Show();
    EXPECT_TRUE(box_.IsDirty());
}

} // namespace
} // namespace ordertest
