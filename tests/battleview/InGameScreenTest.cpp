#include "battleview/InGameScreen.h"

#include "ai/MapManager.h"
#include "ai/PlayerManager.h"
#include "battle/CurrentSelection.h"
#include "battle/records/ShellSoldier.h"
#include "battleview/BottomPanelView.h"
#include "battleview/CameraControlStates.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "gamedata/AIOptionsC.h"
#include "net/ControlEvents.h"
#include "net/DataSync.h"
#include "net/ScenarioSettings.h"
#include "shell/base/SharedState.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/input/MouseState.h"
#include "shell/widgets/Switch.h"
#include "shell/windows/InputControllerClass.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "tests/battle/records/support/TestBattle.h"
#include "tests/net/support/NetMachine.h"
#include "tests/shell/base/support/PlayedSide.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace battleviewtest {
namespace {

constexpr float kStep = 0.035f;

// The screens' windows as plain windows, and every toggle the battle screen asks for as a line.
class RecordingWindows : public InGameWindows {
public:
    RecordingWindows() {
        for (auto& window : windows) {
            window = std::make_unique<shell::GameWindowClass>(false);
        }
    }
    shell::GameWindowClass* Find(Window window) const override { return windows[window].get(); }
    void TogglePanel() override { calls.emplace_back("panel"); }
    void LockPanel() override { calls.emplace_back("lock"); }
    void ToggleJumpMap() override { calls.emplace_back("jump map"); }
    void ToggleMessagePanel() override { calls.emplace_back("messages"); }
    void ToggleOrdersMenuOption() override { calls.emplace_back("orders menu"); }

    std::array<std::unique_ptr<shell::GameWindowClass>, kWindowCount> windows;
    std::vector<std::string> calls;
};

// The battle screen on a window stack of its own, over a battle without a world, with the keyboard and mouse a test
// presses, this machine's network manager alone (single play unless a test changes its role) and the windows above
// recorded.
class InGameScreenTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        input_.Initialize();
        machine_.BeAlone();
        machine_.machine.manager.phase = QN_Net::Event::kBattlePhase;
        machine_.machine.manager.timeLimit = -1;
    }
    void TearDown() override {
        stack_.ShutDown();
        QN_AI::CurrentSelection.Clear();
        TheCameraController.SetFreeMode();
        shell::ScreenState = 0;
        BattleTest::TearDown();
    }

    QN_Net::NetManager& Manager() { return machine_.machine.manager; }
    void Open() {
        stack_.Open(&screen_, 0);
        screen_.StartFadeIn();
        Passes(14);
        ASSERT_FALSE(screen_.IsFading());
    }
    void Pass() {
        stack_.HandleInput(kStep);
        stack_.Update(kStep);
        input_.Keyboard()->ResetStep();
    }
    void Passes(int count) {
        for (int pass = 0; pass < count; ++pass) {
            Pass();
        }
    }
    void Press(std::int32_t key) {
        input_.Keyboard()->Press(key);
        Pass();
        input_.Keyboard()->Release(key);
    }
    // A pass with the game clock at `ms`.
    void At(std::int32_t ms) {
        Manager().gameClock = ms;
        Pass();
    }
    template <class T>
    std::size_t Queued() const {
        return machine_.Queued<T>().size();
    }
    bool OnTop(InGameWindows::Window window) const {
        return shell::GetTopWindowNode() != nullptr && shell::GetTopWindowNode()->window == windows_.Find(window);
    }

    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC};
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> useOptions_{QN_AI::TheOptions, *options_};
    shell::InterfaceControllerClass stack_;
    QN_Util::ScopedInstall<decltype(shell::interfaceController)> useStack_{shell::interfaceController, stack_};
    shell::MouseState mouse_;
    QN_Util::ScopedInstall<decltype(shell::mouseState)> useMouse_{shell::mouseState, mouse_};
    shell::InputClass input_;
    QN_Util::ScopedInstall<decltype(shell::inputClass)> useInput_{shell::inputClass, input_};
    RecordingWindows windows_;
    QN_Util::ScopedInstall<decltype(inGameWindows)> useWindows_{inGameWindows, windows_};
    nettest::RoleMachine machine_;
    QN_Net::ActiveManager active_{machine_.machine.manager};
    InGameScreen screen_;
};

// Four switches in a 20-pixel strip: on, each shows its cell of the toolbar picture, off its own picture; they start
// as the options stand. The screen loads black, waiting for the battle's fade-in, turns the maps for the side this
// machine plays (not the options' stored choice) and opens its children on its first update.
TEST_F(InGameScreenTest, LoadsTheToolbarAndOpensTheChildrenBlack) {
    options_->showJumpMap = false;
    options_->showMessagePanel = true;
    options_->showOrdersMenu = false;
    options_->localSide = 1;
    std::optional<shell::test::PlayedSide> played(std::in_place, 0);
    QN_AI::CurrentSelection = QN_AI::SelectList(NewGroup().group_index);
    stack_.Open(&screen_, 0);
    EXPECT_EQ(shell::ScreenState, 13);
    EXPECT_TRUE(QN_AI::CurrentSelection.IsEmpty());
    EXPECT_EQ(options_->jumpMapRotation, 2);
    EXPECT_FLOAT_EQ(screen_.fadeAlpha, 1.0f);
    const char* off[] = {"Gizmos\\UI_Off.bmp", "Gizmos\\JumpMap_Off.bmp", "Gizmos\\Messaging_Off.bmp",
                         "Gizmos\\Toolbar_Off.bmp"};
    const std::int32_t states[] = {1, 0, 1, 0};
    ASSERT_EQ(screen_.gadgets.size(), 4u);
    for (std::int32_t n = 0; n < 4; ++n) {
        const QN_UI::Switch& button = *screen_.GetSwitch(static_cast<InGameScreen::ToolbarSwitch>(n));
        EXPECT_EQ(button.rect, (QN_Util::BitmapRect{20 * n, 0, 20 * n + 20, 20})) << n;
        EXPECT_EQ(button.hitRect, (QN_Util::BitmapRect{20 * n, 0, 20 * n + 19, 20})) << n;
        EXPECT_EQ(button.stateBitmaps[0]->fileName.ToChars(), std::string(off[n]));
        EXPECT_EQ(button.stateBitmaps[1]->fileName.ToChars(), std::string("InGame\\Toolbar_TAVO.bmp"));
        EXPECT_EQ(button.stateBitmaps[1]->source, (QN_Util::BitmapRect{20 * n, 0, 20 * n + 20, 20})) << n;
        EXPECT_EQ(button.state, states[n]) << n;
    }
    Pass();
    for (auto child : {InGameWindows::kBottomPanel, InGameWindows::kChatPanel, InGameWindows::kMessagePanel,
                       InGameWindows::kBriefing}) {
        EXPECT_TRUE(windows_.Find(child)->visible) << child;
    }
    EXPECT_FALSE(windows_.Find(InGameWindows::kJumpMap)->visible) << "the options hide the jump map";
    stack_.CloseAll();
    options_->localSide = 0;
    played.emplace(1);
    stack_.Open(&screen_, 0);
    EXPECT_EQ(options_->jumpMapRotation, 0);
}

// The game pauses each interval of game clock after the load; with the auto-pause off the schedule still advances.
TEST_F(InGameScreenTest, AutoPausesEveryIntervalOfGameClock) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        options_->autoPause = on;
        options_->autoPauseInterval = 60;
        Manager().queues = {};
        stack_.CloseAll();
        Manager().gameClock = 1000;
        Open();
        for (const std::int32_t due : {61000, 121000, 181000}) {
            const std::size_t before = Queued<QN_Net::EventPauseGame>();
            At(due);
            EXPECT_EQ(Queued<QN_Net::EventPauseGame>(), before) << "not before the time is past";
            At(due + 1);
            EXPECT_EQ(Queued<QN_Net::EventPauseGame>(), before + (on ? 1 : 0)) << due;
            EXPECT_EQ(screen_.previousAutoPause, due);
            EXPECT_EQ(screen_.nextAutoPause, due + 60000);
        }
    }
}

// The time limit ends the battle on the first update at which the game clock reaches it: the panel locks, the end
// events go out once, the data sync only from a network host.
TEST_F(InGameScreenTest, TheTimeLimitEndsTheBattleOnceWithTheEndEvents) {
    enum Role { kAlone, kHost, kClient };
    struct Case {
        Role role;
        std::size_t syncs;
        std::int32_t player;
    };
    for (const Case& c : {Case{kAlone, 0, 0}, Case{kHost, 1, 0}, Case{kClient, 0, 1}}) {
        SCOPED_TRACE(c.role);
        if (c.role == kHost) {
            machine_.BeHost();
        } else if (c.role == kClient) {
            machine_.BeClient();
        } else {
            machine_.BeAlone();
        }
        Manager().queues = {};
        Manager().timeLimit = 900000;
        Manager().gameClock = 0;
        stack_.CloseAll();
        windows_.calls.clear();
        Open();
        At(899999);
        EXPECT_FALSE(screen_.ending);
        At(900000);
        EXPECT_TRUE(screen_.ending);
        EXPECT_EQ(windows_.calls, std::vector<std::string>{"lock"});
        At(900100);
        EXPECT_EQ(Queued<QN_Net::DataSync>(), c.syncs);
        const auto ends = machine_.Queued<QN_Net::EventEndBattle>();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]->phase, QN_Net::Event::kBattlePhase);
        EXPECT_EQ(ends[0]->turn, Manager().nextFrameTurn);
        EXPECT_EQ(ends[0]->player, c.player);
    }
}

// Holding every victory location shows a two-minute countdown that ends the battle; losing a location stops it; it
// neither starts in deployment nor without the option, and then its deadline never falls due.
TEST_F(InGameScreenTest, HoldingEveryLocationForTwoMinutesEndsTheBattle) {
    // The test program's map manager, or one of the test's own.
    std::optional<RVI::CMapManager> own;
    if (RVI::theMapManager == nullptr) {
        own.emplace();
    }
    RVI::CMapManager& maps = *RVI::theMapManager;
    maps.Init();
    options_->announceEndCountdown = true;
    // A location no side holds; without any every side holds them all.
    maps.GetMap()->locationCells = {0};
    Open();
    maps.GetMap()->locationCells.clear();
    At(10000);
    EXPECT_TRUE(screen_.countdownRunning);
    EXPECT_EQ(screen_.captureAllDeadline, 130000);
    maps.GetMap()->locationCells = {0};
    At(20000);
    EXPECT_FALSE(screen_.countdownRunning) << "a location lost";
    maps.GetMap()->locationCells.clear();
    At(30000);
    EXPECT_EQ(screen_.captureAllDeadline, 150000) << "a new countdown";
    At(149999);
    EXPECT_FALSE(screen_.ending);
    At(150000);
    EXPECT_TRUE(screen_.ending);

    for (const bool deployment : {true, false}) {
        stack_.CloseAll();
        // In deployment with the option on, in battle with it off.
        options_->announceEndCountdown = deployment;
        Manager().phase = deployment ? QN_Net::Event::kDeploymentPhase : QN_Net::Event::kBattlePhase;
        Open();
        for (std::int32_t clock = 10000; clock <= 400000; clock += 130000) {
            At(clock);
            EXPECT_FALSE(screen_.countdownRunning) << clock;
            EXPECT_EQ(screen_.captureAllDeadline, clock + 120000);
        }
        EXPECT_FALSE(screen_.ending);
    }
}

// In network play the choice both machines took with the scenario data decides whether holding every location ends
// the battle, not this machine's own option, whichever way the two differ; a machine left alone reads its option.
TEST_F(InGameScreenTest, InNetworkPlayTheScenarioDataDecidesTheCaptureAllEnd) {
    std::optional<RVI::CMapManager> own;
    if (RVI::theMapManager == nullptr) {
        own.emplace();
    }
    RVI::CMapManager& maps = *RVI::theMapManager;
    maps.Init();
    struct Case {
        bool networked;
        bool shared;
        bool ends;
    };
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.networked << " " << c.shared);
        if (c.networked) {
            machine_.BeHost();
        } else {
            machine_.BeAlone();
        }
        options_->announceEndCountdown = c.shared;
        QN_Net::ApplyScenarioSettings(QN_Net::PackScenarioSettings(*options_), *options_, &Manager());
        options_->announceEndCountdown = !c.shared;
        Manager().timeLimit = -1;
        stack_.CloseAll();
        maps.GetMap()->locationCells = {0};
        Open();
        maps.GetMap()->locationCells.clear();
        At(10000);
        EXPECT_EQ(screen_.countdownRunning, c.ends);
        At(130000);
        EXPECT_EQ(screen_.ending, c.ends);
    }
}

// Esc opens the surrender pop-up and drops the delay: the surrender then reaches the debriefing at the update after
// the request. Without it the debriefing waits a second.
TEST_F(InGameScreenTest, EscapeThenSurrenderSkipsTheDebriefingDelay) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        stack_.CloseAll();
        Open();
        Manager().started = true;
        if (escape) {
            Press(shell::KeyEscape);
            EXPECT_TRUE(OnTop(InGameWindows::kSurrenderPopUp));
            stack_.Close(windows_.Find(InGameWindows::kSurrenderPopUp));
        }
        screen_.OnSurrender();
        Pass();
        EXPECT_TRUE(screen_.endEventsSent);
        screen_.RequestDebriefing();
        int passes = 0;
        while (!OnTop(InGameWindows::kDebriefing) && passes < 100) {
            Pass();
            ++passes;
        }
        EXPECT_EQ(passes, escape ? 1 : 29);
        EXPECT_FALSE(Manager().started);
        EXPECT_EQ(machine_.machine.battle.stops, escape ? 1 : 2);
    }
}

// A client's debriefing is asked for by the host's data sync, which may execute a frame before the one that settles
// the battle: the screen, whose close takes the battle down, stays until that frame has run.
TEST_F(InGameScreenTest, TheDebriefingWaitsForTheFrameThatSettlesTheBattle) {
    ASSERT_NE(RVI::thePlayerManager, nullptr);
    RVI::CPlayerManager& players = *RVI::thePlayerManager;
    Open();
    Manager().started = true;
    screen_.OnSurrender();
    Pass();
    // As on a client: the end events sent, the debriefing asked for, the settling frame still to come.
    players.Init();
    screen_.RequestDebriefing();
    Passes(60);
    EXPECT_FALSE(OnTop(InGameWindows::kDebriefing));
    players.EndBattle();
    Passes(30);
    EXPECT_TRUE(OnTop(InGameWindows::kDebriefing));
}

// A client cancel closes everything and opens the multiplayer choice at the next update.
TEST_F(InGameScreenTest, AClientCancelLeavesForTheMultiplayerChoice) {
    Open();
    screen_.OnClientCanceled();
    Pass();
    EXPECT_TRUE(OnTop(InGameWindows::kMultiplayerChoice));
    EXPECT_FALSE(screen_.loaded);
}

// The window keys act while the battle runs and stop once it ends; each flips its toolbar switch.
TEST_F(InGameScreenTest, WindowKeysToggleTheirWindowsUntilTheBattleEnds) {
    Open();
    for (const std::int32_t key : {shell::KeyI, shell::KeyU, shell::KeyJ, shell::KeyO}) {
        Press(key);
    }
    EXPECT_EQ(windows_.calls, (std::vector<std::string>{"messages", "panel", "jump map", "orders menu"}));
    for (std::int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(screen_.GetSwitch(static_cast<InGameScreen::ToolbarSwitch>(n))->state, 0) << n;
    }
    Press(shell::KeyP);
    EXPECT_EQ(Queued<QN_Net::EventPauseGame>(), 1u);
    screen_.OnSurrender();
    EXPECT_EQ(windows_.calls.back(), "lock");
    windows_.calls.clear();
    for (const std::int32_t key : {shell::KeyI, shell::KeyU, shell::KeyJ, shell::KeyO, shell::KeyP}) {
        Press(key);
    }
    EXPECT_TRUE(windows_.calls.empty());
    EXPECT_EQ(Queued<QN_Net::EventPauseGame>(), 1u);
    screen_.ending = false;
    shell::ConsoleShown = true;
    Press(shell::KeyI);
    shell::ConsoleShown = false;
    EXPECT_TRUE(windows_.calls.empty()) << "the console takes the keys";
}

// [ and \ walk the local side's groups in action both ways round the table; the camera follows the primary group.
// A group of vehicles alone offers no soldier: the selection stays.
TEST_F(InGameScreenTest, TheCycleKeysWalkTheLocalGroups) {
    battle::full_group& first = NewGroup(0);
    NewTeam(first, 2, battletest::kRifleman);
    battle::full_group& enemy = NewGroup(1);
    NewTeam(enemy, 2, battletest::kRifleman);
    battle::full_group& lost = NewGroup(0);
    NewTeam(lost, 2, battletest::kRifleman);
    lost.group_state = battle::full_group::kDestroyed;
    battle::full_group& vehicles = NewGroup(0);
    NewTeam(vehicles, 1, battletest::kRifleman);
    vehicles.first_soldier->kind = 2;
    battle::full_group& last = NewGroup(0);
    NewTeam(last, 3, battletest::kRifleman);
    Open();
    const auto primary = [] { return QN_AI::CurrentSelection.GetPrimaryGroup(); };

    Press(shell::KeyLeftBracket);
    EXPECT_EQ(primary(), first.group_index);
    EXPECT_EQ(QN_AI::CurrentSelection.GetSelectedSoldierIndex(), first.first_soldier->identity.soldier_index);
    EXPECT_EQ(TheCameraController.GetMode(), CameraControlState::kThirdPerson);
    EXPECT_EQ(TheCameraController.GetFollowedGroupIndex(), first.group_index);
    Press(shell::KeyLeftBracket);
    EXPECT_EQ(primary(), first.group_index) << "the vehicles' group keeps the selection";
    Press(shell::KeyBackslash);
    EXPECT_EQ(primary(), last.group_index) << "down from the first wraps to the last";

    // ] walks the selected group's men on foot in play, first person.
    last.first_soldier->next_in_group->life_state = battle::kDead;
    Press(shell::KeyRightBracket);
    const battle::soldier* third = last.first_soldier->next_in_group->next_in_group;
    EXPECT_EQ(QN_AI::CurrentSelection.GetSelectedSoldierIndex(), third->identity.soldier_index);
    EXPECT_EQ(TheCameraController.GetMode(), CameraControlState::kFirstPerson);
    Press(shell::KeyH);
    EXPECT_EQ(TheCameraController.GetMode(), CameraControlState::kFree) << "H again leaves the soldier";
    Press(shell::KeyY);
    EXPECT_EQ(TheCameraController.GetMode(), CameraControlState::kThirdPerson);
    Press(shell::KeyY);
    EXPECT_EQ(TheCameraController.GetMode(), CameraControlState::kFree);

    // Played on the Axis while the options still hold the Allies, the keys walk side 1's groups.
    options_->localSide = 0;
    const shell::test::PlayedSide axis(1);
    Press(shell::KeyLeftBracket);
    EXPECT_EQ(primary(), enemy.group_index) << "the Axis player's own group";
    Press(shell::KeyLeftBracket);
    EXPECT_EQ(primary(), enemy.group_index) << "his only group";
}

// Z over a march leg turns it into an assault leg; a key whose order the group cannot carry out gives way to the next
// key pressed; the deploy key works only in deployment; once the battle ends no order key acts.
TEST_F(InGameScreenTest, OrderHotkeysPickTheTypeOfTheLegBeingPlaced) {
    using Placement = OrderPlacementClass;
    Placement placement;
    QN_Util::ScopedInstall<decltype(orderPlacement)> usePlacement{orderPlacement, placement};
    shell::InputControllerClass controller{&input_};
    QN_Util::ScopedInstall<decltype(shell::inputController)> useController{shell::inputController, controller};
    battle::full_group& group = NewGroup(0);
    NewTeam(group, 2, battletest::kRifleman);
    Open();
    BottomPanel().SelectSoldier(group.first_soldier->identity.soldier_index);
    controller.selectedUnit = battle::shell_handle(group.first_soldier);

    Press(shell::KeyX);
    EXPECT_EQ(placement.GetOrderType(), Placement::kMarch);
    const std::int32_t legs = placement.GetMarkerCount();
    Press(shell::KeyZ);
    EXPECT_EQ(placement.GetOrderType(), Placement::kAssault);
    EXPECT_EQ(placement.GetMarkerCount(), legs) << "the leg is replaced, not added";

    placement.ClearMarkers();
    group.can_move = 0;
    input_.Keyboard()->Press(shell::KeyZ);
    Press(shell::KeyV);
    EXPECT_EQ(placement.GetOrderType(), Placement::kDefend) << "a group that cannot move defends";

    placement.ClearMarkers();
    Press(shell::KeyPeriod);
    EXPECT_FALSE(placement.IsActive()) << "outside deployment";
    Manager().phase = QN_Net::Event::kDeploymentPhase;
    Pass();
    Press(shell::KeyPeriod);
    EXPECT_EQ(placement.GetOrderType(), Placement::kDeploy);

    placement.ClearMarkers();
    screen_.OnSurrender();
    for (const std::int32_t key : {shell::KeyV, shell::KeyPeriod}) {
        Press(key);
    }
    EXPECT_FALSE(placement.IsActive()) << "no orders for a battle that has ended";
}

} // namespace
} // namespace battleviewtest
