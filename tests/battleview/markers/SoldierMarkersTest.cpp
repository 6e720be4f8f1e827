/*
 * Checks how soldier markers are stored, chosen and sized. The pool tests fill a frame's element
 * store through the element controller, up to its limit and back to empty, sharing a fixture that
 * puts a counting sink in the global log holder. The choice and look tests need no fixture: each
 * builds a table of SoldierMarkerCase inputs, passes every row through one free function and
 * compares a picture index, or a whole look of picture, scale, height and flat flag. A picture
 * index of -1 means that nothing is drawn.
 */
#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/SoldierDataGraphicsController.h"
#include "battleview/markers/SoldierMarkerChoice.h"
#include "tests/battleview/markers/MarkerFakes.h"
#include "util/DebugLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace markertest {
namespace {

// Counts the debug log's lines.
class CountingLog : public QN_Util::DebugLogSink {
public:
    void DebugLogLine(const QN_Util::String& /*line*/) override { ++lines; }
    int lines = 0;
};

// The log is declared before useLog, so it exists when it is installed and is destroyed only after
// the install has ended.
class SoldierMarkersTest : public testing::Test {
protected:
    MarkerWorld world;
    CountingLog log;
    QN_Util::ScopedInstall<decltype(QN_Util::debugLogSink)> useLog{QN_Util::debugLogSink, log};
    SoldierDataGraphicsController graphics;
};

// Past 6096 elements in one frame the pool drops the surplus (freeing it) and says so once; emptied, it takes
// elements again, and one more overflow is not logged again.
TEST_F(SoldierMarkersTest, ThePoolDropsElementsPast6096AndLogsItOnce) {
    MarkerElementController& controller = *markerElementController.Get();
    for (std::int32_t n = 0; n < SoldierDataGraphicsController::kPoolSize; ++n) {
        // ASSERT ends the test at the first refusal; EXPECT would go on and could report thousands
        // of failures.
        ASSERT_TRUE(graphics.AddElement(controller.CreateElement(0)));
    }
    EXPECT_EQ(graphics.ElementsInUse(), SoldierDataGraphicsController::kPoolSize);
    // Three surplus elements, not one: a log line for each refusal would make the count below 3
    // instead of 1.
    for (int surplus = 0; surplus < 3; ++surplus) {
        EXPECT_FALSE(graphics.AddElement(controller.CreateElement(0)));
    }
    EXPECT_EQ(graphics.ElementsInUse(), SoldierDataGraphicsController::kPoolSize);
    EXPECT_EQ(log.lines, 1);
    // Indices run from 0 to the count in use less one, and the index just past the last entry
    // answers null.
    EXPECT_NE(graphics.Element(SoldierDataGraphicsController::kPoolSize - 1), nullptr);
    EXPECT_EQ(graphics.Element(SoldierDataGraphicsController::kPoolSize), nullptr);

    graphics.ReleaseFrameElements();
    EXPECT_EQ(graphics.ElementsInUse(), 0);
    EXPECT_EQ(graphics.Element(0), nullptr);
    EXPECT_FALSE(graphics.AddElement(nullptr)) << "a refused element takes no entry";
    // The null just refused left entry 0 free, so this element lands there; texture 3 tells it
    // apart from the earlier ones, made with 0.
    EXPECT_TRUE(graphics.AddElement(controller.CreateElement(3)));
    EXPECT_EQ(graphics.Element(0)->GetTextureIndex(), 3);
}

// The element controller's pass hands the frame's elements back once they are drawn.
TEST_F(SoldierMarkersTest, TheElementPassEmptiesThePool) {
    // The pass finds the pool through this global holder, so the fixture's pool must be installed
    // before Render is called.
    QN_Util::ScopedInstall<decltype(frameMarkerElements)> useFrame{frameMarkerElements, graphics};
    graphics.AddElement(markerElementController.Get()->CreateElement(0));
    markerElementController.Get()->Render();
    EXPECT_EQ(graphics.ElementsInUse(), 0);
}

TEST(SoldierMarkerChoiceTest, ThePictureFollowsKindNationFrameAndPointer) {
    struct Case {
        const char* what;
        SoldierMarkerCase marker;
        std::int32_t texture;
    };
    // Sets the three inputs most rows vary; the other fields keep their defaults unless a row sets
    // them below.
    auto make = [](std::int32_t kind, std::int32_t nationality, std::int32_t frame) {
        SoldierMarkerCase marker;
        marker.kind = kind;
        marker.nationality = nationality;
        marker.frame = frame;
        return marker;
    };
    // The selection flag alone does not turn a nation marker into a pointer: the result stays 16,
    // as in the first row.
    SoldierMarkerCase selectedUs = make(16, 0, 0);
    selectedUs.selectedSoldier = true;
    SoldierMarkerCase pointer = make(7, 0, 2);
    pointer.selectedSoldier = true;
    SoldierMarkerCase friendUnderMouse = make(7, 0, 1);
    friendUnderMouse.underMouse = true;
    friendUnderMouse.underMouseFriendly = true;
    SoldierMarkerCase enemyUnderMouse = make(6, 4, 0);
    enemyUnderMouse.underMouse = true;
    // Selected as well, yet the row expects the circle's picture 6 and none of the pointer
    // pictures: show-all goes first.
    SoldierMarkerCase circleUnderShowAll = make(6, 0, 0);
    circleUnderShowAll.showAll = true;
    circleUnderShowAll.selectedSoldier = true;
    // The decal number is itself the picture, so nationality 9, outside the 0 to 4 that have
    // markers here, does no harm.
    SoldierMarkerCase blood = make(0, 9, 1);
    blood.bloodDecal = 4;
    for (const Case& c : {
             // The numbers fit blocks of five pictures, starting at 16, 26, 31 and 36 for
             // nationalities 0 to 3 but at 21 for 4, with kind less 16 as the offset: the British
             // friend is 26 + 2 = 28. Frames of the selected kind are not consecutive: 16, 19, 20.
             Case{"US selected, frame 0", make(16, 0, 0), 16},
             Case{"US selected, frame 1", make(16, 0, 1), 19},
             Case{"US selected, frame 2", make(16, 0, 2), 20},
             Case{"German enemy", make(17, 4, 0), 22},
             Case{"British friend", make(18, 1, 0), 28},
             Case{"Canadian selected", make(16, 2, 0), 31},
             Case{"French friend", make(18, 3, 2), 38},
             Case{"the selection's own nation marker", selectedUs, 16},
             Case{"nationality 5 draws none", make(16, 5, 0), -1},
             Case{"nationality 6 draws none", make(17, 6, 0), -1},
             Case{"nationality -1 draws none", make(18, -1, 0), -1},
             Case{"blood marks whatever the nation", blood, 4},
             Case{"the selected soldier's pointer", pointer, 43},
             Case{"a friend under the mouse", friendUnderMouse, 45},
             Case{"an enemy under the mouse", enemyUnderMouse, 47},
             Case{"command circles under show-all", circleUnderShowAll, 6},
         }) {
        EXPECT_EQ(SoldierMarkerTexture(c.marker), c.texture) << c.what;
    }
}

// Compares within 1e-5 per component, since scaled values such as 1.1 times 2 need not match to
// the last bit. A NaN component makes the vectors differ.
bool SameVector(const engine::Vector3& a, const engine::Vector3& b) {
    return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f && std::abs(a.z - b.z) < 1e-5f;
}

// Command circles under Space, ordinary markers, pointers and the markers left out, with the camera's marker factor 2.
TEST(SoldierMarkerLookTest, CirclesMarkersPointersAndTheMarkersLeftOut) {
    struct Case {
        const char* what;
        SoldierMarkerCase marker;
        SoldierMarkerLook look;
    };
    auto make = [](std::int32_t kind, std::int32_t rank) {
        SoldierMarkerCase marker;
        marker.kind = kind;
        marker.rank = rank;
        marker.localSide = true;
        // Factor 2 shows in the ordinary markers below: 1.1 becomes 2.2 in x and z, while y stays
        // 1.1.
        marker.markerScale = 2.0f;
        return marker;
    };
    SoldierMarkerCase sergeant = make(6, 2);
    sergeant.showAll = true;
    SoldierMarkerCase privateSoldier = make(6, 0);
    privateSoldier.showAll = true;
    // Same rank and show-all as the sergeant above, but not of the local side, so the nation
    // marker 22 is expected and not the circle.
    SoldierMarkerCase enemySergeant = make(17, 2);
    enemySergeant.showAll = true;
    enemySergeant.localSide = false;
    enemySergeant.nationality = 4;
    SoldierMarkerCase tank = make(18, 0);
    tank.vehicle = true;
    SoldierMarkerCase ownInFirstPerson = make(16, 1);
    ownInFirstPerson.firstPersonOwn = true;
    // The blood mark is expected although firstPersonOwn is set, which hides the marker of the
    // living soldier above.
    SoldierMarkerCase fallenInFirstPerson = make(0, 1);
    fallenInFirstPerson.firstPersonOwn = true;
    fallenInFirstPerson.active = false;
    fallenInFirstPerson.bloodDecal = 5;
    SoldierMarkerCase ended = make(18, 1);
    ended.groupEnded = true;
    // Kind 16 and selected, as in the choice test that keeps picture 16; with fit cleared, the
    // pointer 42 for frame 1 is expected instead.
    SoldierMarkerCase unfitSelected = make(16, 3);
    unfitSelected.fit = false;
    unfitSelected.selectedSoldier = true;
    unfitSelected.frame = 1;
    for (const Case& c : {
             Case{"a sergeant's circle", sergeant, {6, {20.0f, 1.0f, 20.0f}, 0.0f, true}},
             Case{"a private's circle at marker size", privateSoldier, {6, {0.6f, 1.0f, 0.6f}, 3.0f, true}},
             Case{"no circle for the other side", enemySergeant, {21 + 1, {0.8f, 1.0f, 0.8f}, 3.0f, true}},
             Case{"a vehicle's marker higher up", tank, {18, {2.2f, 1.1f, 2.2f}, 5.5f, false}},
             Case{"no marker over one's own head in first person", ownInFirstPerson, {-1, {1.1f, 1.1f, 1.1f}, 0.0f}},
             Case{"but one's blood mark", fallenInFirstPerson, {5, {1.4f, 1.0f, 1.4f}, 0.0f, true}},
             Case{"no marker for an ended group", ended, {-1, {1.1f, 1.1f, 1.1f}, 0.0f}},
             Case{"the pointer, higher", unfitSelected, {42, {2.2f, 1.1f, 2.2f}, 4.5f, false}},
         }) {
        const SoldierMarkerLook look = LookOfSoldierMarker(c.marker, 0.0f);
        EXPECT_EQ(look.texture, c.look.texture) << c.what;
        // With no picture there is nothing to place, so the scale and height listed in the -1 rows
        // are not compared.
        if (look.texture >= 0) {
            EXPECT_TRUE(SameVector(look.scale, c.look.scale))
                << c.what << ": " << look.scale.x << " " << look.scale.y << " " << look.scale.z;
            EXPECT_FLOAT_EQ(look.height, c.look.height) << c.what;
            EXPECT_EQ(look.flat, c.look.flat) << c.what;
        }
    }
}

} // namespace
} // namespace markertest
