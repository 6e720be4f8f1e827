#include "tests/e2e/ScriptedBattle.h"
#include "tests/tools/battlerun/RunnerProcess.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

// Two runs of the test modes' program on one machine, each on an X server of its own, meeting on 127.0.0.1: the
// host started with "host -Carl", the client with "client -127.0.0.1 -Dora" once the host's lobby is open. Each run
// writes its state lines and its log into its own folder; the test drives both with real input through each
// server's xdotool, waiting on the state lines, so that neither needs its steps aligned with the other's.

// The end of a run's log, where its trouble shows.
std::string End(const std::string& log) {
    constexpr std::size_t kShown = 3000;
    return log.size() > kShown ? log.substr(log.size() - kShown) : log;
}

// Polls the condition until it holds or the patience runs out.
bool WaitUntil(const std::function<bool()>& holds, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds()) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

// The lobby's chat log: five lines from (213, 250) down, 50 pixels apart.
constexpr int kLogLeft = 213;
constexpr int kLogTop = 250;
constexpr int kLogRight = 801;
constexpr int kLogBottom = 500;
// The phases whose frames are compared.
constexpr std::int32_t kLobbyPhase = 1;
constexpr std::int32_t kDeploymentPhase = 3;
constexpr std::int32_t kBattlePhase = 4;
// The battle's last turns, from the surrender's frame to the battle screen's close on both machines: a few frames.
constexpr std::int64_t kClosingTurns = 40;
// What the scripts do on their own, the battle's steps being in step on both machines: each posts the start (what
// the deployment's start switch posts) a while after the battle screen opened, and the host his surrender once the
// battle has run for a while.
constexpr const char* kStart = "when ScreenState is 13, after 100 steps: post start\n";
constexpr const char* kSurrender = "when ScreenState is 13, after 400 steps: post surrender\n";
// The host's lobby's Back.
constexpr Point kBack{310, 686};
// Where Next is on the host's lobby, mission selection, the strategic map and the purchase.
constexpr Point kNext{kMissionNextX, kMissionNextY};

// Pixels that differ between two captures in the lobby's log.
int LogChanges(const Pixels& before, const Pixels& after) {
    int changed = 0;
    for (int y = kLogTop; y < kLogBottom && !before.empty() && !after.empty(); ++y) {
        for (int x = kLogLeft; x < kLogRight; ++x) {
            changed += Near(At(before, x, y), At(after, x, y), kTolerance) ? 0 : 1;
        }
    }
    return changed;
}

// One of the two machines: its X server, its copy of the data set and its run.
class Machine {
public:
    Machine() : screen_(kWidth, kHeight) {
        const char* display = std::getenv("DISPLAY");
        display_ = display != nullptr ? display : "";
        std::filesystem::copy(TAVO_DATA_DIR, folder_.Path(), std::filesystem::copy_options::recursive);
    }
    ~Machine() { Kill(); }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Starts the run with the arguments and the script (mostly empty: the test gives the input).
    void Start(const std::vector<std::string>& arguments, std::uint16_t port, const std::string& script) {
        ASSERT_TRUE(screen_.IsRunning()) << screen_.Error();
        folder_.WriteFile("script.txt", script);
        program_ = fork();
        ASSERT_GE(program_, 0);
        if (program_ == 0) {
            const int log = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, STDERR_FILENO);
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("TAVO_INSTALL_PATH", folder_.Path().c_str(), 1);
            setenv("TAVO_DEBUG", "1", 1);
            setenv("TAVO_TEST_STATE", StatePath().c_str(), 1);
            setenv("TAVO_TEST_SCRIPT", (folder_.Path() + "/script.txt").c_str(), 1);
            setenv("TAVO_TEST_PORT", std::to_string(port).c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(kWithTestModes)};
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execv(kWithTestModes, argv.data());
            _exit(127);
        }
    }

    void Kill() {
        if (program_ > 0) {
            kill(program_, SIGKILL);
            waitpid(program_, nullptr, 0);
            program_ = -1;
        }
    }

    // The last state line's part after "step <n>: ".
    std::string State() const {
        std::ifstream lines(StatePath());
        std::string last;
        for (std::string line; std::getline(lines, line);) {
            last = line;
        }
        const std::size_t colon = last.find(": ");
        return colon == std::string::npos ? std::string() : last.substr(colon + 2);
    }

    // Whether any step so far ended with the shared screen state at the value: a screen the run only passes
    // through shows for a few steps.
    bool Reached(std::int32_t value) const {
        const std::string wanted = ", screen " + std::to_string(value) + ",";
        std::ifstream lines(StatePath());
        for (std::string line; std::getline(lines, line);) {
            if (line.find(wanted) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Waits until a step ended with the shared screen state at the value; false, with the last line, when none did.
    bool WaitForScreenState(std::int32_t value, std::chrono::seconds patience = kBattlePatience) const {
        if (WaitUntil([&] { return Reached(value); }, patience)) {
            return true;
        }
        ADD_FAILURE() << "no screen " << value << ", the state is \"" << State() << "\"; the log ends:\n" << End(Log());
        return false;
    }

    // Waits until the capture passes the check; the last capture.
    Pixels WaitForCapture(const std::function<bool(const Pixels&)>& check, std::chrono::seconds patience) const {
        Pixels pixels;
        WaitUntil(
            [&] {
                pixels = screen_.Capture();
                return !pixels.empty() && check(pixels);
            },
            patience);
        return pixels;
    }

    Pixels Capture() const { return screen_.Capture(); }

    // xdotool on this machine's X server.
    void Input(const std::string& arguments) const {
        const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // The pointer to a point of the game's window, found by its title (the window fills the screen).
    void MoveTo(Point at) const {
        Input("search --name '^TAVO$' mousemove --window %1 " + std::to_string(at.x) + " " + std::to_string(at.y));
    }

    // A press held for a while, so that a step of the slow build sees it.
    void Click(Point at) const {
        MoveTo(at);
        Input("mousedown 1");
        std::this_thread::sleep_for(kHold);
        Input("mouseup 1");
        std::this_thread::sleep_for(kHold);
    }

    // Clicks at the point until a step ends with the screen state; false when none did.
    bool ClickUntil(Point at, std::int32_t value) const {
        const auto deadline = std::chrono::steady_clock::now() + kBattlePatience;
        while (std::chrono::steady_clock::now() < deadline) {
            Click(at);
            if (WaitUntil([&] { return Reached(value); }, 5s)) {
                return true;
            }
        }
        ADD_FAILURE() << "clicks at " << at.x << "," << at.y << " never led to screen " << value << ", the state is \""
                      << State() << "\"";
        return false;
    }

    // A line typed into the chat entry (the pointer in the window gives it the keys) and sent with Enter.
    void Chat(const std::string& text) const {
        MoveTo({512, 560});
        Input("type --delay 150 '" + text + "'");
        Input("keydown Return");
        std::this_thread::sleep_for(kHold);
        Input("keyup Return");
    }

    std::string Log() const {
        std::ifstream file(LogPath());
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The state digest of each frame the run executed, followed by its shares (network, battle, world, combat,
    // computer opponent), by its phase and turn (the turns start afresh in each phase).
    std::map<std::pair<std::int32_t, std::int64_t>, std::string> Frames() const {
        static const std::regex kFrame("Net Frame: turn (\\d+) phase (\\d+) .* hash ([0-9a-f]+.*)");
        std::map<std::pair<std::int32_t, std::int64_t>, std::string> frames;
        const std::string log = Log();
        for (std::sregex_iterator it(log.begin(), log.end(), kFrame), end; it != end; ++it) {
            frames[{std::stoi((*it)[2].str()), std::stoll((*it)[1].str())}] = (*it)[3].str();
        }
        return frames;
    }

    std::string LogPath() const { return folder_.Path() + "/tavo-e2e.log"; }
    std::string StatePath() const { return folder_.Path() + "/state.txt"; }

private:
    platform::ddraw::testing::XvfbScreen screen_;
    std::string display_;
    testsupport::FixtureFolder folder_;
    pid_t program_ = -1;
};

class TwoMachinesTest : public testing::Test {
protected:
    // Both lobbies open and joined: the host's first, then the client's.
    void MeetInTheLobbies() {
        ASSERT_NE(port_, 0);
        host_.Start({"host", "-Carl"}, port_, std::string(kStart) + kSurrender);
        ASSERT_TRUE(host_.WaitForScreenState(6, kScriptPatience));
        client_.Start({"client", "-127.0.0.1", "-Dora"}, port_, kStart);
        ASSERT_TRUE(client_.WaitForScreenState(7, kScriptPatience));
        // Joined, both are in the lobby's phase.
        for (const Machine* machine : {&host_, &client_}) {
            ASSERT_TRUE(WaitUntil([&] { return machine->State().find(", phase 1,") != std::string::npos; }, kPatience))
                << machine->State();
        }
    }

    // A free port, so that walks running at once do not meet.
    std::uint16_t port_ = static_cast<std::uint16_t>(testsupport::FreeLoopbackPort());
    Machine host_;
    Machine client_;
};

// A line one machine sends shows in the other's log: the log changes there.
void ExpectTheOtherSeesIt(const Machine& sender, const Machine& receiver, const std::string& text) {
    const Pixels before = receiver.Capture();
    sender.Chat(text);
    const Pixels after =
        receiver.WaitForCapture([&](const Pixels& shot) { return LogChanges(before, shot) > 50; }, kPatience);
    EXPECT_GT(LogChanges(before, after), 50) << "\"" << text << "\" never reached the other's log";
}

using FrameKey = std::pair<std::int32_t, std::int64_t>;

// Both machines logged the same state digest for every frame both executed that the filter takes, and there are
// such frames.
void ExpectTheSameFrames(const Machine& host, const Machine& client, const std::function<bool(FrameKey)>& taken) {
    const auto hostFrames = host.Frames();
    const auto clientFrames = client.Frames();
    int compared = 0;
    for (const auto& [key, digest] : hostFrames) {
        const auto other = clientFrames.find(key);
        if (taken(key) && other != clientFrames.end()) {
            EXPECT_EQ(digest, other->second) << "phase " << key.first << ", turn " << key.second;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0) << "no frame that both logged; the host's log ends:\n"
                           << End(host.Log()) << "\nthe client's:\n"
                           << End(client.Log());
}

// The last turn of the phase that the machine executed.
std::int64_t LastTurnOf(const Machine& machine, std::int32_t phase) {
    std::int64_t last = -1;
    for (const auto& [key, digest] : machine.Frames()) {
        if (key.first == phase) {
            last = std::max(last, key.second);
        }
    }
    return last;
}

TEST_F(TwoMachinesTest, ChatBothWaysThenOneBattleInStepToTheDebriefing) {
    MeetInTheLobbies();
    // The join's own system lines come first; the log then stands still.
    std::this_thread::sleep_for(5s);
    ExpectTheOtherSeesIt(host_, client_, "Hello Dora");
    ExpectTheOtherSeesIt(client_, host_, "Hello Carl");
    const std::int64_t chatted = LastTurnOf(host_, kLobbyPhase);

    // The host's Next, enabled once the client is ready, brings the host to mission selection; the client waits in
    // its lobby until the host's choice is made, then follows into mission selection, frozen on the host's battle,
    // and goes on by its own Next.
    ASSERT_TRUE(host_.ClickUntil(kNext, 8));
    host_.Click({kSmallBattleX, kSmallBattleY});
    ASSERT_TRUE(host_.ClickUntil(kNext, 11));
    EXPECT_NE(host_.State().find("hill 108 small.btl"), std::string::npos) << host_.State();
    ASSERT_TRUE(client_.WaitForScreenState(8));
    ASSERT_TRUE(client_.ClickUntil(kNext, 11));
    EXPECT_NE(client_.State().find("hill 108 small.btl"), std::string::npos) << "the host's battle\n"
                                                                             << client_.State();
    ASSERT_TRUE(host_.ClickUntil(kNext, 12));
    ASSERT_TRUE(client_.ClickUntil(kNext, 12));
    // Both buy the first group on offer and go on; the battle loads on both.
    client_.Click({kFirstOfferX, kFirstOfferY});
    host_.Click({kFirstOfferX, kFirstOfferY});
    client_.Click(kNext);
    host_.Click(kNext);
    ASSERT_TRUE(host_.WaitForScreenState(13, kScriptPatience));
    ASSERT_TRUE(client_.WaitForScreenState(13, kScriptPatience));

    // Both scripts post the start soon after the battle screen opens, the host's its surrender later: both are
    // debriefed.
    EXPECT_TRUE(host_.WaitForScreenState(14, kScriptPatience));
    EXPECT_TRUE(client_.WaitForScreenState(14, kScriptPatience));
    for (const Machine* machine : {&host_, &client_}) {
        const auto frames = machine->Frames();
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const auto& f) {
            return f.first.first == kBattlePhase;
        })) << "the battle ran";
    }

    // The lobby's chat and the host's choices before they were sent reach no state the machines hash: every frame
    // agrees, of the lobby (the host choosing the mission too), of deployment and of the battle until its last few.
    // The battle stops and is settled at the frame both execute, but each machine's battle screen still closes at a
    // step of its own, and the world's and combat's shares (at times the battle's) part there.
    ASSERT_GT(chatted, 0);
    const std::int64_t ending = LastTurnOf(host_, kBattlePhase) - kClosingTurns;
    ExpectTheSameFrames(host_, client_, [&](FrameKey key) {
        return key.first == kLobbyPhase || key.first == kDeploymentPhase ||
               (key.first == kBattlePhase && key.second < ending);
    });
}

TEST_F(TwoMachinesTest, TheClientKilledInTheLobbyLeavesTheHostTheNewsAndAWayBack) {
    MeetInTheLobbies();
    std::this_thread::sleep_for(5s);
    const Pixels before = host_.Capture();
    client_.Kill();
    const Pixels after =
        host_.WaitForCapture([&](const Pixels& shot) { return LogChanges(before, shot) > 50; }, kPatience);
    EXPECT_GT(LogChanges(before, after), 50) << "the host's log never told of the client gone";
    EXPECT_NE(host_.State().find(", screen 6,"), std::string::npos) << host_.State();
    EXPECT_TRUE(host_.ClickUntil(kBack, 5));
}

} // namespace
} // namespace e2e
