/*
 * Runs the input controller step by step over a small made-up battlefield and checks what it
 * hovers, selects and boxes. A test class implements the picking interface: it turns pixels into
 * vertical rays and returns the models they cross. The controller reaches it, the window stack and
 * the mouse through installed globals. A step sets the pointer and button, may queue a press, then
 * updates the controller and after it the input. A second fixture adds held keys and recorded
 * battle operations for the developer clicks.
 */
#include "gamedata/AIOptionsC.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/input/MouseState.h"
#include "shell/windows/InputControllerClass.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "tests/shell/windows/RecordingWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {

// The test battlefield's soldiers.
struct Soldier {
    // Soldier stands outside the unnamed namespace because the interface methods overridden below
    // take shell::Soldier; a type of the same name inside it would be a different one.
    bool enemy;
};

namespace {

constexpr float kStep = 0.035f;

// A small battlefield seen from above: the camera at height 100 looks straight down through each pixel (x, y) onto
// (x, 0, y). On it stand the ground, two friendly soldiers and an enemy, each a model the collision query finds by
// its category where the ray passes within a unit of it.
class TestBattlefield : public BattlefieldPicking {
public:
    struct Model {
        std::uint32_t category;
        float x;
        float z;
        float height;
        Soldier* soldier;
    };

    // The entries point at this object's own soldiers, so a copy would still refer to the
    // original's. The ground is listed first though it lies farthest away, so hits do not come
    // sorted by distance.
    TestBattlefield() {
        models = {
            {kWorldMask, 0, 0, 0, nullptr}, // the ground: everywhere
            {kUnitMask, 10, 10, 2, &friendA},
            {kUnitMask, 10, 10, 1, &friendB}, // under A, nearer the ground
            {kUnitMask, 30, 30, 2, &enemy},
        };
    }

    // Just 13 and 10 have a meaning here; for other states, such as 4 or 14, this and OnMapScreen
    // are both false.
    bool OnBattleScreen() const override { return screenState == 13; }
    bool OnMapScreen() const override { return screenState == 10; }
    bool NetworkPaused() const override { return paused; }
    bool OrderPlacementIdle() const override { return true; }
    // The end lies one unit below the start, so a distance along the ray equals the drop in height
    // from the camera.
    void PixelRay(std::int32_t x, std::int32_t y, PickPoint& start, PickPoint& end) const override {
        start = {static_cast<float>(x), 100.0f, static_cast<float>(y)};
        end = {static_cast<float>(x), 99.0f, static_cast<float>(y)};
    }
    void QueryLine(const PickPoint& start, const PickPoint& end, std::uint32_t mask,
                   std::vector<LineHit>& hits) const override {
        // Counted before any filtering, so zero proves that the battlefield was not asked at all.
        ++queries;
        for (const Model& model : models) {
            const bool ground = model.category == kWorldMask;
            // The limit itself counts as inside: a unit at (10, 10) is met from 9 to 11 on both
            // axes.
            const bool under = ground || (std::abs(start.x - model.x) <= 1 && std::abs(start.z - model.z) <= 1);
            if ((model.category & mask) == 0 || !under || (ground && groundMissing)) {
                continue;
            }
            // Measured in lengths of the given segment: friendA gives (100 - 2) / 1 = 98, friendB
            // 99 and the ground 100. All lie beyond the segment's end at 1, so the segment serves
            // as a direction and not as a limit.
            const float along = (start.y - model.height) / (start.y - end.y);
            // The model's address is the object that SoldierOfModel later casts back, so models
            // must not be resized while hits are in use.
            hits.push_back({&model, model.category, along, {start.x, model.height, start.z}});
        }
    }
    Soldier* SoldierOfModel(const void* object) const override { return static_cast<const Model*>(object)->soldier; }
    bool IsEnemy(const Soldier& soldier) const override { return soldier.enemy; }
    bool RevealAll() const override { return revealAll; }
    void SelectInPanel(Soldier& soldier) override { panelSelection = &soldier; }
    bool BoxHidden() const override { return !boxShown; }
    void ShowBox(const PickPoint& corner) override {
        boxShown = true;
        firstCorner = corner;
    }
    void SetBoxSecondCorner(const PickPoint& corner) override { secondCorner = corner; }
    void UpdateBox(float) override {}
    // The corners outlive the hiding, so SelectGroupsInBox records the same box whether it runs
    // before or after this.
    void HideBox() override { boxShown = false; }
    bool SelectGroupsInBox() override {
        selectedBoxes.push_back({firstCorner.x, firstCorner.z, secondCorner.x, secondCorner.z});
        return true;
    }

    Soldier friendA{false};
    Soldier friendB{false};
    Soldier enemy{true};
    std::vector<Model> models;
    std::int32_t screenState = 13;
    bool paused = false;
    bool revealAll = false;
    bool groundMissing = false;
    bool boxShown = false;
    PickPoint firstCorner{};
    PickPoint secondCorner{};
    Soldier* panelSelection = nullptr;
    std::vector<std::vector<float>> selectedBoxes;
    mutable int queries = 0;
};

class InputControllerTest : public testing::Test {
protected:
    // controller_ receives the address of input_, which is declared before it and therefore
    // outlives it.
    InputControllerTest()
        : controller_(&input_), stackInstall_(interfaceController, stack_), mouseInstall_(mouseState, mouse_),
          inputInstall_(inputClass, input_), battlefieldInstall_(battlefieldPicking, battlefield_) {
        input_.Initialize();
    }

    // One step with the cursor at (x, y) and the first button as given; `press` makes it a click.
    void Step(std::int32_t x, std::int32_t y, bool down, bool press = false) {
        mouse_.mouseX = x;
        mouse_.mouseY = y;
        mouse_.buttons[0] = down ? MouseState::kDownBit : 0;
        // The press is an event apart from the held state: a drag is one step with a press, then
        // steps with the button merely down.
        if (press) {
            input_.Buttons()->Press(0, x, y);
        }
        controller_.Update(kStep);
        input_.Update(kStep);
    }

    InputClass input_;
    InputControllerClass controller_;
    InterfaceControllerClass stack_;
    MouseState mouse_;
    TestBattlefield battlefield_;
    QN_Util::ScopedInstall<decltype(interfaceController)> stackInstall_;
    QN_Util::ScopedInstall<decltype(mouseState)> mouseInstall_;
    QN_Util::ScopedInstall<decltype(inputClass)> inputInstall_;
    QN_Util::ScopedInstall<decltype(battlefieldPicking)> battlefieldInstall_;
};

TEST_F(InputControllerTest, HoverAndClicksPickTheUnitFarthestFromTheCamera) {
    struct Case {
        const char* name;
        std::int32_t screenState;
        bool revealAll;
        std::int32_t x;
        Soldier* hovered;
        Soldier* selected;
    };
    TestBattlefield& b = battlefield_;
    // x serves as both coordinates, so 10 points at the two friends and 30 at the enemy. At 10 the
    // units lie 98 and 99 from the camera, and the greater distance, friendB, wins; the ground at
    // 100 is farther still but has no soldier.
    const Case cases[] = {
        {"two units under the cursor: the lower one", 13, false, 10, &b.friendB, &b.friendB},
        {"an enemy is hovered but a click on it selects nothing", 13, false, 30, &b.enemy, nullptr},
        {"an enemy is selected when all is revealed", 13, true, 30, &b.enemy, &b.enemy},
        {"the map screen ignores units", 10, false, 10, nullptr, nullptr},
        {"other screens take no battlefield input", 4, false, 10, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        battlefield_.screenState = c.screenState;
        battlefield_.revealAll = c.revealAll;
        // Drops the unit hovered in the case before, so it can't pass for this case's result.
        controller_.SetGroup(nullptr);
        Step(c.x, c.x, false);
        EXPECT_EQ(controller_.GetGroup(), c.hovered) << c.name;
        Step(c.x, c.x, true, true);
        Step(c.x, c.x, false);
        EXPECT_EQ(controller_.selectedUnit, c.selected) << c.name;
    }
    // Left from the third case; the two cases after it select nothing and so must not reach the
    // panel.
    EXPECT_EQ(battlefield_.panelSelection, &battlefield_.enemy);
}

TEST_F(InputControllerTest, ADragSelectsTheGroupsInTheBoxEvenWhenItEndsOverNothing) {
    // No unit is within reach of (0, 0), so the press meets the ground alone and starts a box.
    Step(0, 0, true, true);
    EXPECT_TRUE(controller_.dragging);
    Step(20, 5, true);
    // Without the ground, the ray at (50, 50) meets nothing and gives no new corner. The release
    // must still close the box and select with the last corner found, (20, 5).
    battlefield_.groundMissing = true;
    Step(50, 50, false);
    EXPECT_FALSE(controller_.dragging);
    EXPECT_FALSE(battlefield_.boxShown);
    ASSERT_EQ(battlefield_.selectedBoxes.size(), 1u);
    EXPECT_EQ(battlefield_.selectedBoxes[0], (std::vector<float>{0, 0, 20, 5})) << "the box's last extent";
}

TEST_F(InputControllerTest, AWindowThatConsumesTheMouseOrAPauseKeepsTheBattlefieldAlone) {
    std::vector<std::string> journal;
    test::RecordingWindow popUp("popup", WindowFlagShowsCursor | WindowFlagModalInput, journal);
    // The window reports this from HandleMouse, which the controller reaches through the installed
    // stack. The press below lies over two units, yet neither a drag nor a query may follow.
    popUp.consumesMouse = true;
    stack_.Open(&popUp, 0);
    Step(10, 10, true, true);
    EXPECT_FALSE(controller_.dragging);
    EXPECT_EQ(battlefield_.queries, 0);
    stack_.CloseAll();

    battlefield_.paused = true;
    Step(10, 10, false);
    EXPECT_EQ(battlefield_.queries, 0) << "no orders while paused unless the options allow them";
    // The reference keeps the options alive while they are installed; it is declared before the
    // install, so it is released after it.
    QN_Util::RefPtr<QN_AI::AIOptionsC> options = new QN_AI::AIOptionsC();
    options->ordersWhilePaused = true;
    QN_Util::ScopedInstall optionsInstall(QN_AI::TheOptions, *options);
    Step(10, 10, false);
    EXPECT_EQ(controller_.GetGroup(), &battlefield_.friendB);
    // The enemy stands at (30, 30), so a battlefield still taking input would switch to it. The
    // old unit stays here, whereas a window consuming the mouse clears it, as the next test shows.
    options->interfaceHidden = true;
    Step(30, 30, false);
    EXPECT_EQ(controller_.GetGroup(), &battlefield_.friendB) << "a hidden interface takes no battlefield input";
}

// The unit under the pointer is only the battlefield's: a window taking the pointer, or a screen without the
// battlefield (the debriefing, after which the battle is freed), lets it go.
TEST_F(InputControllerTest, AHoveredUnitGoesOnceTheBattlefieldLosesThePointer) {
    battlefield_.screenState = 13;
    Step(10, 10, false);
    ASSERT_EQ(controller_.GetGroup(), &battlefield_.friendB);
    std::vector<std::string> journal;
    // It lacks the modal flag, so the consumed mouse alone takes the pointer from the battlefield.
    test::RecordingWindow panel("panel", WindowFlagShowsCursor, journal);
    panel.consumesMouse = true;
    stack_.Open(&panel, 0);
    Step(10, 10, false);
    EXPECT_EQ(controller_.GetGroup(), nullptr) << "the pointer on a window";
    stack_.CloseAll();
    Step(10, 10, false);
    ASSERT_EQ(controller_.GetGroup(), &battlefield_.friendB);
    // The pointer stays over the unit and no window is open, so the change of screen alone must
    // clear it.
    battlefield_.screenState = 14;
    Step(10, 10, false);
    EXPECT_EQ(controller_.GetGroup(), nullptr) << "off the battle screen";
}

// The battle and combat operations the developer clicks call, recorded.
class RecordingBattle : public BattleServices, public CombatServices, public ScreenServices {
public:
    // Hands out the member itself, so the controller's changes can be read back from cycling.
    DebugCycling* Cycling() override { return &cycling; }
    std::int32_t UnitKind(const Soldier&) const override { return kind; }
    // The operations append to one text, which shows which of them ran, how often and in what
    // order.
    void DisbandGroup(Soldier&) override { actions += "disband "; }
    void ToggleVehicleFlag(Soldier&) override { actions += "flag "; }
    void SetVehicleDestroyed(Soldier&) override { actions += "destroyed "; }
    bool VehicleImmobilised(const Soldier&) const override { return immobilised; }
    // Records the call but leaves immobilised alone, so VehicleImmobilised keeps giving the answer
    // the test chose.
    void SetVehicleImmobilised(Soldier&) override { actions += "immobilised "; }
    void FallCasualty(Soldier&) override { actions += "casualty "; }
    bool ChatTyping() const override { return chatTyping; }

    DebugCycling cycling;
    std::int32_t kind = kInfantry;
    bool immobilised = false;
    bool chatTyping = false;
    std::string actions;
};

class DeveloperClickTest : public InputControllerTest {
protected:
    DeveloperClickTest()
        : battleInstall_(battleServices, battle_), combatInstall_(combatServices, battle_),
          screensInstall_(screenServices, battle_), devicesInstall_(directInputClass, devices_) {}
    // DeveloperMode is a global that outlives the fixture; left on, it would carry over into later
    // tests.
    ~DeveloperClickTest() override { DeveloperMode = false; }

    DirectInputClass devices_;
    RecordingBattle battle_;
    QN_Util::ScopedInstall<decltype(battleServices)> battleInstall_;
    QN_Util::ScopedInstall<decltype(combatServices)> combatInstall_;
    QN_Util::ScopedInstall<decltype(screenServices)> screensInstall_;
    QN_Util::ScopedInstall<decltype(directInputClass)> devicesInstall_;
};

TEST_F(DeveloperClickTest, HeldKeysActOnTheClickedSoldierInDeveloperMode) {
    constexpr std::int32_t kVehicle = BattleServices::kVehicle;
    constexpr std::int32_t kInfantry = BattleServices::kInfantry;
    struct Case {
        const char* name;
        std::vector<std::int32_t> keys;
        std::int32_t kind;
        bool immobilised;
        bool developer;
        bool chatTyping;
        const char* actions;
    };
    // For a vehicle the K rows form a chain: with Shift the group is disbanded, without it a
    // vehicle not yet immobilised becomes so, and one already immobilised yields a casualty.
    // Infantry skips the middle step.
    const Case cases[] = {
        {"Shift+A toggles a vehicle's flag", {KeyA, KeyLeftShift}, kVehicle, false, true, false, "flag "},
        {"A alone does nothing", {KeyA}, kVehicle, false, true, false, ""},
        {"Shift+A does nothing to infantry", {KeyA, KeyRightShift}, kInfantry, false, true, false, ""},
        {"I destroys a vehicle", {KeyI}, kVehicle, false, true, false, "destroyed "},
        {"I does nothing to infantry", {KeyI}, kInfantry, false, true, false, ""},
        {"Shift+K disbands the group", {KeyK, KeyLeftShift}, kVehicle, false, true, false, "disband "},
        {"K immobilises a vehicle", {KeyK}, kVehicle, false, true, false, "immobilised "},
        {"K fells an immobilised vehicle's soldier", {KeyK}, kVehicle, true, true, false, "casualty "},
        {"K fells a soldier", {KeyK}, kInfantry, false, true, false, "casualty "},
        {"nothing outside developer mode", {KeyK}, kInfantry, false, false, false, ""},
        {"nothing while chatting", {KeyK}, kInfantry, false, true, true, ""},
    };
    for (const Case& c : cases) {
        battle_.kind = c.kind;
        battle_.immobilised = c.immobilised;
        battle_.chatTyping = c.chatTyping;
        battle_.actions.clear();
        DeveloperMode = c.developer;
        // Releases the keys of the case before; a Shift left held would turn a plain K into a
        // disband.
        devices_.keyState.fill(0);
        for (std::int32_t key : c.keys) {
            devices_.keyState[static_cast<std::size_t>(key)] = DirectInputClass::kPressedBit;
        }
        controller_.SetGroup(nullptr);
        Step(10, 10, true, true);
        Step(10, 10, false);
        EXPECT_EQ(battle_.actions, c.actions) << c.name;
        EXPECT_EQ(controller_.selectedUnit, &battlefield_.friendB) << c.name << ": the click still selects";
    }
}

TEST_F(DeveloperClickTest, ASelectionEndsTheFirstActiveCycling) {
    using Cycling = BattleServices::DebugCycling;
    struct Case {
        const char* name;
        Cycling before;
        bool soldier;
        Cycling after;
    };
    // The values are mode, soldier, team and group. The first index from soldier to group that is
    // not kInactive becomes kNone and the rest stay: {0, 4, 2, 1} turns into {0, kNone, 2, 1}. The
    // third case shows that a group index of 0 counts as active.
    const Case cases[] = {
        {"the soldier index first", {0, 4, 2, 1}, true, {0, Cycling::kNone, 2, 1}},
        {"an inactive index is passed",
         {1, Cycling::kInactive, 1, Cycling::kInactive},
         true,
         {1, Cycling::kInactive, Cycling::kNone, Cycling::kInactive}},
        {"the group index last",
         {2, Cycling::kInactive, Cycling::kInactive, 0},
         true,
         {2, Cycling::kInactive, Cycling::kInactive, Cycling::kNone}},
        {"clearing the selection changes nothing", {0, 4, 2, 1}, false, {0, 4, 2, 1}},
    };
    for (const Case& c : cases) {
        battle_.cycling = c.before;
        // Called directly and not through a click, so the change in cycling comes from SetGroup
        // itself.
        controller_.SetGroup(c.soldier ? &battlefield_.friendA : nullptr);
        const Cycling& after = battle_.cycling;
        EXPECT_EQ(
            std::vector<std::int32_t>({after.mode, after.soldierIndex, after.teamIndex, after.groupIndex}),
            std::vector<std::int32_t>({c.after.mode, c.after.soldierIndex, c.after.teamIndex, c.after.groupIndex}))
            << c.name;
    }
}

} // namespace
} // namespace shell
