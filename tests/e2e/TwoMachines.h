#pragma once

#include "tests/e2e/ScriptedBattle.h"
#include "tests/e2e/StateLines.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace e2e {

// Runs of the test modes' program on one machine, each on an X server of its own, meeting on 127.0.0.1. Each run
// writes its state lines and its log into its own folder; a test drives them with real input through each server's
// xdotool, waiting on the state lines, so that no run needs its steps aligned with another's.

// The end of a run's log, where its trouble shows.
std::string End(const std::string& log);

// When a wait of this patience begun now ends: at the walk's end at the latest, while a TwoMachinesFixture runs.
std::chrono::steady_clock::time_point WaitEnd(std::chrono::seconds patience);

// Polls the condition until it holds or the patience (or the walk's time) runs out.
bool WaitUntil(const std::function<bool()>& holds, std::chrono::seconds patience);

// The one button of the message box, OK or Cancel.
inline constexpr Point kBoxButton{512, 437};
// Where Next is on the host's lobby, mission selection, the strategic map and the purchase, and Back on those.
inline constexpr Point kNext{kMissionNextX, kMissionNextY};
inline constexpr Point kBack{310, 686};
// A front-end screen takes no clicks while it fades in: for 0.4 s of the front end's 35 ms steps after its first
// step, which fades nothing.
inline constexpr std::int32_t kFadeInSteps = 14;
// A frame's place: its round (a return to an earlier phase, the next battle's purchase after a debriefing, starts
// the next), its phase and its turn (the turns start afresh in each phase).
struct FrameKey {
    int round;
    std::int32_t phase;
    std::int64_t turn;
    auto operator<=>(const FrameKey&) const = default;
};

// One of the machines: its X server, its copy of the data set and its run.
class Machine {
public:
    Machine();
    ~Machine() { Kill(); }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // The run draws a frame every few steps, for a test that looks at its screen (the screen keeps the last one);
    // by default it draws only the frames its script captures.
    void DrawForWatching() { watched_ = true; }
    // Starts the run with the arguments and the script (mostly empty: the test gives the input). A machine whose run
    // has ended may start another, as a person starts the game again: its state lines start afresh.
    void Start(const std::vector<std::string>& arguments, std::uint16_t port, const std::string& script);
    void Kill();
    // The window closed by its close box, as a person closes it; false, with the log, when the run did not end.
    bool CloseWindow();

    // The last state line's part after "step <n>: ".
    std::string State() const;
    // How often a step so far entered the shared screen state at the value: a screen the run only passes through
    // shows for a few steps.
    int Entries(std::int32_t value) const;
    // Waits until the run entered the value's screen state for the entry-th time; false, with the last line, when it
    // did not.
    bool WaitForScreenState(std::int32_t value, std::chrono::seconds patience = kBattlePatience, int entry = 1) const;
    // Waits until the last state line shows a message box with a button and the text; false, with the last line,
    // when it never did.
    bool WaitForBox(const std::string& text, std::chrono::seconds patience = kBattlePatience) const;
    // The same for a box with any of the texts.
    bool WaitForAnyBox(const std::vector<std::string>& texts, std::chrono::seconds patience = kBattlePatience) const;

    // Waits until the capture passes the check; the last capture.
    Pixels WaitForCapture(const std::function<bool(const Pixels&)>& check, std::chrono::seconds patience) const;
    Pixels Capture() const { return screen_.Capture(); }

    // xdotool on this machine's X server.
    void Input(const std::string& arguments) const;
    // The pointer to a point of the game's window, found by its title (the window fills the screen).
    void MoveTo(Point at) const;
    // A press held until a step has seen it, the pointer then kept on the spot until a step has seen the release: a
    // step reads where the pointer is when it runs, however long the machine kept it from running.
    void Click(Point at) const;
    // Clicks at the point until a step ends with the screen state, waiting a while after each click; false when none
    // did. A click the screen took late may reach the next screen at the same point: the longer the wait, the rarer.
    bool ClickUntil(Point at, std::int32_t value, std::chrono::seconds wait = 5s, int entry = 1) const;
    // Clicks at the point until the last state line holds the text (a choice the click made); false when none did.
    bool ClickUntilStateHolds(Point at, const std::string& text) const;
    // Waits until the screen of the value, entered for the entry-th time, has faded in and takes clicks; false, with
    // the last line, when it never did.
    bool WaitUntilItTakesClicks(std::int32_t value, int entry = 1) const;
    // A line typed into the chat entry (the pointer in the window gives it the keys) and sent with Enter.
    void Chat(const std::string& text) const;

    std::string Log() const;
    // The state digest of each frame the run executed, followed by its shares (network, battle, world, combat,
    // computer opponent), by its place.
    std::map<FrameKey, std::string> Frames() const;

    // The run's copy of the data set.
    const testsupport::FixtureFolder& Folder() const { return folder_; }
    std::string LogPath() const { return folder_.Path() + "/tavo-e2e.log"; }
    std::string StatePath() const { return folder_.Path() + "/state.txt"; }

private:
    // Holds until a step that began after the input given last has ended: the step under way when it came may have
    // read its input before.
    void UntilAStepSawIt() const;
    bool ClickUntilHolds(Point at, const std::function<bool()>& holds, std::chrono::seconds wait) const;

    platform::ddraw::testing::XvfbScreen screen_;
    testsupport::FixtureFolder folder_;
    mutable StateLines lines_{StatePath()};
    pid_t program_ = -1;
    bool watched_ = false;
};

// A script's first lines for a run started into a lobby (kHostLobby or kJoinLobby): Escape held through the intro, as
// a person skips it, and let go once the lobby opened.
std::string IntroSkippedInto(std::int32_t lobby);

// A host started with "host -Carl" and a client with "client -127.0.0.1 -Dora", on a port of their own.
class TwoMachinesFixture : public testing::Test {
protected:
    // The walk's time starts, and ends with it.
    TwoMachinesFixture();
    ~TwoMachinesFixture() override;
    // Both lobbies open, each run with its script, and joined: the host's first, then the client's.
    void MeetInTheLobbies(const std::string& hostScript, const std::string& clientScript);
    // The client's run starts with its script and joins the host's open lobby.
    void JoinTheHost(const std::string& clientScript);
    // Both buy the first group on offer and go on; the battle loads on both, for the entry-th time (on each: a client
    // started again counts afresh).
    void IntoTheBattle(int entry = 1) { IntoTheBattle(entry, entry); }
    void IntoTheBattle(int hostEntry, int clientEntry);

    // A free port, so that walks running at once do not meet.
    std::uint16_t port_ = static_cast<std::uint16_t>(testsupport::FreeLoopbackPort());
    Machine host_;
    Machine client_;
};

// The phases of the frames the walks compare.
inline constexpr std::int32_t kLobbyPhase = 1;
inline constexpr std::int32_t kDeploymentPhase = 3;
inline constexpr std::int32_t kBattlePhase = 4;
inline constexpr std::int32_t kDebriefingPhase = 5;

// Both machines logged the same state digest for every frame both executed that the filter takes (by the host's
// place), and there are such frames. A client run started while the host's had played rounds already counts its
// rounds from that one.
void ExpectTheSameFrames(const Machine& host, const Machine& client, const std::function<bool(FrameKey)>& taken,
                         int hostRoundsBefore = 0);

// The last turn of the phase that the machine executed, in any round.
std::int64_t LastTurnOf(const Machine& machine, std::int32_t phase);

} // namespace e2e
