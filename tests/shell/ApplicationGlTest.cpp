/*
 * Runs the application's start-up, message loop and shutdown against recording services, and
 * checks what it asks of them and in which order. The fixture installs one recorder for each of
 * the environment, battle, screen and combat services, and they write to one shared trace, so
 * calls to different services can be ordered against each other. Some tests go through WinMain,
 * where a message source ends the loop by closing the window; the others pair InitApplication with
 * ShutdownApplication, also after a failed start. The console and camera tests look past the trace
 * at frame pixels and the camera's matrix.
 */
#include "engine/world/plugin/WorldTies.h"
#include "platform/ddraw/AdapterProfile.h"
#include "shell/Application.h"
#include "shell/MainCamera.h"
#include "shell/Step.h"
#include "shell/base/Neighbours.h"
#include "shell/base/PlatformOperations.h"
#include "shell/base/SharedState.h"
#include "shell/console/Console.h"
#include "shell/console/ConsoleGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace shell {
namespace {

using platform::window::Message;
using platform::window::WindowMessage;

std::vector<std::string> trace;

// The subsystems above the shell, recording what the shell asks of them.
class RecordingEnvironment : public EnvironmentServices {
public:
    // The call is recorded before its result is known, so "environment start" in the trace means
    // that it was asked for, not that it succeeded.
    bool InitEnvironmentSystem(engine::Camera* camera, engine::EngineWorld*) override {
        trace.push_back("environment start");
        return camera != nullptr && starts;
    }
    void ShutdownEnvironmentSystem() override { trace.push_back("environment stop"); }
    void LoadEnvironment(const std::string& path) override { trace.push_back("load " + path); }
    void ResetEnvironment() override { trace.push_back("reset environment"); }
    // Set to false before start-up to make it fail at the environment, after the input has been
    // made.
    bool starts = true;
};

class RecordingBattle : public BattleServices {
public:
    void InitGameTables() override { trace.push_back("game tables"); }
    void FreeGameTables() override { trace.push_back("free game tables"); }
    // Does the battle's share of the shutdown: it clears BattleCreated, and unloads the world only
    // when one is loaded. The shutdown test reads both flags afterwards.
    void FreeBattle() override {
        trace.push_back("free battle");
        BattleCreated = false;
        if (BattleWorldLoaded) {
            UnloadWorld();
        }
    }
};

class RecordingScreens : public ScreenServices {
public:
    void CreateInput() override { trace.push_back("input"); }
    void CreateWindowStack() override { trace.push_back("stack objects"); }
    void StartUp() override { trace.push_back("window stack"); }
    void ShutDown() override { trace.push_back("close windows"); }
    void DeleteCursor() override { trace.push_back("delete cursor"); }
    void DeleteInput() override { trace.push_back("delete input"); }
    void DeleteWindowStack() override { trace.push_back("delete stack objects"); }
    void SetAutoHost(const std::string& name, const std::string& address) override {
        trace.push_back("host " + name + " " + address);
    }
};

class RecordingCombat : public CombatServices {
public:
    void FreeShots() override { trace.push_back("free shots"); }
};

// Closes the window after a few passes of the loop.
class ClosingMessages : public MessageSource {
public:
    // The count goes up on every call, so calls one to five find it at 0 to 4 and return nothing,
    // and the sixth finds 5 and delivers the close. Later calls find a higher count and return
    // nothing, so the close comes only once.
    bool Peek(WindowMessage& message) override {
        if (passes++ != kPassesBeforeClose) {
            return false;
        }
        message = {Message::SysCommand, platform::window::kSysCommandClose, 0};
        return true;
    }
    void Wait() override {}
    void Idle() override {}
    static constexpr int kPassesBeforeClose = 5;
    int passes = 0;
};

class ApplicationTest : public testing::Test {
protected:
    ApplicationTest()
        : useEnvironment_(environmentServices, environment_), useBattle_(battleServices, battle_),
          useScreens_(screenServices, screens_), useCombat_(combatServices, combat_) {
        // The trace is global and outlives each test; entries left by an earlier test would
        // otherwise satisfy or spoil the checks.
        trace.clear();
    }

    static bool Traced(const std::string& entry) { return std::find(trace.begin(), trace.end(), entry) != trace.end(); }
    // Index of the entry's first appearance. An entry that was never recorded gives the trace's
    // size, which is above every real index.
    static std::ptrdiff_t Position(const std::string& entry) {
        return std::find(trace.begin(), trace.end(), entry) - trace.begin();
    }

    // The recorders are declared before the installs that refer to them, so they are destroyed
    // after them and no service points at a dead recorder.
    RecordingEnvironment environment_;
    RecordingBattle battle_;
    RecordingScreens screens_;
    RecordingCombat combat_;
    QN_Util::ScopedInstall<decltype(environmentServices)> useEnvironment_;
    QN_Util::ScopedInstall<decltype(battleServices)> useBattle_;
    QN_Util::ScopedInstall<decltype(screenServices)> useScreens_;
    QN_Util::ScopedInstall<decltype(combatServices)> useCombat_;
    ClosingMessages messages_;
};

TEST_F(ApplicationTest, StartsRunsAndShutsDownFreeingTheBattleAndWindowsBeforeTheTables) {
    ASSERT_EQ(WinMain({"host", "-Anna"}, messages_), 0);
    EXPECT_EQ(ScreenAfterIntro, AfterIntro::HostLobby);
    EXPECT_TRUE(Traced("host Anna 127.0.0.1"));
    // Each pair fixes only which of the two comes first; other entries may stand between them.
    for (const auto& [before, after] :
         {std::pair{"input", "environment start"}, std::pair{"environment start", "stack objects"},
          std::pair{"stack objects", "game tables"}, std::pair{"game tables", "window stack"},
          std::pair{"close windows", "delete cursor"}, std::pair{"delete cursor", "delete input"},
          std::pair{"delete input", "free game tables"}, std::pair{"environment stop", "delete stack objects"}}) {
        EXPECT_LT(Position(before), Position(after)) << before << " before " << after;
    }
    // A count above 5 shows that the loop ran until the sixth Peek, the one that delivers the
    // close.
    EXPECT_GT(messages_.passes, ClosingMessages::kPassesBeforeClose);
    EXPECT_FALSE(Traced("free battle")); // no battle was created
    EXPECT_EQ(MainWorld, nullptr);
    EXPECT_FALSE(TheCamera().IsCreated());
}

TEST_F(ApplicationTest, ShutDownWithABattleFreesItAndUnloadsItsWorldFirst) {
    ASSERT_EQ(InitApplication({}), 1);
    ASSERT_NE(MainWorld, nullptr);
    EXPECT_EQ(engine::CameraGetWorld(TheCamera().GetEngineCamera()), MainWorld);
    char* path = PathnameCreate("models/world/bocage.wld");
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(path, "models\\world\\bocage.wld");
    PathnameDestroy(path);
    LoadWorld("models\\world\\bocage.wld");
    EXPECT_TRUE(BattleWorldLoaded);
    // The stored path has lost its ".wld" extension.
    EXPECT_EQ(WorldPath, "models\\world\\bocage");
    // Set by hand, as no battle is really made here; the run without it records no "free battle".
    BattleCreated = true;
    ShutdownApplication();
    EXPECT_FALSE(BattleCreated);
    EXPECT_FALSE(BattleWorldLoaded);
    const std::vector<std::string> expected = {"free battle",      "free shots",       "reset environment",
                                               "close windows",    "delete cursor",    "delete input",
                                               "free game tables", "environment stop", "delete stack objects"};
    // Start-up has already filled the front of the trace, so only its last nine entries are
    // compared. They must match exactly, with nothing extra between them.
    std::vector<std::string> tail(trace.end() - static_cast<std::ptrdiff_t>(expected.size()), trace.end());
    EXPECT_EQ(tail, expected);
}

class ProbingView : public BattleViewServices {
public:
    bool OrderPlacementExists() const override { return true; }
};

// The frame's pixel as 0xRRGGBB, its channels rounded to multiples of 16 (the frame's format may be coarser).
std::uint32_t FramePixel(std::int32_t x, std::int32_t y) {
    engine::Rgba colour{};
    EXPECT_NE(engine::RasterReadPixel(&colour, TheCamera().GetEngineCamera()->frameBuffer, x, y), nullptr);
    const auto level = [](std::uint8_t channel) {
        // Rounds to the nearest multiple of 16: 91 gives 99 / 16 = 6, so 96. From 248 up the
        // result would be 256, which would spill into the next channel, so one is taken off to
        // give 255.
        return static_cast<std::uint32_t>((channel + 8) / 16 * 16 - (channel + 8 >= 256 ? 1 : 0));
    };
    return level(colour.red) << 16 | level(colour.green) << 8 | level(colour.blue);
}

// The console (white on clear) and the frame-rate line (black on white, centred on the top row) over the frame.
TEST_F(ApplicationTest, TheConsoleAndTheFrameRateLineDrawOverTheFrame) {
    ASSERT_EQ(InitApplication({}), 1);
    ASSERT_NE(FrameRateCharset, nullptr);
    ASSERT_NE(TheConsole, nullptr);
    EXPECT_EQ(ConsoleRowText(*TheConsole, kConsoleRows - 2), "Engine V16.01 started.");
    ProbingView view;
    QN_Util::ScopedInstall useView(battleViewServices, view);
    ShowFrameRate = 1;
    BattleClockMs = 5000;
    BattleSeconds = 5;
    ConsoleShown = true;
    Render();
    const std::string line = ShowFPS();
    ASSERT_FALSE(line.empty());
    // Characters are 8 pixels wide, so ten of them on a 1024-pixel row start at (1024 - 80) / 2 =
    // 472.
    const auto left = static_cast<std::int32_t>((AppRecord.width - 8 * static_cast<std::int32_t>(line.size())) / 2);
    // "F": the bar of its top row, and the paper beside it; the console's "E" in the same way.
    constexpr std::uint32_t kBlack = 0x000000;
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    constexpr std::uint32_t kSky = 0x4060A0;
    EXPECT_EQ(FramePixel(left + 2, 1), kBlack);
    // Column 7 is the last of the 8-pixel cell, to the right of the letter's bar.
    EXPECT_EQ(FramePixel(left + 7, 1), kWhite);
    EXPECT_EQ(FramePixel(left - 1, 1), kSky) << "beside the line";
    const std::int32_t consoleTop = (kConsoleRows - 2) * kConsoleCellHeight;
    EXPECT_EQ(FramePixel(2, consoleTop + 1), kWhite);
    EXPECT_EQ(FramePixel(7, consoleTop + 1), kSky) << "the console's paper is clear";
    // These are globals, so they are put back for the tests that follow.
    ShowFrameRate = 0;
    BattleClockMs = 0;
    BattleSeconds = 0;
    ConsoleShown = false;
    ShutdownApplication();
    EXPECT_EQ(TheConsole, nullptr);
    EXPECT_EQ(FrameRateCharset, nullptr);
}

TEST_F(ApplicationTest, AFailedStartUpDeletesOnlyWhatItMade) {
    environment_.starts = false;
    EXPECT_EQ(InitApplication({}), 0);
    // Shutdown is called even though start-up failed, and must cope with the parts that were never
    // made.
    ShutdownApplication();
    EXPECT_TRUE(Traced("delete input"));
    for (const char* entry :
         {"stack objects", "window stack", "close windows", "delete cursor", "delete stack objects"}) {
        EXPECT_FALSE(Traced(entry)) << entry;
    }
}

TEST_F(ApplicationTest, LeavingTheApplicationTurnsTheCameraAwayAndComingBackPutsItWhereItWas) {
    ASSERT_EQ(InitApplication({}), 1);
    SkipNextAppActivation = true;
    // A place away from the origin, so that both the move to the origin and the return can be told
    // apart from no change.
    engine::Matrix placed = engine::kMatrixIdentity;
    placed.position = {100.0f, 20.0f, 300.0f};
    TheCamera().SetMatrix(placed);
    // The first activation arrives while the window is shown, and changes nothing.
    MainWindowProc({Message::ActivateApp, 1, 0});
    EXPECT_FALSE(SkipNextAppActivation);
    EXPECT_EQ(TheCamera().GetPosition().x, 100.0f);

    MainWindowProc({Message::ActivateApp, 0, 0});
    const engine::Matrix away = TheCamera().GetMatrix();
    // Right and at are both the reverse of the identity placed above, as after a half turn, and
    // the position is back at the origin.
    EXPECT_EQ(away.right.x, -1.0f);
    EXPECT_EQ(away.at.z, -1.0f);
    EXPECT_EQ(away.position.x, 0.0f);
    EXPECT_EQ(TheCamera().GetEngineCamera()->farPlane, kFarClipPlane);
    EXPECT_EQ(TheCamera().GetEngineCamera()->nearPlane, kNearClipPlane);

    MainWindowProc({Message::ActivateApp, 1, 0});
    const engine::Vector3 back = TheCamera().GetPosition();
    EXPECT_EQ(back.x, 100.0f);
    EXPECT_EQ(back.y, 20.0f);
    EXPECT_EQ(back.z, 300.0f);
    ShutdownApplication();
}

TEST_F(ApplicationTest, WithoutAnExclusive1024x768ModeStartUpFailsWithBothBoxes) {
    platform::ddraw::AdapterProfile profile;
    // The list holds smaller modes and a larger one, so 1280x960 is shown not to stand in for
    // 1024x768.
    profile.exclusiveModes = {{640, 480, 32}, {800, 600, 32}, {1280, 960, 32}};
    platform::ddraw::ScopedAdapterProfile noMode(profile);
    testing::internal::CaptureStderr();
    // WinMain returns 0 after a normal run too, so the failure is told by the boxes, the quit
    // request and the untouched message source.
    EXPECT_EQ(WinMain({}, messages_), 0);
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_NE(boxes.find("[TAVO Application Error] Could not Initialize the 3D Environment."), std::string::npos)
        << boxes;
    EXPECT_NE(boxes.find("[TAVO Application Error] Error in initialization!"), std::string::npos) << boxes;
    EXPECT_EQ(AppRecord.quitRequested, 1);
    EXPECT_EQ(messages_.passes, 0);
    EXPECT_FALSE(Traced("environment start"));
}

TEST_F(ApplicationTest, AnEnvironmentThatCannotStartGivesOnlyTheLastBox) {
    environment_.starts = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain({}, messages_), 0);
    const std::string boxes = testing::internal::GetCapturedStderr();
    // The 3D start-up succeeded this time, so its own box must be missing and only the general one
    // appears.
    EXPECT_EQ(boxes.find("Could not Initialize"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("[TAVO Application Error] Error in initialization!"), std::string::npos) << boxes;
    EXPECT_FALSE(Traced("game tables"));
    EXPECT_EQ(messages_.passes, 0);
}

} // namespace
} // namespace shell
