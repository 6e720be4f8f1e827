/*
 * Drives one camera with scripted input and time steps, then compares the position, orientation
 * and mode it stores with expected figures. A test places the camera with its setters, sets fields
 * on the fakes for input, terrain and follow targets, and calls Update, which reaches the fakes
 * through globals the fixture installs. Free flight, the limits on height and position, the cell
 * under the camera and both follow modes are covered this way. The tables run through a single
 * camera, so a case starts from what the case before it left, except for the values its loop sets
 * again.
 */
#include "battleview/CameraControllerClass.h"
#include "battleview/WorldBounds.h"
#include "gamedata/AIOptionsC.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "shell/input/KeyCodes.h"
#include "tests/battleview/CameraFakes.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace battleviewtest {
namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDegrees = 57.29578f;
constexpr float kStep = 0.035f;
constexpr std::int32_t kMapScreen = 10;

// Answers whether the player is typing in the chat from a flag, so a test can shut off key input
// without any chat screen.
class ChatScreens : public shell::ScreenServices {
public:
    bool ChatTyping() const override { return typing; }
    bool typing = false;
};

// A camera over a 360 x 360 world of flat ground at height 0 on the battle screen, with a battle loaded.
class CameraControllerTest : public testing::Test {
protected:
    // The members are already built when this body runs, so the camera exists before the bounds
    // do. The bounds have to be set before SetPosition, which pulls a position outside them back
    // inside. The centre at 180 leaves equal room on both sides.
    CameraControllerTest() {
        WorldBounds::sizeX = 360.0f;
        WorldBounds::sizeZ = 360.0f;
        WorldBounds::origin = {0.0f, 0.0f, 0.0f};
        shell::ScreenState = shell::kBattleScreen;
        shell::BattleCreated = true;
        shell::BattleWorldLoaded = true;
        camera_.SetPosition({180.0f, 50.0f, 180.0f});
    }
    // These globals outlive the fixture, so a value left in them would reach the next test in the
    // process. The body runs before any member is destroyed, so the camera and the installed fakes
    // still exist here.
    ~CameraControllerTest() override {
        shell::ScreenState = 0;
        shell::BattleCreated = false;
        shell::BattleWorldLoaded = false;
        WorldBounds::Initialize(nullptr, nullptr);
    }

    // Runs the update for `seconds` in steps of `step`.
    void Hold(float seconds, float step = kStep) {
        // Half a step of slack keeps rounding in the summed time from adding or dropping an
        // update. One second at 0.025 gives 40 updates: the sum is then about 1.0, and 1.0125 is
        // no longer below 1.
        for (float done = 0.0f; done + step / 2 < seconds; done += step) {
            camera_.Update(step);
        }
    }

    // Member order matters here. The fakes come before the installs that refer to them and the
    // camera comes last, so destruction runs the other way: camera, installs, then fakes.
    FakeCameraInput input_;
    FakeSurroundings surroundings_;
    FakeFollowTargets targets_;
    ChatScreens screens_;
    // The install below is given the object itself and not the pointer, so this reference has to
    // keep the options alive until the install is gone.
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(cameraInputSource)> useInput_{cameraInputSource, input_};
    QN_Util::ScopedInstall<decltype(cameraSurroundings)> useSurroundings_{cameraSurroundings, surroundings_};
    QN_Util::ScopedInstall<decltype(cameraFollowTargets)> useTargets_{cameraFollowTargets, targets_};
    QN_Util::ScopedInstall<decltype(shell::screenServices)> useScreens_{shell::screenServices, screens_};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    CameraControllerClass camera_;
};

// The asked height over the ground, the two option limits, and the results after one update. The
// pitch and the scale follow from the held height, not from the asked one.
struct HeightCase {
    float above;
    std::int32_t lowest, highest;
    float held, viewPitchDegrees, markerScale;
};

// The cases lie on two straight lines in the held height h: a view pitch of 4 + 42h/149 degrees
// and a marker scale of 1 + 0.016h. A height of 50 gives 18.09 degrees and 1.8. A request of 150
// is first cut to 100, which gives 32.19 degrees and 2.6.
TEST_F(CameraControllerTest, TheHeightAboveTheGroundIsHeldAndGivesTheViewPitchAndMarkerScale) {
    const HeightCase cases[] = {
        {1.0f, 2, 100, 2.0f, 4.5637584f, 1.032f},   {2.0f, 2, 100, 2.0f, 4.5637584f, 1.032f},
        {100.0f, 2, 100, 100.0f, 32.187919f, 2.6f}, {150.0f, 2, 100, 100.0f, 32.187919f, 2.6f},
        {50.0f, 2, 100, 50.0f, 18.0939597f, 1.8f},  {1.0f, 25, 60, 25.0f, 11.0469799f, 1.4f},
        {80.0f, 25, 60, 60.0f, 20.9127517f, 1.96f}, {0.0f, 0, 100, 0.0f, 4.0f, 1.0f},
    };
    // Ground away from zero tells a height above the ground from a plain y: a held height of 2
    // puts the camera at y 14.
    surroundings_.ground = 12.0f;
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.above << " above, limits " << c.lowest << "-" << c.highest);
        // The limits change after the camera was built, so the update has to read them from the
        // options each time.
        options_->cameraMinHeight = c.lowest;
        options_->cameraMaxHeight = c.highest;
        camera_.SetPosition({100.0f, surroundings_.ground + c.above, 100.0f});
        camera_.SetOrientation({0.3f, 0.2f, 0.1f});
        camera_.Update(kStep);
        EXPECT_FLOAT_EQ(camera_.GetPosition().y - surroundings_.ground, c.held);
        // GetUp carries the orientation used for the view as yaw, pitch and roll. Yaw 0.3 and roll
        // 0.1 pass through, while the pitch is replaced by the one that depends on the height.
        EXPECT_NEAR(camera_.GetUp().y * kDegrees, c.viewPitchDegrees, 1e-4f);
        EXPECT_FLOAT_EQ(camera_.GetUp().x, 0.3f);
        EXPECT_FLOAT_EQ(camera_.GetUp().z, 0.1f);
        EXPECT_FLOAT_EQ(camera_.GetLookAt().y, 0.2f) << "the view pitch leaves the camera's own pitch alone";
        EXPECT_FLOAT_EQ(camera_.GetMarkerScale(), c.markerScale);
    }
}

TEST_F(CameraControllerTest, YawIsWrappedIntoOneTurnAndPitchAndRollAreKept) {
    // The stored yaw runs from 0 up to, but not including, a whole turn, so exactly one turn
    // becomes 0. Three turns and one radian backwards become one turn less a radian. Pitch and
    // roll are stored as given, even at -2 and 9.
    struct {
        float yaw, stored;
    } const cases[] = {
        {-0.1f, kTwoPi - 0.1f},
        {7.0f, 7.0f - kTwoPi},
        {0.0f, 0.0f},
        {kTwoPi, 0.0f},
        {-3.0f * kTwoPi - 1.0f, kTwoPi - 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaw);
        camera_.SetOrientation({c.yaw, -2.0f, 9.0f});
        // Near 20, the size of the last yaw, neighbouring floats are about 1.9e-6 apart, so
        // wrapping it cannot be expected to come out closer than this tolerance.
        EXPECT_NEAR(camera_.GetLookAt().x, c.stored, 2e-6f);
        EXPECT_EQ(camera_.GetLookAt().y, -2.0f);
        EXPECT_EQ(camera_.GetLookAt().z, 9.0f);
    }
}

// Turning by repeated whole turns never ended for a yaw too large for a turn to change it, and a NaN never left.
TEST_F(CameraControllerTest, AHugeOrUndefinedYawStillEndsInsideOneTurn) {
    for (const float yaw :
         {1e30f, -1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(yaw);
        camera_.SetOrientation({yaw, 0.0f, 0.0f});
        // A NaN fails both comparisons, so the pair also shows that an undefined yaw was replaced
        // by a number.
        EXPECT_GE(camera_.GetLookAt().x, 0.0f);
        EXPECT_LT(camera_.GetLookAt().x, kTwoPi);
    }
}

TEST_F(CameraControllerTest, PositionsOutsideTheWorldAreHeldInsideAndForgetTheCellUnderTheCamera) {
    // Both ends of the world are allowed, so 360 and 0 stay. A coordinate past an end goes to one
    // unit inside it: -5 becomes 1 and 400 becomes 359. The height is not limited by SetPosition,
    // which is why -10 is kept.
    struct {
        engine::Vector3 asked, held;
        bool moved;
    } const cases[] = {
        {{-5.0f, 40.0f, 20.0f}, {1.0f, 40.0f, 20.0f}, true},
        {{20.0f, 40.0f, -0.5f}, {20.0f, 40.0f, 1.0f}, true},
        {{400.0f, 40.0f, 361.0f}, {359.0f, 40.0f, 359.0f}, true},
        {{360.0f, -10.0f, 0.0f}, {360.0f, -10.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        // Sets the cell back to 0, so the last check can tell a forgotten cell, kNoCell, from one
        // left alone.
        camera_.ResetStates();
        camera_.SetPosition(c.asked);
        EXPECT_EQ(camera_.GetPosition().x, c.held.x);
        EXPECT_EQ(camera_.GetPosition().y, c.held.y);
        EXPECT_EQ(camera_.GetPosition().z, c.held.z);
        EXPECT_EQ(camera_.GetBuildingUnderCamera(), c.moved ? CameraControllerClass::kNoCell : 0);
    }
}

TEST_F(CameraControllerTest, TheCellUnderTheCameraIsFoundOnlyInsideTheGrid) {
    // A map four times as long as it is wide: the row test must use the rows.
    surroundings_.columns = 144;
    surroundings_.rows = 36;
    WorldBounds::origin = {-10.0f, 0.0f, 5.0f};
    // A cell is 2.5 wide, 360 over 144 columns, and its number is the column times the row count
    // plus the row. For x 2.6 and z 10.1 the distances from the origin are 12.6 and 5.1, giving
    // column 5, row 2 and cell 182. The order of the cases matters, since the two positions
    // outside expect the cell found before them.
    struct {
        float x, z;
        std::int32_t cell;
    } const cases[] = {
        {2.6f, 10.1f, 5 * 36 + 2},      {-10.0f, 5.0f, 0},
        {349.9f, 94.9f, 143 * 36 + 35}, {100.0f, 95.0f, 143 * 36 + 35}, // past the last row: the cell stays
        {-10.5f, 20.0f, 143 * 36 + 35},                                 // before the first column: the cell stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        // SetPosition would move an x of -10.5 back inside the world, and the case before the
        // first column would be lost.
        camera_.StorePosition({c.x, 50.0f, c.z});
        camera_.Update(kStep);
        EXPECT_EQ(camera_.GetBuildingUnderCamera(), c.cell);
    }
    // A z of 95 gives row 36, one past the last. Compared with the 144 columns it would seem
    // valid, and the read would land outside the grid.
    EXPECT_FALSE(surroundings_.readOutside);
}

TEST_F(CameraControllerTest, RoofsAndWaterRaiseTheGroundAndRainStopsInsideABuilding) {
    constexpr std::int32_t kHouse = 8;
    // Both types are registered as building elements below, yet only kHouse keeps the rain out.
    constexpr std::int32_t kOpenBuilding = 56;
    constexpr std::int32_t kNone = CameraSurroundings::kNoBuilding;
    // Roofs stand at 20 and the water surface at 4.
    struct {
        // In these cases a building on the cell makes its roof the ground, whatever the element
        // type. Without one, types 11 and 12 take the higher of terrain and water: 4 over terrain
        // at 1, but 6 over terrain at 6. Rain stops only for the house with the camera 5 above its
        // roof, and falls again at 15 above.
        const char* name;
        std::int32_t type;
        std::int32_t building;
        float terrain;
        float y;
        float ground;
        bool rain;
    } const cases[] = {
        {"5 over a roof", kHouse, 3, 1.0f, 25.0f, 20.0f, false},
        {"15 over a roof", kHouse, 3, 1.0f, 35.0f, 20.0f, true},
        {"under the open building", kOpenBuilding, 3, 1.0f, 25.0f, 20.0f, true},
        {"no building on the cell", kHouse, kNone, 1.0f, 25.0f, 1.0f, true},
        {"water without a building", 11, kNone, 1.0f, 25.0f, 4.0f, true},
        {"a water surface under the terrain", 12, kNone, 6.0f, 25.0f, 6.0f, true},
        {"water under a bridge", 12, 3, 1.0f, 25.0f, 20.0f, true},
        {"a roof over any element", 30, 3, 1.0f, 25.0f, 20.0f, true},
    };
    surroundings_.roof = 20.0f;
    surroundings_.water = 4.0f;
    surroundings_.buildingElements = {kHouse, kOpenBuilding};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        surroundings_.elementType = c.type;
        surroundings_.building = c.building;
        surroundings_.ground = c.terrain;
        camera_.StorePosition({50.0f, c.y, 50.0f});
        camera_.Update(kStep);
        EXPECT_EQ(surroundings_.precipitation, c.rain);
        // A second update from height 0 reveals which ground was used, because the camera is
        // lifted to 2 above it: y becomes 22 over the roof and 6 over the water.
        camera_.StorePosition({50.0f, 0.0f, 50.0f});
        camera_.Update(kStep);
        EXPECT_FLOAT_EQ(camera_.GetPosition().y, c.ground + 2.0f) << "held above the ground of the cell";
    }
}

TEST_F(CameraControllerTest, OnlyTheBattleAndMapScreensRunTheCameraAndNotWhileChatting) {
    input_.keys = {shell::KeyW};
    struct {
        std::int32_t screen;
        bool chatting;
        bool moves;
    } const cases[] = {{5, false, false},
                       {0, false, false},
                       {shell::kBattleScreen, true, false},
                       {kMapScreen, false, true},
                       {shell::kBattleScreen, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen << (c.chatting ? " chatting" : ""));
        shell::ScreenState = c.screen;
        screens_.typing = c.chatting;
        // A start at 1 lies below the lowest height of 2, so y changes wherever the height is
        // held. Z changes only where the held W is read as well, which separates the two checks
        // below.
        camera_.StorePosition({180.0f, 1.0f, 180.0f});
        camera_.Update(kStep);
        EXPECT_EQ(camera_.GetPosition().z != 180.0f, c.moves);
        EXPECT_EQ(camera_.GetPosition().y != 1.0f, c.screen == shell::kBattleScreen || c.screen == kMapScreen)
            << "the height is held on those screens even without input";
    }
}

TEST_F(CameraControllerTest, HoldingKeysForASecondMovesAndTurnsTheFreeCameraByTheirRates) {
    // Moving covers 63 units a second, doubled by Shift and cut to a sixth, 10.5, by Ctrl. Turning
    // covers one radian a second, times 8 with Shift and divided by 64 with Ctrl. Eight radians
    // pass a whole turn, so about 1.72 is stored.
    struct {
        const char* name;
        std::set<std::int32_t> keys;
        engine::Vector3 moved;
        float yaw, pitch;
    } const cases[] = {
        {"W", {shell::KeyW}, {0, 0, -63}, 0, 0},
        {"Shift W", {shell::KeyLeftShift, shell::KeyW}, {0, 0, -126}, 0, 0},
        {"Ctrl W", {shell::KeyRightControl, shell::KeyW}, {0, 0, -10.5f}, 0, 0},
        {"D", {shell::KeyD}, {63, 0, 0}, 0, 0},
        {"R", {shell::KeyR}, {0, 63, 0}, 0, 0},
        {"E", {shell::KeyE}, {0, 0, 0}, 1, 0},
        {"Shift E", {shell::KeyLeftShift, shell::KeyE}, {0, 0, 0}, 8 - kTwoPi, 0},
        {"Ctrl E", {shell::KeyLeftControl, shell::KeyE}, {0, 0, 0}, 0.015625f, 0},
        {"G", {shell::KeyG}, {0, 0, 0}, 0, 1},
        {"Shift G stops straight down", {shell::KeyLeftShift, shell::KeyG}, {0, 0, 0}, 0, kHalfPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input_.keys = c.keys;
        // The start leaves room for the longest moves: R ends at y 93 and Shift W at z 54, so
        // neither the height limit nor the world's edge cuts a distance short.
        camera_.SetPosition({180.0f, 30.0f, 180.0f});
        camera_.SetOrientation({0.0f, 0.0f, 0.0f});
        Hold(1.0f, 0.025f);
        EXPECT_NEAR(camera_.GetPosition().x, 180.0f + c.moved.x, 1e-3f);
        EXPECT_NEAR(camera_.GetPosition().y, 30.0f + c.moved.y, 1e-3f);
        EXPECT_NEAR(camera_.GetPosition().z, 180.0f + c.moved.z, 1e-3f);
        EXPECT_NEAR(camera_.GetLookAt().x, c.yaw, 1e-4f);
        EXPECT_NEAR(camera_.GetLookAt().y, c.pitch, 1e-4f);
    }
}

TEST_F(CameraControllerTest, MovingFollowsTheYawAndAStepLongerThanASecondCountsAsOne) {
    input_.keys = {shell::KeyW, shell::KeyD};
    camera_.SetOrientation({kHalfPi, 0.0f, 0.0f});
    // Three seconds in one update move the camera 63 along each axis, the distance of a single
    // second. A longer time has to be split into steps, as Hold does.
    camera_.Update(3.0f);
    EXPECT_NEAR(camera_.GetPosition().x, 180.0f + 63.0f, 1e-3f) << "forward looks along +x at a quarter turn";
    EXPECT_NEAR(camera_.GetPosition().z, 180.0f + 63.0f, 1e-3f) << "and the right side is +z";
}

TEST_F(CameraControllerTest, PitchStopsAtStraightDownAndStraightUp) {
    // In degrees, the pitch is limited as a signed angle and then stored within one turn. From -80
    // by -20 it would reach -100, is cut to -90 and is stored as 270. From 350 by 20 it only
    // passes level and becomes 10.
    struct {
        float from, by, stored;
    } const cases[] = {
        {80.0f, 20.0f, 90.0f},
        {-80.0f, -20.0f, 270.0f},
        {10.0f, -20.0f, 350.0f},
        {350.0f, 20.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.by);
        // SetOrientation keeps a pitch as given, so ApplyPitch meets -80 here as well as the
        // already wrapped 350.
        camera_.SetOrientation({0.0f, c.from / kDegrees, 0.0f});
        CameraControlState::ApplyPitch(c.by / kDegrees, camera_);
        EXPECT_NEAR(camera_.GetLookAt().y * kDegrees, c.stored, 1e-3f);
    }
}

TEST_F(CameraControllerTest, TheRightButtonAtAScreenSideTurnsInsteadOfStrafing) {
    // With the right button held, columns 0 and 1022 turn the camera by 0.78 radians a second, and
    // Shift doubles that to 1.56. A turn to the left is stored as a whole turn less 0.78. Without
    // the button 1022 does nothing, while 1023 strafes at the usual 63.
    struct {
        std::int32_t x;
        bool right;
        std::set<std::int32_t> keys;
        float yaw, strafe;
    } const cases[] = {
        {1022, true, {}, 0.78f, 0},       {1022, true, {shell::KeyLeftShift}, 1.56f, 0},
        {0, true, {}, kTwoPi - 0.78f, 0}, {1022, false, {}, 0, 0},
        {1023, false, {}, 0, 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << (c.right ? " with the right button" : ""));
        input_.cursorX = c.x;
        input_.rightHeld = c.right;
        input_.keys = c.keys;
        camera_.SetPosition({180.0f, 30.0f, 180.0f});
        camera_.SetOrientation({0.0f, 0.0f, 0.0f});
        Hold(1.0f, 0.025f);
        EXPECT_NEAR(camera_.GetLookAt().x, c.yaw, 1e-3f);
        EXPECT_NEAR(camera_.GetPosition().x, 180.0f + c.strafe, 1e-3f);
    }
}

TEST_F(CameraControllerTest, TheWheelRaisesOrMovesOnOnce) {
    // One step of 0.035 s at 63 units a second is 2.205. The wheel raises the camera by three
    // times that, 6.615, from 50 to 56.615.
    input_.wheel = -120;
    camera_.Update(kStep);
    EXPECT_FLOAT_EQ(camera_.GetPosition().y, 56.615f);
    // The wheel was not turned again, so a second update must leave the height alone; the first
    // one has used the movement up.
    camera_.Update(kStep);
    EXPECT_FLOAT_EQ(camera_.GetPosition().y, 56.615f);
    // Both deltas are set, but with the middle button held only the forward move may show: z drops
    // by 4.41, twice 2.205, and y stays.
    input_.middleHeld = true;
    input_.wheel = input_.wheelMiddle = 120;
    camera_.Update(kStep);
    EXPECT_FLOAT_EQ(camera_.GetPosition().z, 180.0f - 4.41f);
    EXPECT_FLOAT_EQ(camera_.GetPosition().y, 56.615f);
}

// The group is stored under index 6 and the leader under 4, which each group in the table names as
// its first living soldier. The eye and yaw are those expected after one update.
struct ThirdPersonCase {
    const char* name;
    FakeGroup group;
    FakeSoldier leader;
    engine::Vector3 eye;
    float yaw;
};

TEST_F(CameraControllerTest, TheThirdPersonCameraStandsBehindTheGroupAlongItsOrderOrHeading) {
    // An order holds its kind, a facing in degrees and a target point. Kind 3 uses the facing, so
    // 90 becomes a yaw of a quarter turn. Kind 1 looks from the centre towards the point, here
    // along -z, which is yaw 0. Kind -1 falls back on the leader's heading, as a group without an
    // order does.
    FakeGroup defending{{100, 10, 100}, 4, true, {3, 90, {}}};
    FakeGroup moving{{100, 10, 100}, 4, true, {1, 0, {100, 0, 50}}};
    FakeGroup idle{{100, 10, 100}, 4, false, {}};
    FakeGroup noOrderKind{{100, 10, 100}, 4, true, {-1, 0, {}}};
    // The eye stands 20 behind the group's centre and 20 above it: facing +x from (100, 10, 100)
    // puts it at (80, 30, 100). A leader whose vehicle kind is 2 raises it by 4 more, to 34.
    const ThirdPersonCase cases[] = {
        {"defending facing 90", defending, {}, {80, 30, 100}, kHalfPi},
        {"moving north", moving, {}, {100, 30, 120}, 0},
        {"no order: the leader's heading", idle, {{}, kHalfPi, 0}, {80, 30, 100}, kHalfPi},
        {"an order of no kind", noOrderKind, {{}, 0, 0}, {100, 30, 120}, 0},
        {"a vehicle leads", idle, {{}, 0, 2}, {100, 34, 120}, 0},
    };
    for (const ThirdPersonCase& c : cases) {
        SCOPED_TRACE(c.name);
        targets_.groups = {{6, c.group}};
        targets_.soldiers = {{4, c.leader}};
        // Passing true keeps the follow running, so the mode and the index are still set after the
        // update. With false the camera is back in free mode after one update.
        EXPECT_TRUE(camera_.FollowGroup(6, true));
        camera_.Update(kStep);
        EXPECT_NEAR(camera_.GetPosition().x, c.eye.x, 1e-3f);
        EXPECT_NEAR(camera_.GetPosition().y, c.eye.y, 1e-3f);
        EXPECT_NEAR(camera_.GetPosition().z, c.eye.z, 1e-3f);
        EXPECT_NEAR(camera_.GetLookAt().x, c.yaw, 1e-5f);
        // This is 45 degrees, the angle at which an eye 20 behind and 20 above looks straight at
        // the centre.
        EXPECT_NEAR(camera_.GetLookAt().y, 0.7853982f, 1e-6f);
        EXPECT_EQ(camera_.GetMode(), CameraControlState::kThirdPerson);
        EXPECT_EQ(camera_.GetFollowedGroupIndex(), 6);
    }
}

TEST_F(CameraControllerTest, FollowingTheSelectedGroupJumpsBehindItOnceAndReturnsToFreeMode) {
    targets_.selected = 6;
    targets_.groups = {{6, {{100, 10, 100}, 4, true, {3, 90, {}}}}};
    // The call sets the mode at once, but the camera moves only in the next Update, which then
    // also lets go of the group.
    camera_.FollowSelectedGroup();
    EXPECT_EQ(camera_.GetMode(), CameraControlState::kThirdPerson);
    camera_.Update(kStep);
    EXPECT_NEAR(camera_.GetPosition().x, 80.0f, 1e-3f);
    EXPECT_EQ(camera_.GetMode(), CameraControlState::kFree);
    EXPECT_EQ(camera_.GetFollowedGroupIndex(), QN_AI::SelectList::kNoGroup);
    EXPECT_EQ(camera_.GetFollowedGroup(), nullptr);
}

// A one-jump follow of something the battle cannot place would otherwise hold the camera in the follow state.
TEST_F(CameraControllerTest, AOneJumpFollowOfNothingStillReturnsToFreeMode) {
    // Index 9 is in neither map, so the fakes report no centre and no object for it. The jump must
    // still count as done.
    camera_.FollowGroup(9, false);
    camera_.Update(kStep);
    EXPECT_EQ(camera_.GetMode(), CameraControlState::kFree);
    camera_.FollowSoldier(9, false);
    camera_.Update(kStep);
    EXPECT_EQ(camera_.GetMode(), CameraControlState::kFree);
    EXPECT_NEAR(camera_.GetPosition().x, 180.0f, 1e-3f);
    // The fade-in's jump with nothing selected, and a first-person jump with no soldier, leave the camera flying.
    targets_.selected = QN_AI::SelectList::kNoGroup;
    camera_.FollowSelectedGroup();
    camera_.Update(kStep);
    EXPECT_EQ(camera_.GetMode(), CameraControlState::kFree);
    camera_.FollowSoldier(QN_AI::SelectList::kNoSoldier, false);
    camera_.Update(kStep);
    EXPECT_EQ(camera_.GetMode(), CameraControlState::kFree);
    EXPECT_NEAR(camera_.GetPosition().x, 180.0f, 1e-3f);
}

TEST_F(CameraControllerTest, TheFirstPersonCameraRidesBehindTheSoldierOrHisVehicle) {
    // The eye is 3.5 behind the soldier and at height 2 when he is on foot at height 0. A rider is
    // replaced by his carrier: vehicle 7 at (60, 1, 60) puts the eye 6 above it, at (60, 7, 63.5).
    // A rider with carrier -1 leaves nothing to stand behind, so the camera stays.
    struct {
        const char* name;
        FakeSoldier soldier;
        FakeSoldier vehicle;
        engine::Vector3 eye;
        float yaw;
    } const cases[] = {
        {"on foot looking north", {{50, 0, 50}, 0, 0}, {}, {50, 2, 53.5f}, 0},
        {"on foot looking east", {{50, 0, 50}, kHalfPi, 0, false, -1, {1, 0, 0}}, {}, {46.5f, 2, 50}, kHalfPi},
        {"riding", {{50, 0, 50}, 0, 0, true, 7}, {{60, 1, 60}, 0, 2}, {60, 7, 63.5f}, 0},
        {"riding nothing found", {{50, 0, 50}, 0, 0, true, -1}, {}, {180, 50, 180}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        targets_.soldiers = {{3, c.soldier}, {7, c.vehicle}};
        // Starting each case from the same place lets the last one show that the camera was not
        // moved.
        camera_.SetPosition({180.0f, 50.0f, 180.0f});
        camera_.SetOrientation({0.0f, 0.0f, 0.0f});
        EXPECT_FALSE(camera_.FollowSoldier(3, false));
        camera_.Update(kStep);
        EXPECT_NEAR(camera_.GetPosition().x, c.eye.x, 1e-4f);
        EXPECT_NEAR(camera_.GetPosition().y, c.eye.y, 1e-4f);
        EXPECT_NEAR(camera_.GetPosition().z, c.eye.z, 1e-4f);
        EXPECT_NEAR(camera_.GetLookAt().x, c.yaw, 1e-5f);
        EXPECT_EQ(camera_.GetMode(), CameraControlState::kFree);
    }
    EXPECT_NEAR(camera_.FirstPersonState().pitch, 0.5235988f, 1e-7f);
}

TEST_F(CameraControllerTest, AMiddleClickEndsTheNextFollowAndTurningChangesOnlyTheOffsets) {
    input_.middleClicked = true;
    camera_.Update(kStep);
    EXPECT_TRUE(input_.middleClicked) << "free mode leaves the click for the next follow";
    // The click set before this follow is still waiting, so the first update inside the follow
    // ends it and clears the click.
    camera_.FollowSoldier(3, true);
    EXPECT_EQ(camera_.GetFollowedSoldierIndex(), 3);
    camera_.Update(kStep);
    EXPECT_EQ(camera_.GetMode(), CameraControlState::kFree);
    EXPECT_EQ(camera_.GetFollowedSoldierIndex(), QN_AI::SelectList::kNoSoldier);
    EXPECT_FALSE(input_.middleClicked);

    targets_.groups = {{6, {{100, 10, 100}, 4, true, {3, 0, {}}}}};
    camera_.FollowGroup(6, true);
    input_.keys = {shell::KeyLeftShift, shell::KeyE, shell::KeyG};
    // HandleInput alone changes the offsets without placing the camera. Shift turns at 4 radians a
    // second here, against 8 in free flight, so half a second gives 2. The pitch runs at 2 a
    // second and adds 1 to its resting 45 degrees.
    camera_.HandleInput(0.5f);
    EXPECT_FLOAT_EQ(camera_.ThirdPersonState().yawOffset, 2.0f) << "no third turn factor as in free mode";
    EXPECT_FLOAT_EQ(camera_.ThirdPersonState().pitch, 0.7853982f + 1.0f);
    camera_.ResetStates();
    EXPECT_FLOAT_EQ(camera_.ThirdPersonState().yawOffset, 0.0f);
    EXPECT_FLOAT_EQ(camera_.ThirdPersonState().pitch, 0.7853982f);
    EXPECT_EQ(camera_.GetBuildingUnderCamera(), 0);
}

} // namespace
} // namespace battleviewtest
