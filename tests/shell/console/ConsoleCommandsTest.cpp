#include "shell/console/ConsoleCommands.h"
#include "gamedata/AIOptionsC.h"
#include "shell/audio/SoundSystem.h"
#include "shell/base/GamePhases.h"
#include "shell/base/SharedState.h"
#include "shell/console/Console.h"
#include "shell/console/ConsoleInterpreter.h"
#include "shell/console/ConsoleServices.h"
#include "tests/shell/console/ConsoleTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "util/NetLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

using testing::TextRows;
using Lines = std::vector<std::string>;

class RecordingLog : public QN_Util::DebugLogSink {
public:
    void DebugLogLine(const QN_Util::String& line) override { lines.push_back(line.ToChars()); }
    Lines lines;
};

// Records what the commands ask for and keeps a simple connected flag. Hosting always fails here,
// and a replay runs only in kBattlePhase, so a test can see which phases were tried before that
// one.
class FakeNet : public ConsoleNetServices {
public:
    bool LoadReplay(const std::string& name) override {
        files.push_back(name);
        return true;
    }
    bool RunReplay(std::int32_t phase) override {
        phases.push_back(phase);
        return phase == kBattlePhase;
    }
    void ResetTurnCounter() override { ++resets; }
    bool StartTransport() override { return connected = true; }
    bool TransportConnected() const override { return connected; }
    bool HostSession() override { return false; }
    void Disconnect() override { connected = false; }

    Lines files;
    std::vector<std::int32_t> phases;
    int resets = 0;
    bool connected = false;
};

// Keeps the world's switches as the environment would.
class FakeWorld : public ConsoleWorldServices {
public:
    bool SkirtIsEnabled() const override { return skirt; }
    void EnableSkirt() override { skirt = true; }
    void DisableSkirt() override { skirt = false; }
    bool GlobeDrawn() const override { return globe; }
    void SetGlobeDrawn(bool drawn) override { globe = drawn; }
    float GlobeScale() const override { return scale; }
    void SetGlobeScale(float value) override { scale = value; }

    bool skirt = false;
    bool globe = false;
    float scale = 1.0f;
};

class FakeBattle : public ConsoleBattleServices {
public:
    bool SaveCustomBattle(const std::string& name) override {
        saved.push_back(name);
        return true;
    }
    Lines saved;
};

// The game's console started on the headless engine; each test runs lines and reads what they printed.
class ConsoleCommandsTest : public testing::HeadlessEngine {
protected:
    // The commands change globals that outlive a test, so each gets its starting value here. 3600
    // is the square of the 60 metres that gclip reports.
    void SetUp() override {
        HeadlessEngine::SetUp();
        ASSERT_TRUE(StartConsole(nullptr));
        // Removes the engine's start message, which would otherwise turn up in the first Run.
        ConsoleClear(TheConsole);
        TheConsole->row = kConsoleRows - 1;
        ScreenState = 0;
        ShowFrameRate = 0;
        SpottingEveryStep = 0;
        FRAME_NUMBER = 100;
        FRAME_DIVIDE = 2;
        ShowPaths = false;
        PathDisplayMode = PathDisplaySoldier;
        GrassClipDistanceSquared = 3600.0f;
    }
    // StopConsole also succeeds when no console is left, so a test may stop it itself.
    void TearDown() override {
        StopConsole();
        ScreenState = 0;
        HeadlessEngine::TearDown();
    }

    // The lines printed since the last call.
    Lines Run(const std::string& line) {
        ExecuteConsoleLine(line.c_str());
        Lines printed = TextRows(*TheConsole);
        // Clearing is what limits each result to its own line. It moves the cursor to the top, so
        // the cursor is set back to the last row, where the console normally prints.
        ConsoleClear(TheConsole);
        TheConsole->row = kConsoleRows - 1;
        return printed;
    }

    FakeWorld world_;
    FakeNet net_;
    FakeBattle battle_;
};

TEST_F(ConsoleCommandsTest, StartingPrintsTheEngineVersionAndStoppingEmptiesTheConsole) {
    // SetUp has already wiped the start message, so the console is stopped and started again to
    // see it.
    StopConsole();
    ASSERT_TRUE(StartConsole(nullptr));
    EXPECT_EQ(TextRows(*TheConsole), Lines{"Engine V16.01 started."});
    EXPECT_EQ(TheConsole->row, 15);
    ASSERT_NE(TheConsole->completionNames, nullptr);
    EXPECT_STREQ(TheConsole->completionNames[0], "help");
    EXPECT_STREQ(TheConsole->completionNames[20], "wts");
    EXPECT_STREQ(TheConsole->completionNames[21], "statehash");
    // The 22 command names fill 0 to 21, and a null pointer ends the list for completion.
    EXPECT_EQ(TheConsole->completionNames[22], nullptr);
    EXPECT_TRUE(StopConsole());
    EXPECT_EQ(TheConsole, nullptr);
    EXPECT_TRUE(StopConsole());
    ConsolePrint("nothing to print into %d", 1); // without a console: nothing happens
    ASSERT_TRUE(StartConsole(nullptr));
}

TEST_F(ConsoleCommandsTest, TheInterpreterFindsExactWordsAndSplitsTheArgumentAtOneSpace) {
    EXPECT_EQ(Run("FPS"), Lines{"Unknown: <FPS>"});
    EXPECT_EQ(Run(""), Lines{});
    EXPECT_EQ(Run("    "), Lines{});
    // Leading spaces are skipped and a word alone reports the state. With two spaces the split
    // falls at the first, the argument keeps the second, and since it is not exactly "on" the
    // switch goes off.
    EXPECT_EQ(Run("fps "), Lines{"fps: off"}) << "a trailing space gives no argument";
    EXPECT_EQ(Run("   fps on"), Lines{});
    EXPECT_EQ(ShowFrameRate, 1);
    EXPECT_EQ(Run("fps  on"), Lines{}) << "the argument is \" on\", which is not \"on\"";
    EXPECT_EQ(ShowFrameRate, 0);
    std::string tabbed = "fps\ton";
    // SplitCommandLine takes a pointer to writable characters, so it is given the test's own
    // string and not a literal.
    const CommandLineParts parts = SplitCommandLine(tabbed.data());
    EXPECT_STREQ(parts.word, "fps\ton") << "only the space separates";
    EXPECT_EQ(parts.argument, nullptr);
}

TEST_F(ConsoleCommandsTest, HelpListsTheNamesFourToALine) {
    const Lines expected = {
        "help            fps             gring           save_scen",
        "loadreplay      savereplay      runreplay       soundtest",
        "opentcpip       closeconnection createsession   skirt",
        "checkdemo       lostest         gactive         gsize",
        "fc              dv              dsp             gclip",
        "wts             statehash",
    };
    // The argument is ignored. The 22 names, each padded to 16 columns, make five rows of four and
    // one of two.
    const Lines printed = Run("help whatever");
    ASSERT_EQ(printed.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Only the start of each row is compared, as padding may follow the last name. The size
        // was asserted first, so the index stays within both lists.
        EXPECT_EQ(printed[i].substr(0, expected[i].size()), expected[i]) << i;
    }
}

TEST_F(ConsoleCommandsTest, SwitchesReportThemselvesAndTakeOnlyOnAsOn) {
    QN_Util::ScopedInstall useWorld(consoleWorldServices, static_cast<ConsoleWorldServices&>(world_));
    struct Case {
        std::string line;
        Lines printed;
    };
    // The rows run in order on the same state. Any argument other than "on" switches off, "On" and
    // "no" included, and setting a switch prints nothing; only asking for it does.
    const std::vector<Case> cases = {
        {"fps", {"fps: off"}},
        {"fps on", {}},
        {"fps", {"fps: on"}},
        {"fps On", {}},
        {"fps", {"fps: off"}},
        {"fps on", {}},
        {"fps no", {}},
        {"fps", {"fps: off"}},
        {"lostest on", {}},
        {"lostest", {"Line of sight testing is fps: on"}},
        {"gactive", {"WeatherGlobe: off"}},
        {"gactive on", {}},
        {"gactive", {"WeatherGlobe: on"}},
        {"dsp on", {}},
        {"dsp", {"ShowPaht  on"}},
        {"skirt", {"fps: off"}},
        {"skirt on", {}},
        {"skirt", {"fps: on"}},
        {"skirt off", {}},
        {"skirt", {"fps: off"}},
        {"gring", {"GroupRing: OFF"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.printed) << c.line;
    }
    EXPECT_EQ(SpottingEveryStep, 1);
    EXPECT_TRUE(ShowPaths);
}

TEST_F(ConsoleCommandsTest, WithoutAnEnvironmentTheWorldsSwitchesStayOff) {
    // With no world installed, setting is accepted silently and has no effect. For gsize the reply
    // repeats the number typed, 2.5, while asking afterwards gives 0, so the reply alone does not
    // show that a value was stored.
    const std::vector<std::pair<std::string, Lines>> lines = {
        {"skirt on", {}},
        {"skirt", {"fps: off"}},
        {"gactive on", {}},
        {"gactive", {"WeatherGlobe: off"}},
        {"gsize 2.5", {"Globe Scale = 2.500000 "}},
        {"gsize", {"Globe Scale = 0.000000 "}},
    };
    for (const auto& [line, printed] : lines) {
        EXPECT_EQ(Run(line), printed) << line;
    }
}

TEST_F(ConsoleCommandsTest, TheGroupRingIsTheOptionsRecords) {
    // The record is held by a RefPtr declared before the install, so it is still alive when the
    // slot is given back.
    QN_Util::RefPtr<QN_AI::AIOptionsC> options = new QN_AI::AIOptionsC();
    QN_Util::ScopedInstall install(QN_AI::TheOptions, *options);
    options->showGroupRing = false;
    EXPECT_EQ(Run("gring on"), Lines{});
    EXPECT_TRUE(options->showGroupRing);
    EXPECT_EQ(Run("gring"), Lines{"GroupRing: On"});
}

TEST_F(ConsoleCommandsTest, NumbersOutsideTheirRangesGiveTheOddValuesAndMessages) {
    QN_Util::ScopedInstall useWorld(consoleWorldServices, static_cast<ConsoleWorldServices&>(world_));
    struct Case {
        std::string line;
        Lines printed;
    };
    // Refused values do not all leave the old one in place: after "fc 0" the frame number is 11
    // and after "dv 13" the divider is 1, while gsize, gclip and wts keep what they had. "gsize
    // big" is no number and yields 0.5 without a message. Each row sees what the rows before it
    // left behind.
    const std::vector<Case> cases = {
        {"fc", {"FRAME_NUMBER = 100 "}},
        {"fc 40", {}},
        {"fc", {"FRAME_NUMBER = 40 "}},
        {"fc 0", {"Number has to be between 1 and 100 "}},
        {"fc", {"FRAME_NUMBER = 11 "}},
        {"fc lots", {"Number has to be between 1 and 100 "}},
        {"dv", {"FRAME_DIVIDE = 2 "}},
        {"dv 13", {"Number has to be between 1 and 12 "}},
        {"dv", {"FRAME_DIVIDE = 1 "}},
        {"dv 12", {}},
        {"gsize 2.5", {"Globe Scale = 2.500000 "}},
        {"gsize 51", {"Value entered not in 0.01 to 50.00 range"}},
        {"gsize", {"Globe Scale = 2.500000 "}},
        {"gsize big", {"Globe Scale = 0.500000 "}},
        {"gclip", {"Grass being cliped at 60.000000  meters"}},
        {"gclip far", {"Value entered not in 20.00 to 150.00 range"}},
        {"gclip 20", {}},
        {"gclip", {"Grass being cliped at 20.000000  meters"}},
        {"gclip 150.5", {"Value entered not in 20.00 to 150.00 range"}},
        {"wts", {"Selected unit path will be showen "}},
        {"wts 1", {"Selected group paths will be showen "}},
        {"wts", {"Selected group paths will be showen "}},
        {"wts 3", {"Value entered has to be a 0 , 1 , 2", "Selected group paths will be showen "}},
        {"wts two", {"Value entered has to be a 0 , 1 , 2", "Selected group paths will be showen "}},
        {"wts 2", {"Every path will be showen "}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.line), c.printed) << c.line;
    }
    EXPECT_EQ(FRAME_DIVIDE, 12);
    // The distance is stored squared: the last accepted "gclip 20" gives 20 * 20 = 400, and the
    // refused 150.5 has not touched it.
    EXPECT_FLOAT_EQ(GrassClipDistanceSquared, 400.0f);
    EXPECT_EQ(PathDisplayMode, PathDisplayAll);
}

TEST_F(ConsoleCommandsTest, BattleOnlyCommandsDoNothingOnOtherScreens) {
    QN_Util::ScopedInstall useNet(consoleNetServices, net_);
    // Declared before its install, so the slot is released while the sound system still exists.
    SoundSystem sounds;
    QN_Util::ScopedInstall useSound(TheSoundSystem, sounds);
    // Off the battle screen even a wrong argument goes unanswered: "soundtest 2" prints nothing
    // here but gets the range message once the screen is set below.
    for (const char* line : {"soundtest 1", "soundtest 2", "loadreplay a", "savereplay a", "runreplay"}) {
        EXPECT_EQ(Run(line), Lines{}) << line;
    }
    EXPECT_TRUE(net_.files.empty());
    ScreenState = kBattleScreen;
    EXPECT_EQ(Run("soundtest 2"), Lines{"arg needs to be 0 to 1"});
    EXPECT_EQ(Run("soundtest"), Lines{"arg needs to be 0 to 1"});
    EXPECT_EQ(Run("soundtest 0"), Lines{});
    EXPECT_EQ(Run("soundtest 1"), Lines{}) << "the effect channels stop, silently";
}

TEST_F(ConsoleCommandsTest, ReplaysRunThroughTheNetworkAndItsLog) {
    // Declared before the install that refers to it, so the sink is removed from the slot before
    // it is destroyed.
    RecordingLog log;
    QN_Util::ScopedInstall useLog(QN_Util::netLogSink, log);
    ScreenState = kBattleScreen;
    // The stand-in has no recording.
    EXPECT_EQ(Run("loadreplay game1"), Lines{"Failed to load replay."});
    EXPECT_EQ(Run("savereplay"), Lines{"Failed to save replay."});
    EXPECT_EQ(Run("runreplay"), Lines{"Failed to run replay."});
    // A failure is reported twice, on the console and in the network log, where the same text
    // follows "Net Error: ".
    EXPECT_EQ(log.lines, (Lines{"Net Error: Failed to load replay.", "Net Error: Failed to save replay.",
                                "Net Error: Failed to run replay."}));
    log.lines.clear();
    QN_Util::ScopedInstall useNet(consoleNetServices, net_);
    EXPECT_EQ(Run("loadreplay game1"), Lines{"Replay loaded."});
    // The command puts the Replays folder in front of the name before it reaches the network.
    EXPECT_EQ(net_.files, Lines{"Replays\\game1"});
    EXPECT_EQ(Run("runreplay whatever"), Lines{"Replay running."});
    EXPECT_EQ(net_.phases, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(net_.resets, 1);
    EXPECT_EQ(log.lines, Lines{"Net Remark: Resetting turn counter."});
}

TEST_F(ConsoleCommandsTest, FileNamesMustBePlainNames) {
    QN_Util::ScopedInstall useNet(consoleNetServices, net_);
    QN_Util::ScopedInstall useBattle(consoleBattleServices, battle_);
    ScreenState = kBattleScreen;
    // Both kinds of slash, a drive letter and a bare ".." are refused. The check comes before the
    // network or the battle is called, which the empty lists after the loop confirm.
    for (const std::string name : {"..\\options.sav", "../x", "C:evil", "a/b", "..", "sub\\name"}) {
        EXPECT_EQ(Run("loadreplay " + name), Lines{"Not a plain file name: " + name}) << name;
        EXPECT_EQ(Run("savereplay " + name), Lines{"Not a plain file name: " + name}) << name;
        // save_scen takes just the first word, so " more" does not appear in its message.
        EXPECT_EQ(Run("save_scen " + name + " more"), Lines{"Not a plain file name: " + name}) << name;
    }
    EXPECT_TRUE(net_.files.empty());
    EXPECT_TRUE(battle_.saved.empty());
    EXPECT_EQ(Run("save_scen"), Lines{});
    // The extra space before the name is skipped and "second" is dropped, so only My_Battle is
    // saved.
    EXPECT_EQ(Run("save_scen  My_Battle second"), Lines{});
    EXPECT_EQ(battle_.saved, Lines{"My_Battle"});
}

TEST_F(ConsoleCommandsTest, TheTransportCommandsFollowTheConnection) {
    RecordingLog log;
    QN_Util::ScopedInstall useLog(QN_Util::netLogSink, log);
    EXPECT_EQ(Run("opentcpip"), Lines{"Failed to open TCPIP connection."});
    EXPECT_EQ(log.lines, Lines{"Net Error: Failed to open TCPIP connection."});
    QN_Util::ScopedInstall useNet(consoleNetServices, net_);
    EXPECT_EQ(Run("closeconnection"), Lines{"There was no open connection."});
    EXPECT_EQ(Run("createsession"), Lines{"There is no open connection. Try opentcpip or openipx."});
    EXPECT_EQ(Run("opentcpip 5"), Lines{"TCPIP connection open."});
    EXPECT_EQ(Run("opentcpip"), Lines{"A connection was already open. Try closeconnection."});
    EXPECT_EQ(Run("createsession"), Lines{"Failed to create session."});
    EXPECT_EQ(Run("closeconnection"), Lines{"Connection closed."});
    EXPECT_FALSE(net_.connected);
}

TEST_F(ConsoleCommandsTest, CheckdemoReportsMissingDemoBattlesOnOneLineAndPutsTheOptionsBack) {
    testsupport::FixtureFolder folder;
    // Declared after the folder, so the former current folder is restored before the fixture
    // folder is destroyed.
    testsupport::ScopedCurrentFolder inFolder(folder.Path());
    QN_Util::RefPtr<QN_AI::AIOptionsC> options = new QN_AI::AIOptionsC();
    QN_Util::ScopedInstall install(QN_AI::TheOptions, *options);
    // checkdemo uses the options record while it looks for the two battles, so the test fills it
    // with recognisable values first and checks each one afterwards.
    options->gameType = 7;
    options->isSavedGame = true;
    options->scenarioName = "Mine";
    options->selectedFileName = "Picked";
    // No line break separates the two messages. Each has 38 characters, so together they take 76
    // of the row's 80 columns and read back as one row.
    EXPECT_EQ(Run("checkdemo"), Lines{"Could not find file: Demo Scenario OneCould not find file: Demo Scenario Two"});
    EXPECT_EQ(options->gameType, 0) << "a game type outside 0 to 3 comes back as a battle";
    EXPECT_TRUE(options->isSavedGame);
    EXPECT_EQ(options->scenarioName, QN_Util::String("Mine"));
    EXPECT_EQ(options->selectedFileName, QN_Util::String("Picked"));
}

TEST_F(ConsoleCommandsTest, CheckdemoGivesTheExclusiveOrOfAFoundFilesBytes) {
    testsupport::FixtureFolder folder;
    // The bytes 0x41 ^ 0x42 ^ 0x07 = 0x04.
    folder.WriteFile("game/battles/demo scenario two.btl", "AB\x07");
    testsupport::ScopedCurrentFolder inFolder(folder.Path());
    QN_Util::RefPtr<QN_AI::AIOptionsC> options = new QN_AI::AIOptionsC();
    QN_Util::ScopedInstall install(QN_AI::TheOptions, *options);
    options->gameType = 2;
    EXPECT_EQ(Run("checkdemo"),
              (Lines{"Could not find file: Demo Scenario OneChecksum for file Demo Scenario Two: 4"}));
    // 2 lies within 0 to 3, so unlike the 7 in the test before it comes back unchanged.
    EXPECT_EQ(options->gameType, 2);
}

TEST_F(ConsoleCommandsTest, MessagesAreCutToTheirBuffer) {
    const std::string word(200, 'w');
    const Lines printed = Run(word);
    ASSERT_EQ(printed.size(), 2u);
    // The message is cut at 127 characters. "Unknown: <" takes 10 of them and 70 letters fill the
    // first row; the other 47 wrap to the second, and the closing bracket is lost.
    EXPECT_EQ(printed[0], "Unknown: <" + std::string(70, 'w'));
    EXPECT_EQ(printed[1], std::string(127 - 80, 'w'));
}

TEST_F(ConsoleCommandsTest, BattleFileLinesRunOnlyInDeveloperModeAndNeverFromThePeer) {
    // The table is a global, so lines left by earlier code are removed first.
    CustomBattleConsoleLines.Clear();
    ASSERT_TRUE(CustomBattleConsoleLines.Add("fps on"));
    ASSERT_TRUE(CustomBattleConsoleLines.Add("fc 50"));
    DeveloperMode = false;
    EXPECT_EQ(RunCustomBattleConsoleLines(), 0u);
    EXPECT_EQ(ShowFrameRate, 0);
    DeveloperMode = true;
    // The mark applies to the table as a whole: even in developer mode none of its lines run.
    // Clear takes away the mark together with the lines, which is why the same two run once they
    // are added again.
    CustomBattleConsoleLines.MarkFromPeer();
    EXPECT_EQ(RunCustomBattleConsoleLines(), 0u);
    EXPECT_EQ(ShowFrameRate, 0);
    CustomBattleConsoleLines.Clear();
    ASSERT_TRUE(CustomBattleConsoleLines.Add("fps on"));
    ASSERT_TRUE(CustomBattleConsoleLines.Add("fc 50"));
    // The result is the number of lines run, so 0 above means that nothing was tried, not that the
    // commands failed.
    EXPECT_EQ(RunCustomBattleConsoleLines(), 2u);
    EXPECT_EQ(ShowFrameRate, 1);
    EXPECT_EQ(FRAME_NUMBER, 50);
    DeveloperMode = false;
    CustomBattleConsoleLines.Clear();
}

TEST_F(ConsoleCommandsTest, EngineKeyEventsToggleInDeveloperModeAndTypeWithShift) {
    ConsoleShown = false;
    // The key counts as handled although nothing toggles.
    EXPECT_EQ(ConsoleKeyEvent(kConsoleKeyDown, 130), kConsoleKeyHandled);
    EXPECT_FALSE(ConsoleShown) << "the console key needs developer mode";
    DeveloperMode = true;
    ConsoleKeyEvent(kConsoleKeyDown, 130);
    EXPECT_TRUE(ConsoleShown);
    ConsoleKeyEvent(kConsoleKeyDown, 'a');
    ConsoleKeyEvent(kConsoleKeyDown, 'a'); // held: no repeat
    ConsoleKeyEvent(kConsoleKeyUp, 'a');
    // 172 acts as shift: until it is released, 'a', '1' and '/' give "A", "!" and "?". Keys 167
    // and 164 give a space and a minus sign even with shift held.
    ConsoleKeyEvent(kConsoleKeyDown, 172);
    for (const std::int32_t key : {std::int32_t{'a'}, std::int32_t{'1'}, std::int32_t{'/'}, 167, 164}) {
        ConsoleKeyEvent(kConsoleKeyDown, key);
        ConsoleKeyEvent(kConsoleKeyUp, key);
    }
    ConsoleKeyEvent(kConsoleKeyUp, 172);
    ConsoleKeyEvent(kConsoleKeyDown, 'b');
    ConsoleKeyEvent(kConsoleKeyDown, 5); // no character
    // The row is read directly because no carriage return was sent, so no command has run and the
    // typed text is still on the input line.
    EXPECT_EQ(TextRows(*TheConsole), Lines{"aA!? -b"});
    // 3 is neither the key-down nor the key-up event, so the console leaves it to others.
    EXPECT_EQ(ConsoleKeyEvent(3, 'c'), kConsoleKeyNotHandled);
    ConsoleShown = false;
    DeveloperMode = false;
}

} // namespace
} // namespace shell
