/*
 * Checks markers and the elements they consist of without drawing a frame. The factory turns a
 * type number into a marker, Marker::Rebuild passes the marker's points on to its elements, and an
 * element turns its own points into a ribbon laid over the ground or a flat quad in map pixels.
 * Dirty flags link these steps, so a change has to travel from marker to element in that order.
 * Tests that need ground heights pass a small RibbonGround straight to the ribbon, so no land has
 * to be loaded.
 */
#include "battleview/markers/Marker.h"
#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/MarkerFactory.h"
#include "battleview/markers/OverlayMapMarkerElement.h"
#include "battleview/markers/RibbonGround.h"
#include "battleview/markers/WorldMarkerElement.h"
#include "gamedata/ElementTable.h"
#include "tests/battleview/markers/MarkerFakes.h"
#include "world/terrain/GroundCells.h"
#include "world/terrain/HeightField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace markertest {
namespace {

using engine::Vector3;
using Ref = QN_Util::RefPtr<Marker>;

constexpr std::int32_t kHouse = 7;

// Measures a ribbon's width at one cross-section, in the ground plane only. The vertices hold the
// whole left side first and then the right: with 9 on each side, section 3 pairs vertex 3 with
// vertex 12.
float Across(const WorldMarkerElement& element, std::size_t section) {
    const auto& left = element.Vertices()[section];
    const auto& right = element.Vertices()[section + WorldMarkerElement::kSegments + 1];
    return std::hypot(right.x - left.x, right.z - left.z);
}

class MarkerFrameworkTest : public testing::Test {
protected:
    // Markers and elements held in a test body are released before the fixture is destroyed, so
    // the controller outlives them.
    MarkerWorld world;
    MarkerFactory factory;
};

TEST_F(MarkerFrameworkTest, TheFactoryMakesEachTypesKindWithItsTextures) {
    struct Case {
        std::int32_t type;
        const char* kind;
        std::vector<std::int32_t> textures;
    };
    // The order within a texture list matters, since it is compared element by element: element 2
    // of type 4 must carry texture 2. The arcs of types 5 to 7 repeat one texture over eight
    // elements.
    const Case cases[] = {
        {0, "MoveOrderLine", {1}},
        {1, "MoveOrderLine", {5}},
        {2, "MoveOrderLine", {2}},
        {3, "MoveOrderLine", {0}},
        {4, "FireOrderLine", {3, 4, 2, 5, 6}},
        {5, "DefendOrderArc", std::vector<std::int32_t>(8, 0)},
        {6, "DefendOrderArc", std::vector<std::int32_t>(8, 8)},
        {7, "DefendOrderArc", std::vector<std::int32_t>(8, 3)},
        {8, "SmokeOrderLine", {7, 6}},
        {9, "SupportOrderReticle", {11}},
        {10, "SelectionBorder", {2}},
        {11, "MoveTargetArrow", {12}},
        {12, "MoveTargetArrow", {13}},
        {13, "MoveTargetArrow", {14}},
        {14, "FireTargetReticle", {15}},
        {15, "FireTargetReticle", {16}},
        {16, "FireTargetReticle", {17}},
    };
    for (const Case& c : cases) {
        const Ref marker(factory.Create(c.type));
        ASSERT_NE(marker.Get(), nullptr) << c.type;
        EXPECT_EQ(std::string(marker->GetClassInfo()->name), c.kind) << c.type;
        EXPECT_TRUE(marker->IsKindOf(&Marker::classInfo)) << c.type;
        EXPECT_TRUE(marker->IsDirty()) << c.type;
        EXPECT_FALSE(marker->IsHidden()) << c.type;
        // A wrong count ends the test here, because the loop below asks for one element for each
        // expected texture.
        ASSERT_EQ(marker->GetElementCount(), static_cast<std::int32_t>(c.textures.size())) << c.type;
        for (std::size_t i = 0; i < c.textures.size(); ++i) {
            const MarkerElement* element = marker->GetElement(static_cast<std::int32_t>(i));
            ASSERT_NE(element, nullptr) << c.type;
            EXPECT_EQ(element->GetTextureIndex(), c.textures[i]) << c.type << " element " << i;
            // Only the icons that stand on the target blend over what is drawn.
            EXPECT_EQ(element->GetBlend(), c.type >= 11) << c.type;
        }
    }
    // Type 16 is the last in the table, so 17 and -1 are the nearest values outside it on either
    // side.
    EXPECT_EQ(factory.Create(17), nullptr);
    EXPECT_EQ(factory.Create(-1), nullptr);
}

TEST_F(MarkerFrameworkTest, ElementsOutsideTheTextureTableAreRefused) {
    MarkerElementController& controller = *markerElementController.Get();
    // Texture indices run from 0 to 17; the last valid one is checked below, so the limit is
    // pinned from both sides.
    EXPECT_EQ(controller.CreateElement(18), nullptr);
    EXPECT_EQ(controller.CreateElement(-1), nullptr);
    const QN_Util::RefPtr<MarkerElement> last(controller.CreateElement(17));
    EXPECT_NE(last.Get(), nullptr);
}

TEST_F(MarkerFrameworkTest, AnElementKeepsTheKindItWasMadeWith) {
    // Whether the overlay map is shown at the moment of creation decides the kind. The first
    // element is checked after the map has closed, which shows that it does not change over.
    world.overlayMap.shown = true;
    const QN_Util::RefPtr<MarkerElement> onMap(markerElementController.Get()->CreateElement(0));
    world.overlayMap.shown = false;
    const QN_Util::RefPtr<MarkerElement> inWorld(markerElementController.Get()->CreateElement(0));
    EXPECT_TRUE(onMap->IsKindOf(&OverlayMapMarkerElement::classInfo));
    EXPECT_TRUE(inWorld->IsKindOf(&WorldMarkerElement::classInfo));
    EXPECT_EQ(onMap->GetVertexCount(), 4);
    EXPECT_EQ(onMap->GetIndexCount(), 6);
    // A ribbon has 8 segments: 9 cross-sections with 2 corners each make 18 vertices, and 2
    // triangles for each segment make 48 indices. The map quad above needs just 2 triangles.
    EXPECT_EQ(inWorld->GetVertexCount(), 18);
    EXPECT_EQ(inWorld->GetIndexCount(), 48);
}

TEST_F(MarkerFrameworkTest, SettingAPointToItsValueLeavesMarkerAndElementClean) {
    const Ref marker(factory.Create(0));
    MarkerElement& element = *marker->GetElement(0);
    marker->SetStart({1, 2, 3});
    // The marker goes first, as its rebuild may dirty the element; the element's own rebuild then
    // clears that flag, so both start clean.
    marker->Rebuild();
    element.Rebuild();
    ASSERT_FALSE(marker->IsDirty());
    ASSERT_FALSE(element.IsDirty());
    marker->SetStart({1, 2, 3});
    marker->SetEnd({0, 0, 0});
    marker->Rebuild();
    EXPECT_FALSE(element.IsDirty()) << "the rebuild moved nothing";
    marker->SetEnd({0, 0, 0});
    EXPECT_FALSE(marker->IsDirty());
    // Word for word: minus zero is a change.
    marker->SetEnd({-0.0f, 0, 0});
    // Minus zero equals zero in a floating-point comparison, so this passes only if the stored
    // bits are compared.
    EXPECT_TRUE(marker->IsDirty());
    marker->Rebuild();
    EXPECT_TRUE(element.IsDirty());
}

TEST_F(MarkerFrameworkTest, HidingAMarkerSwitchesItsElements) {
    const Ref marker(factory.Create(8));
    marker->Hide();
    EXPECT_TRUE(marker->IsHidden());
    EXPECT_TRUE(marker->GetElement(0)->IsHidden());
    EXPECT_TRUE(marker->GetElement(1)->IsHidden());
    // Showing one element behind the marker's back makes the next Hide observable: if it went
    // through the elements again, this one would be hidden once more.
    marker->GetElement(1)->Show();
    marker->Hide();
    EXPECT_FALSE(marker->GetElement(1)->IsHidden()) << "an already hidden marker does nothing";
    marker->Show();
    EXPECT_FALSE(marker->GetElement(0)->IsHidden());
    EXPECT_FALSE(marker->IsHidden());
}

TEST_F(MarkerFrameworkTest, IndicesRunFromTheLeftSideToTheRight) {
    const QN_Util::RefPtr<MarkerElement> element(markerElementController.Get()->CreateElement(0));
    const auto& indices = static_cast<WorldMarkerElement&>(*element).IndexArray();
    // Segment i uses i, i+9, i+10 and then i, i+10, i+1, with 0 to 8 on the left side and 9 to 17
    // on the right. The last segment, 7, begins at index 42 with vertex 7 and ends at index 47
    // with vertex 8.
    const std::vector<std::uint16_t> firstTwo(indices.begin(), indices.begin() + 12);
    EXPECT_EQ(firstTwo, (std::vector<std::uint16_t>{0, 9, 10, 0, 10, 1, 1, 10, 11, 1, 11, 2}));
    EXPECT_EQ(indices[42], 7);
    EXPECT_EQ(indices[47], 8);
}

class RibbonGroundTest : public MarkerFrameworkTest {
protected:
    // Element types by x: a building from x 20, water from x 40, open ground below.
    class Strips : public GroundCells {
    public:
        std::int32_t ElementTypeAt(float x, float /*z*/) const override {
            // The highest threshold comes first, as x 45 would also pass the building test. From x
            // 50 the type is one above kShallowWater, which the tests expect to count as water
            // too.
            if (x >= 40.0f) {
                return RibbonGround::kShallowWater + (x >= 50.0f ? 1 : 0);
            }
            return x >= 20.0f ? kHouse : 1;
        }
    };

    RibbonGroundTest() {
        // The element table is global, so it is copied before two of its rows change. The flag
        // values written differ only in bit 8, and the tests expect a lift over kHouse cells but
        // none over type 1.
        saved_ = RV_GameSystem::elements_data_base;
        RV_GameSystem::elements_data_base.records[kHouse][RV_GameSystem::element_slot::kFlags] = 8 | 1;
        RV_GameSystem::elements_data_base.records[1][RV_GameSystem::element_slot::kFlags] = 1;
        // Seven by two vertices 10 apart: the field reaches from x 0 to 60, z 0 to 10, rising 1 each 10 units in x.
        field_.Assign(7, 2, {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6});
        // The ground only points at the field and the cells, so both must live for as long as it
        // is used.
        ground.heights = &field_;
        ground.cells = &strips_;
        ground.waterLevel = -3.0f;
    }
    ~RibbonGroundTest() override { RV_GameSystem::elements_data_base = saved_; }

    RibbonGround ground;

private:
    RV_GameSystem::ElementDataBase saved_;
    HeightField field_;
    Strips strips_;
};

TEST_F(RibbonGroundTest, CrossSectionsLieOnTheGroundBuildingsAndWater) {
    struct Case {
        const char* what;
        float x;
        float y;
    };
    // The terrain height is x / 10, so x 25 gives 2.5 plus the building's 0.36, while x 45 gives
    // the water level plus 0.1 and not 4.5. At x 75 the cells still say water, yet the result is
    // 0: being outside the field outweighs the cell type.
    for (const Case& c :
         {Case{"open ground", 15.0f, 1.5f}, Case{"a building cell", 25.0f, 2.5f + 0.36f},
          Case{"shallow water, whatever the terrain", 45.0f, -3.0f + 0.1f}, Case{"deep water", 55.0f, -3.0f + 0.1f},
          Case{"outside the height field", -5.0f, 0.0f}, Case{"beyond its far edge", 75.0f, 0.0f}}) {
        EXPECT_NEAR(ground.HeightAt(c.x, 5.0f), c.y, 1e-5f) << c.what;
    }
    // The copy shares the cells with the fixture's ground but loses its heights. At x 25, a
    // building cell, the answer is then plain 0 without the lift.
    RibbonGround noField = ground;
    noField.heights = nullptr;
    EXPECT_EQ(noField.HeightAt(25.0f, 5.0f), 0.0f) << "without a height field";
}

TEST_F(RibbonGroundTest, AWorldRibbonFollowsTheGroundUnderEachCrossSection) {
    const QN_Util::RefPtr<MarkerElement> element(markerElementController.Get()->CreateElement(1));
    auto& ribbon = static_cast<WorldMarkerElement&>(*element);
    // The heights 99 and -99 are far off the terrain, so they would show up in the vertices if the
    // points' own y were used.
    ribbon.SetStart({10, 99, 5});
    ribbon.SetEnd({50, -99, 5});
    ribbon.BuildGeometry(ground);
    const auto& v = ribbon.Vertices();
    // Cross-sections 5 units apart from x 10: open ground, the building from x 20, water from x 40.
    EXPECT_NEAR(v[0].y, 1.0f, 1e-5f);
    // Vertex 2 lies at x 20, where the terrain is 2 and the building adds 0.36. Vertex 6 lies at x
    // 40, the first water: -3 + 0.1.
    EXPECT_NEAR(v[2].y, 2.36f, 1e-5f);
    EXPECT_NEAR(v[6].y, -2.9f, 1e-5f);
    EXPECT_NEAR(v[2 + 9].y, v[2].y, 1e-6f) << "both corners share the centre's height";
    EXPECT_FLOAT_EQ(v[0].x, 10.0f);
    // 0.625 is half the ribbon's width of 1.25, laid off to each side of the centre line.
    EXPECT_FLOAT_EQ(v[0].z, 5.0f - 0.625f) << "the left side of a line along +x lies towards -z";
    EXPECT_FLOAT_EQ(v[9].z, 5.0f + 0.625f);
    EXPECT_FLOAT_EQ(v[8].x, 50.0f);
    // u runs from 0 to 1 along the line, so cross-section 4 of 8 has 0.5. Vertex 13 is the right
    // corner of that same section (9 + 4), where v is 1.
    EXPECT_FLOAT_EQ(v[4].u, 0.5f);
    EXPECT_FLOAT_EQ(v[13].v, 1.0f);
    EXPECT_FLOAT_EQ(v[13].ny, 1.0f);
}

TEST_F(RibbonGroundTest, WidthsFollowTheTextureAndTheElementKind) {
    struct Case {
        bool onMap;
        std::int32_t texture;
        float width;
    };
    // The width changes between textures 10 and 11, so the cases stand on both sides of that step
    // and at the two ends of the table.
    for (const Case& c : {Case{false, 0, 1.25f}, Case{false, 10, 1.25f}, Case{false, 11, 5.0f}, Case{false, 17, 5.0f},
                          Case{true, 0, 2.5f}, Case{true, 10, 2.5f}, Case{true, 11, 20.0f}, Case{true, 17, 20.0f}}) {
        world.overlayMap.shown = c.onMap;
        const QN_Util::RefPtr<MarkerElement> element(markerElementController.Get()->CreateElement(c.texture));
        element->SetStart({10, 0, 5});
        element->SetEnd({10, 0, 45});
        if (c.onMap) {
            // The cast holds because the element was created while the map was shown.
            auto& quad = static_cast<OverlayMapMarkerElement&>(*element);
            quad.Project(world.overlayMap);
            const auto& v = quad.Vertices();
            // The line runs along z, so its width lies along x. The fake map passes x and z
            // through unchanged, so widths can be read directly in pixels.
            EXPECT_FLOAT_EQ(std::fabs(v[2].x - v[0].x), c.width) << c.texture;
            EXPECT_FLOAT_EQ(v[0].y, 5.0f - 0.5f) << "map y from world z, half a pixel up";
            EXPECT_FLOAT_EQ(v[0].rhw, 2.0f);
            EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
        } else {
            auto& ribbon = static_cast<WorldMarkerElement&>(*element);
            ribbon.BuildGeometry(ground);
            EXPECT_FLOAT_EQ(Across(ribbon, 3), c.width) << c.texture;
        }
    }
}

TEST_F(RibbonGroundTest, AZeroLengthMarkerCollapsesOntoItsPoint) {
    const Ref marker(factory.Create(0));
    marker->SetStart({15, 0, 5});
    // The points differ only in height, so the length in the ground plane is 0 and there is no
    // direction to lay the width across. Dividing by that length would give NaN corners; all of
    // them must fall on the point instead.
    marker->SetEnd({15, 7, 5});
    marker->Rebuild();
    auto& ribbon = static_cast<WorldMarkerElement&>(*marker->GetElement(0));
    ribbon.BuildGeometry(ground);
    for (const auto& vertex : ribbon.Vertices()) {
        EXPECT_FLOAT_EQ(vertex.x, 15.0f);
        EXPECT_FLOAT_EQ(vertex.z, 5.0f);
        EXPECT_TRUE(std::isfinite(vertex.y));
    }
}

TEST_F(MarkerFrameworkTest, WithoutALandARebuildOnlyCleansTheElement) {
    const QN_Util::RefPtr<MarkerElement> element(markerElementController.Get()->CreateElement(1));
    element->SetEnd({40, 0, 0});
    // With no land loaded there is no ground to build on: the flag is cleared, but the vertices
    // stay at zero and none reaches the end at x 40.
    MarkerElement::RebuildDirty();
    EXPECT_FALSE(element->IsDirty());
    for (const auto& vertex : static_cast<WorldMarkerElement&>(*element).Vertices()) {
        EXPECT_EQ(vertex.x, 0.0f);
    }
}

TEST_F(MarkerFrameworkTest, IconsSitOnTheTarget) {
    const Ref arrow(factory.Create(11));
    arrow->SetStart({0, 0, 0});
    arrow->SetEnd({30, 4, 40});
    arrow->Rebuild();
    const MarkerElement& head = *arrow->GetElement(0);
    // The target is 50 units away in the ground plane, in direction (0.6, 0.8). The arrow reaches
    // 2.5 units to either side of the target along it, hence 1.5 in x and 2 in z, and takes its
    // height from the target.
    EXPECT_FLOAT_EQ(head.GetStart().x, 30.0f - 1.5f);
    EXPECT_FLOAT_EQ(head.GetStart().z, 40.0f - 2.0f);
    EXPECT_FLOAT_EQ(head.GetEnd().x, 30.0f + 1.5f);
    EXPECT_FLOAT_EQ(head.GetEnd().y, 4.0f);
    // A start on the target gives no direction: the arrow collapses onto it.
    arrow->SetStart({30, 4, 40});
    arrow->Rebuild();
    EXPECT_FLOAT_EQ(head.GetStart().x, 30.0f);
    EXPECT_FLOAT_EQ(head.GetEnd().z, 40.0f);

    for (const std::int32_t type : {9, 14}) {
        const Ref reticle(factory.Create(type));
        // A far-off start shows that reticles ignore it: the icon runs along z from 40 - 2.5 to 40
        // + 2.5 and keeps the target's x, wherever the marker begins.
        reticle->SetStart({-500, 0, 9});
        reticle->SetEnd({30, 4, 40});
        reticle->Rebuild();
        const MarkerElement& icon = *reticle->GetElement(0);
        EXPECT_FLOAT_EQ(icon.GetStart().z, 37.5f) << type;
        EXPECT_FLOAT_EQ(icon.GetEnd().z, 42.5f) << type;
        EXPECT_FLOAT_EQ(icon.GetEnd().x, 30.0f) << type;
    }
}

} // namespace
} // namespace markertest
