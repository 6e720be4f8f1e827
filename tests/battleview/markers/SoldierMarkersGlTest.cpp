#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/ShellSoldier.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/markers/OrderMarkersClass.h"
#include "battleview/markers/SoldierDataGraphicsController.h"
#include "engine/world/toolkits/Bmp.h"
#include "gamedata/AIOptionsC.h"
#include "shell/base/SharedState.h"
#include "shell/windows/InputControllerClass.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/battleview/markers/MarkerFakes.h"
#include "tests/battleview/markers/MarkerGlSupport.h"
#include "tests/shell/base/support/PlayedSide.h"
#include "tools/datakit/screens/OverlayPictures.h"
#include "world/models/ClumpWrapper.h"
#include "world/trees/TreeSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace markertest {
namespace {

using worldtest::Rig;

// The hill's open ground, where the soldiers stand.
constexpr float kPlaceX = 180.0f;
constexpr float kPlaceZ = 200.0f;
// Close enough that a soldier's marker, under a unit across, shows its body; high enough for a command circle.
constexpr float kNear = 7.0f;
constexpr float kHigh = 60.0f;
constexpr std::int32_t kBlockCell = 0;
constexpr std::int32_t kWaterCell = 11;
constexpr std::int32_t kVehicle = 2;
constexpr std::int32_t kOutOfAction = 3;
// A picture's body lies within this many pixels of the middle of the frame, where the soldier stands.
constexpr float kNearMiddle = 160.0f;

float FromMiddle(const ColourSpot& spot) {
    return std::hypot(spot.x - 512.0f, spot.y - 384.0f);
}

// Pixels drawn over the frame's black clear.
std::int32_t DrawnPixels(const std::vector<std::uint32_t>& pixels) {
    std::int32_t count = 0;
    for (const std::uint32_t pixel : pixels) {
        count += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
    }
    return count;
}

// Where a marker drew over the frame's black clear: the rectangle round it, the share of that rectangle it covers,
// and which of six by six cells of the rectangle it mostly covers (its shape, whatever its size).
struct DrawnShape {
    std::int32_t left = kScreenWidth, top = 768, right = -1, bottom = -1;
    double share = 0.0;
    std::vector<bool> cells;
};

DrawnShape ShapeDrawn(const std::vector<std::uint32_t>& pixels) {
    DrawnShape shape;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if ((pixels[i] & 0xFFFFFF) != 0) {
            const auto x = static_cast<std::int32_t>(i % kScreenWidth);
            const auto y = static_cast<std::int32_t>(i / kScreenWidth);
            shape = {std::min(shape.left, x),
                     std::min(shape.top, y),
                     std::max(shape.right, x),
                     std::max(shape.bottom, y),
                     0.0,
                     {}};
        }
    }
    const std::int32_t width = shape.right - shape.left + 1;
    const std::int32_t height = shape.bottom - shape.top + 1;
    if (width <= 0 || height <= 0) {
        return shape;
    }
    constexpr std::int32_t kCells = 6;
    std::vector<std::int32_t> drawn(kCells * kCells, 0);
    std::int32_t total = 0;
    for (std::int32_t y = shape.top; y <= shape.bottom; ++y) {
        for (std::int32_t x = shape.left; x <= shape.right; ++x) {
            if ((pixels[static_cast<std::size_t>(y * kScreenWidth + x)] & 0xFFFFFF) != 0) {
                ++total;
                ++drawn[static_cast<std::size_t>((y - shape.top) * kCells / height * kCells +
                                                 (x - shape.left) * kCells / width)];
            }
        }
    }
    shape.share = static_cast<double>(total) / (static_cast<double>(width) * height);
    const double cellArea = static_cast<double>(width) * height / (kCells * kCells);
    for (const std::int32_t count : drawn) {
        shape.cells.push_back(count > cellArea / 2.0);
    }
    return shape;
}

// The soldier markers, blood marks and vehicle shadows of a battle of the default data set over Hill 108, drawn by
// the frame's passes: the order markers' pass (blood and shadows, the drawing list) and the soldier markers' pass.
// This machine plays side 0 and the input's soldier is of side 0, unless a case says otherwise; the options show both
// kinds of marks; trees are not sorted.
class SoldierMarkersGlTest : public battletest::BattleTest {
protected:
    SoldierMarkersGlTest() {
        EXPECT_TRUE(LoadEnvironment("models\\world\\Hill 108.wld"));
        // The program registers the picture format at start-up.
        EXPECT_EQ(engine::BmpRegisterFileFormat(), 1);
        markers_.emplace();
        options_->showGroupMarkers = true;
        options_->showOrderMarkers = true;
        shell::BattleWorldLoaded = true;
        TreeAlphaSort = 0;
        NewBattle();
    }
    ~SoldierMarkersGlTest() override {
        shell::ShowAllMarkersHeld = false;
        shell::BattleWorldLoaded = false;
        TreeAlphaSort = treeAlphaSort_;
        QN_AI::CurrentSelection.Clear();
        TheCameraController.SetPosition(cameraWas_);
        useGraphics_.reset();
        graphics_.reset();
        markers_.reset();
        ResetEnvironment();
        engine::FrameTransform(Rig().Frame(), &engine::kMatrixIdentity, engine::MatrixCombineReplace);
    }

    // A fresh battle and marker pool (the selected marker's frames start again), with the input's soldier of the side
    // given far off, out of the drawing list.
    void NewBattle(battle::Side inputSide = 0) {
        useGraphics_.reset();
        graphics_.reset();
        RenewBattle();
        QN_AI::CurrentSelection.Clear();
        graphics_ = std::make_unique<SoldierDataGraphicsController>();
        useGraphics_.emplace(soldierDataGraphics, *graphics_);
        battle::soldier& input = Man(inputSide, inputSide == 0 ? 0 : 4, kPlaceX + 100.0f, kPlaceZ);
        input.visible = 0;
        inputController_.selectedUnit = battle::shell_handle(&input);
    }

    // A fit soldier of a group of his own, with an empty model standing on the ground at (x, z), in the drawing list.
    battle::soldier& Man(battle::Side side, std::int32_t nationality, float x, float z) {
        battle::full_group& group = NewGroup(side);
        battle::team& team = NewTeam(group, 1);
        battle::soldier& member = *team.first_soldier;
        member.identity.side = side;
        member.identity.nationality = nationality;
        member.visible = 1;
        // His, as the battle's soldiers own their models.
        member.models[0] = new ClumpWrapperClass();
        member.models[0]->SetPosition({x, GroundAt(x, z), z});
        member.model_in_use = 0;
        return member;
    }

    // Makes him a vehicle of that hull width.
    void MakeVehicle(battle::soldier& member, float hullWidth) {
        const battle::TeamRecordIndex record = Battle().new_team_record();
        battle::team_record_at(record)->hull_width = hullWidth;
        member.identity.team_record_index = record;
        member.kind = kVehicle;
    }

    void SelectGroupOf(const battle::soldier& member) {
        QN_AI::CurrentSelection = QN_AI::SelectList(member.identity.group_index);
    }

    // The two passes alone over a black clear: a marker adds its picture to what lies under it, which over black
    // leaves its body colour as it is.
    std::vector<std::uint32_t> FrameFrom(float height) {
        TheCameraController.SetPosition(LookDownOn(kPlaceX, kPlaceZ, height));
        EXPECT_TRUE(Rig().Begin(0xFF000000));
        orderMarkers_.Render();
        graphics_->Render();
        EXPECT_TRUE(Rig().End());
        return Rig().Pixels();
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    std::optional<MarkerWorld> markers_;
    shell::InputControllerClass inputController_{nullptr};
    QN_Util::ScopedInstall<decltype(shell::inputController)> useInput_{shell::inputController, inputController_};
    OrderMarkersClass orderMarkers_;
    std::unique_ptr<SoldierDataGraphicsController> graphics_;
    std::optional<QN_Util::ScopedInstall<decltype(soldierDataGraphics)>> useGraphics_;

private:
    const std::int32_t treeAlphaSort_ = TreeAlphaSort;
    const engine::Vector3 cameraWas_ = TheCameraController.GetPosition();
};

// One soldier in the middle of the frame and the picture that shows over him or under him, or no overlay's picture at
// all: nation markers by side and nationality, the selection's marker, command circles while Space is held, the blood
// marks of the fallen and the vehicles' shadows.
TEST_F(SoldierMarkersGlTest, EachSoldierShowsHisMarkerWhereHeStands) {
    struct Case {
        const char* what;
        battle::Side side;
        std::int32_t nationality;
        // A picture of the kit's overlays that shows near the middle; none: nothing at all shows, or only not `hidden`.
        const char* picture;
        float height = kNear;
        bool selected = false;
        bool showAll = false;
        std::int32_t rank = 0;
        bool fallen = false;
        std::int32_t cell = kBlockCell;
        bool vehicle = false;
        std::int32_t treeSort = 0;
        const char* hidden = nullptr;
        // The side this machine plays, as the player manager gives it; the options hold the other one.
        battle::Side played = 0;
    };
    const std::vector<Case> cases = {
        {"an American friend", 0, 0, "Mark2"},
        {"a British friend", 0, 1, "MarkBR2"},
        {"a French friend", 0, 3, "MarkFR2"},
        {"a German enemy", 1, 4, "Mark4"},
        {"a Canadian enemy", 1, 2, "MarkCA1"},
        {"nationality 6: no marker", 1, 6, nullptr},
        {"a selected American", 0, 0, "Mark0", kNear, true},
        {"a selected sergeant's command circle under Space", 0, 0, "Mark7", kHigh, true, true, 1},
        {"another own soldier's circle under Space", 0, 0, "Mark8", kHigh, false, true, 1},
        {"a command circle 20 units a side", 0, 0, "Mark8", kHigh, false, true, 2},
        {"a private's circle at marker size", 0, 0, "Mark8", kNear, false, true, 0},
        {"no circle for the enemy under Space", 1, 4, nullptr, kHigh, false, true, 1},
        {"the Axis player's sergeant's circle under Space", 1, 4, "Mark8", kHigh, false, true, 1, false, kBlockCell,
         false, 0, nullptr, 1},
        {"no circle for the Axis player's enemy", 0, 0, nullptr, kHigh, false, true, 1, false, kBlockCell, false, 0,
         nullptr, 1},
        {"a fallen man's blood", 0, 0, "BMark", kNear, false, false, 0, true},
        {"no blood in water", 0, 0, nullptr, kNear, false, false, 0, true, kWaterCell},
        {"a vehicle's shadow", 0, 0, "veh_shadow2", kNear, false, false, 0, false, kBlockCell, true},
        {"no shadow while the trees are sorted", 0, 0, nullptr, kNear, false, false, 0, false, kBlockCell, true, 1,
         "veh_shadow2"},
    };
    ASSERT_EQ(DrawnPixels(FrameFrom(kNear)), 0) << "no soldier in sight, nothing drawn";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const shell::test::PlayedSide played(c.played);
        options_->localSide = 1 - c.played;
        NewBattle(c.played);
        battle::soldier& member = Man(c.side, c.nationality, kPlaceX, kPlaceZ);
        member.facts.ratings[0] = c.rank;
        member.cell_element = c.cell;
        if (c.fallen) {
            member.status = kOutOfAction;
            member.life_state = battle::kDead;
        }
        if (c.vehicle) {
            MakeVehicle(member, 3.0f);
        }
        if (c.selected) {
            SelectGroupOf(member);
        }
        shell::ShowAllMarkersHeld = c.showAll;
        TreeAlphaSort = c.treeSort;
        const std::vector<std::uint32_t> seen = FrameFrom(c.height);
        shell::ShowAllMarkersHeld = false;
        TreeAlphaSort = 0;
        if (c.hidden != nullptr) {
            EXPECT_EQ(CountColour(seen, datakit::OverlayPictureColour(c.hidden)), 0) << c.hidden;
        }
        if (c.picture == nullptr) {
            EXPECT_TRUE(c.hidden != nullptr || DrawnPixels(seen) == 0) << "nothing drawn";
            continue;
        }
        const std::string picture = std::string(c.picture) == "BMark"
                                        ? "BMark" + std::to_string(member.identity.soldier_index % 6 + 1)
                                        : c.picture;
        const ColourSpot spot = FindColour(seen, datakit::OverlayPictureColour(picture.c_str()));
        EXPECT_GE(spot.count, kFewestPixels) << picture;
        EXPECT_LT(FromMiddle(spot), kNearMiddle) << picture << " at " << spot.x << ", " << spot.y;
    }
}

// Two soldiers a few units apart across the frame: each marker shows over its own man.
TEST_F(SoldierMarkersGlTest, EachMarkerStandsOverItsOwnMan) {
    Man(0, 0, kPlaceX - 3.0f, kPlaceZ);
    Man(1, 4, kPlaceX + 3.0f, kPlaceZ);
    const std::vector<std::uint32_t> seen = FrameFrom(kNear);
    const ColourSpot friendly = FindColour(seen, datakit::OverlayPictureColour("Mark2"));
    const ColourSpot enemy = FindColour(seen, datakit::OverlayPictureColour("Mark4"));
    ASSERT_GE(friendly.count, kFewestPixels);
    ASSERT_GE(enemy.count, kFewestPixels);
    // World +x runs to the left of a camera looking down with north at the top.
    EXPECT_GT(std::fabs(friendly.x - enemy.x), 100.0f);
    EXPECT_NEAR(friendly.y, enemy.y, 20.0f);
}

// A friend's marker over a sergeant of each nation shows the nation's emblem, each its own shape, on clear ground:
// it covers well under two thirds of the rectangle round it, where a flat square hid the man or vehicle under it.
TEST_F(SoldierMarkersGlTest, EachNationsMarkerShowsItsOwnEmblemOnClearGround) {
    std::set<std::vector<bool>> emblems;
    for (const std::int32_t nationality : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(nationality);
        NewBattle();
        Man(0, nationality, kPlaceX, kPlaceZ).facts.ratings[0] = 7;
        const DrawnShape shape = ShapeDrawn(FrameFrom(kNear));
        ASSERT_GT(shape.right - shape.left, 40) << "a marker large enough to judge";
        EXPECT_LT(shape.share, 0.6);
        EXPECT_TRUE(emblems.insert(shape.cells).second) << "the same shape as another nation's";
    }
}

// The selected soldier's marker pulses: its second and third pictures ring the emblem ever wider.
TEST_F(SoldierMarkersGlTest, TheSelectedMarkerPulsesOutwards) {
    battle::soldier& member = Man(0, 4, kPlaceX, kPlaceZ);
    member.facts.ratings[0] = 7;
    SelectGroupOf(member);
    std::vector<std::int32_t> widths;
    for (int frame = 0; frame < 3; ++frame) {
        const DrawnShape shape = ShapeDrawn(FrameFrom(kNear));
        widths.push_back(shape.right - shape.left);
    }
    EXPECT_LT(widths[0], widths[1]);
    EXPECT_LT(widths[1], widths[2]);
}

// The selected soldier's marker steps through its three pictures, one a frame, and round again.
TEST_F(SoldierMarkersGlTest, TheSelectedMarkerStepsThroughItsFrames) {
    SelectGroupOf(Man(0, 0, kPlaceX, kPlaceZ));
    for (const char* picture : {"Mark0", "Mark0A", "Mark0B", "Mark0"}) {
        EXPECT_GE(CountColour(FrameFrom(kNear), datakit::OverlayPictureColour(picture)), kFewestPixels) << picture;
    }
}

// Both passes leave the device's states as they found them, whatever they drew: markers, a circle, blood, a shadow.
TEST_F(SoldierMarkersGlTest, ThePassesLeaveTheDeviceAsTheyFoundIt) {
    battle::soldier& leader = Man(0, 0, kPlaceX, kPlaceZ);
    leader.facts.ratings[0] = 1;
    SelectGroupOf(leader);
    Man(1, 4, kPlaceX + 2.0f, kPlaceZ);
    battle::soldier& fallen = Man(0, 0, kPlaceX - 2.0f, kPlaceZ);
    fallen.status = kOutOfAction;
    fallen.life_state = battle::kDead;
    MakeVehicle(Man(0, 0, kPlaceX, kPlaceZ + 3.0f), 3.0f);
    TheCameraController.SetPosition(LookDownOn(kPlaceX, kPlaceZ, kNear));
    for (const bool showAll : {false, true}) {
        SCOPED_TRACE(showAll);
        shell::ShowAllMarkersHeld = showAll;
        ASSERT_TRUE(Rig().Begin());
        const FoundStates found(Rig().Device());
        orderMarkers_.Render();
        graphics_->Render();
        found.ExpectPutBack();
        const std::vector<std::uint32_t> pixels = Rig().Pixels();
        EXPECT_TRUE(Rig().End());
        EXPECT_GE(CountColour(pixels, datakit::OverlayPictureColour("veh_shadow2")), kFewestPixels) << "it drew";
    }
    shell::ShowAllMarkersHeld = false;
}

} // namespace
} // namespace markertest
