/*
 * Runs a host and a client of the program as child processes, each with its own data folder and
 * screen, and plays them against each other. A script covers the way to the lobby; after that
 * xdotool input drives each run, and its state file tells when the input took effect. Waits poll
 * through WaitUntil, which caps them all by one deadline the fixture sets for the whole walk. At
 * the end the frame hashes in both logs are compared, turn by turn.
 */
#include "tests/e2e/TwoMachines.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

std::string End(const std::string& log) {
    constexpr std::size_t kShown = 3000;
    return log.size() > kShown ? log.substr(log.size() - kShown) : log;
}

namespace {

// When the walk under way must have ended its waits; none without one.
std::chrono::steady_clock::time_point walkEnd = std::chrono::steady_clock::time_point::max();

} // namespace

// The earlier of the two ends wins: with 10 s left of the walk, a patience of 60 s ends after 10.
// Outside a walk the maximum time leaves the patience as it is.
std::chrono::steady_clock::time_point WaitEnd(std::chrono::seconds patience) {
    return std::min(std::chrono::steady_clock::now() + patience, walkEnd);
}

// Polls ten times a second. A plain timeout only returns false, for the caller to report; running
// out of the walk's time is a failure recorded here. Once the deadline has passed, the condition
// is not tried at all.
bool WaitUntil(const std::function<bool()>& holds, std::chrono::seconds patience) {
    const auto deadline = WaitEnd(patience);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds()) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
    if (std::chrono::steady_clock::now() >= walkEnd) {
        ADD_FAILURE() << "the walk's " << kWalkTime.count() << " s ran out";
    }
    return false;
}

TwoMachinesFixture::TwoMachinesFixture() {
    walkEnd = std::chrono::steady_clock::now() + kWalkTime;
}

TwoMachinesFixture::~TwoMachinesFixture() {
    // A fixture gone must not leave its past deadline behind, or later waits without one would end
    // at once.
    walkEnd = std::chrono::steady_clock::time_point::max();
}

Machine::Machine() : screen_(kWidth, kHeight) {
    // Each machine gets its own copy, so that two runs at once do not share files.
    std::filesystem::copy(TAVO_DATA_DIR, folder_.Path(), std::filesystem::copy_options::recursive);
}

void Machine::Start(const std::vector<std::string>& arguments, std::uint16_t port, const std::string& script) {
    ASSERT_TRUE(screen_.IsRunning()) << screen_.Error();
    folder_.WriteFile("script.txt", script);
    // A restarted machine must not be judged by its earlier run: the old file goes, and a fresh
    // reader starts again at offset 0 with no entries.
    std::filesystem::remove(StatePath());
    lines_ = StateLines(StatePath());
    program_ = fork();
    ASSERT_GE(program_, 0);
    if (program_ == 0) {
        const int log = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, STDERR_FILENO);
        setenv("DISPLAY", screen_.DisplayName().c_str(), 1);
        setenv("TAVO_INSTALL_PATH", folder_.Path().c_str(), 1);
        setenv("TAVO_DEBUG", "1", 1);
        setenv("TAVO_TEST_STATE", StatePath().c_str(), 1);
        setenv("TAVO_TEST_SCRIPT", (folder_.Path() + "/script.txt").c_str(), 1);
        setenv("TAVO_TEST_PORT", std::to_string(port).c_str(), 1);
        // The test drives the run in real time: faster, it would spin through the screens that wait for a click.
        setenv("TAVO_TEST_PACE", "real", 1);
        // A watched run draws a frame in four steps: a tenth of a second or more, as often as a test looks.
        setenv("TAVO_TEST_DRAW", watched_ ? "4" : "captures", 1);
        // execv wants pointers to non-const char but does not write through them; the strings
        // outlive the call, and a null pointer must end the list.
        std::vector<char*> argv{const_cast<char*>(kWithTestModes)};
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(kWithTestModes, argv.data());
        // Reached only when execv fails. Leaving by _exit keeps the child from running the test
        // program's exit handlers and flushing its buffered output a second time.
        _exit(127);
    }
}

// Waiting after the kill reaps the child. The -1 makes a second call do nothing, and the check
// keeps kill from getting -1, which would signal every process it may.
void Machine::Kill() {
    if (program_ > 0) {
        kill(program_, SIGKILL);
        waitpid(program_, nullptr, 0);
        program_ = -1;
    }
}

bool Machine::CloseWindow() {
    if (!screen_.CloseWindow("TAVO")) {
        ADD_FAILURE() << "no window to close; the log ends:\n" << End(Log());
        return false;
    }
    // With WNOHANG waitpid returns 0 while the program runs and its id once it has ended. On a
    // timeout program_ stays set, so Kill can still end the run.
    if (WaitUntil([&] { return waitpid(program_, nullptr, WNOHANG) == program_; }, kPatience)) {
        program_ = -1;
        return true;
    }
    ADD_FAILURE() << "the run did not end with its window; the log ends:\n" << End(Log());
    return false;
}

std::string Machine::State() const {
    return lines_.Last();
}

int Machine::Entries(std::int32_t value) const {
    return static_cast<int>(lines_.EntrySteps(value).size());
}

// Entries count from 1 and are remembered, so this also holds when the run has already left the
// screen again.
bool Machine::WaitForScreenState(std::int32_t value, std::chrono::seconds patience, int entry) const {
    if (WaitUntil([&] { return Entries(value) >= entry; }, patience)) {
        return true;
    }
    ADD_FAILURE() << "no entry " << entry << " into screen " << value << ", the state is \"" << State()
                  << "\"; the log ends:\n"
                  << End(Log());
    return false;
}

bool Machine::WaitForBox(const std::string& text, std::chrono::seconds patience) const {
    return WaitForAnyBox({text}, patience);
}

bool Machine::WaitForAnyBox(const std::vector<std::string>& texts, std::chrono::seconds patience) const {
    const auto shown = [&] {
        const std::string state = State();
        // The text need only be the beginning of what follows ", box ".
        return std::ranges::any_of(
            texts, [&](const std::string& text) { return state.find(", box " + text) != std::string::npos; });
    };
    if (WaitUntil(shown, patience)) {
        return true;
    }
    ADD_FAILURE() << "no box \"" << texts.front() << "\" or the like, the state is \"" << State()
                  << "\"; the log ends:\n"
                  << End(Log());
    return false;
}

// After a timeout this returns the last capture, perhaps empty or failing the check, so the caller
// must test the result itself.
Pixels Machine::WaitForCapture(const std::function<bool(const Pixels&)>& check, std::chrono::seconds patience) const {
    Pixels pixels;
    WaitUntil(
        [&] {
            pixels = screen_.Capture();
            return !pixels.empty() && check(pixels);
        },
        patience);
    return pixels;
}

void Machine::Input(const std::string& arguments) const {
    RunXdotool(arguments, screen_.DisplayName());
}

void Machine::MoveTo(Point at) const {
    Input("search --name '^TAVO$' mousemove --window %1 " + std::to_string(at.x) + " " + std::to_string(at.y));
}

// If step 40 was the last read, this waits for step 43, so that a full step has begun after the
// input. A timeout is not reported; the caller's own wait will show it.
void Machine::UntilAStepSawIt() const {
    // The last line read may be a step behind the last written, which may itself have been under way.
    constexpr std::int32_t kSteps = 3;
    const std::int32_t given = lines_.LastStep();
    std::this_thread::sleep_for(kHold);
    WaitUntil([&] { return lines_.LastStep() >= given + kSteps; }, kClickWait);
}

// Press and release are each given time to be seen; sent together, both could fall between two
// looks at the mouse.
void Machine::Click(Point at) const {
    MoveTo(at);
    Input("mousedown 1");
    UntilAStepSawIt();
    Input("mouseup 1");
    UntilAStepSawIt();
}

// Clicks before it first checks, and again after each wait that fails, so the place must bear
// repeated clicks.
bool Machine::ClickUntilHolds(Point at, const std::function<bool()>& holds, std::chrono::seconds wait) const {
    const auto deadline = WaitEnd(kBattlePatience);
    while (std::chrono::steady_clock::now() < deadline) {
        Click(at);
        if (WaitUntil(holds, wait)) {
            return true;
        }
    }
    return false;
}

bool Machine::ClickUntil(Point at, std::int32_t value, std::chrono::seconds wait, int entry) const {
    if (ClickUntilHolds(
            at, [&] { return Entries(value) >= entry; }, wait)) {
        return true;
    }
    ADD_FAILURE() << "clicks at " << at.x << "," << at.y << " never led to screen " << value << ", the state is \""
                  << State() << "\"";
    return false;
}

bool Machine::ClickUntilStateHolds(Point at, const std::string& text) const {
    if (ClickUntilHolds(
            at, [&] { return State().find(text) != std::string::npos; }, kClickWait)) {
        return true;
    }
    ADD_FAILURE() << "clicks at " << at.x << "," << at.y << " never led to \"" << text << "\", the state is \""
                  << State() << "\"";
    return false;
}

bool Machine::WaitUntilItTakesClicks(std::int32_t value, int entry) const {
    if (WaitUntil(
            [&] {
                const std::vector<std::int32_t> entries = lines_.EntrySteps(value);
                // The size is checked first to keep the index in range; entry must be at least 1.
                // With entries at steps 100 and 400, entry 2 counts the fade-in from 400.
                return entries.size() >= static_cast<std::size_t>(entry) &&
                       lines_.LastStep() >= entries[static_cast<std::size_t>(entry) - 1] + kFadeInSteps;
            },
            kBattlePatience)) {
        return true;
    }
    ADD_FAILURE() << "screen " << value << " never took clicks, the state is \"" << State() << "\"";
    return false;
}

void Machine::Chat(const std::string& text) const {
    MoveTo({512, 560});
    Input("type --delay 150 '" + text + "'");
    Input("keydown Return");
    std::this_thread::sleep_for(kHold);
    Input("keyup Return");
}

std::string Machine::Log() const {
    std::ifstream file(LogPath());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The log gives no round, so a phase lower than the one before starts a new one: phases 1, 2, 3, 1
// fall in rounds 0, 0, 0, 1. A frame logged twice keeps its last digest.
std::map<FrameKey, std::string> Machine::Frames() const {
    static const std::regex kFrame("Net Frame: turn (\\d+) phase (\\d+) .* hash ([0-9a-f]+.*)");
    std::map<FrameKey, std::string> frames;
    const std::string log = Log();
    FrameKey key{0, 0, 0};
    for (std::sregex_iterator it(log.begin(), log.end(), kFrame), end; it != end; ++it) {
        const std::int32_t phase = std::stoi((*it)[2].str());
        key = {phase < key.phase ? key.round + 1 : key.round, phase, std::stoll((*it)[1].str())};
        frames[key] = (*it)[3].str();
    }
    return frames;
}

// Escape stays down from step 2 until a step after the lobby opens, however long the way there
// takes.
std::string IntroSkippedInto(std::int32_t lobby) {
    return "at 2: keydown Escape\nwhen ScreenState is " + std::to_string(lobby) + ", after 1 steps: keyup Escape\n";
}

// The host must be in its lobby before the client starts. A failed assertion leaves only this
// function, so a test must check for it before going on.
void TwoMachinesFixture::MeetInTheLobbies(const std::string& hostScript, const std::string& clientScript) {
    ASSERT_NE(port_, 0);
    host_.Start({"host", "-Carl"}, port_, IntroSkippedInto(kHostLobby) + hostScript);
    ASSERT_TRUE(host_.WaitForScreenState(kHostLobby, kScriptPatience));
    JoinTheHost(clientScript);
}

void TwoMachinesFixture::JoinTheHost(const std::string& clientScript) {
    client_.Start({"client", "-127.0.0.1", "-Dora"}, port_, IntroSkippedInto(kJoinLobby) + clientScript);
    ASSERT_TRUE(client_.WaitForScreenState(kJoinLobby, kScriptPatience));
    // Joined, both are in the lobby's phase.
    for (const Machine* machine : {&host_, &client_}) {
        ASSERT_TRUE(WaitUntil([&] { return machine->State().find(", phase 1,") != std::string::npos; }, kPatience))
            << machine->State();
    }
}

void TwoMachinesFixture::IntoTheBattle(int hostEntry, int clientEntry) {
    // A purchase still fading in would drop the click on the offer, leaving its Next disabled.
    for (const auto& [machine, entry] : {std::pair{&client_, clientEntry}, std::pair{&host_, hostEntry}}) {
        ASSERT_TRUE(machine->WaitUntilItTakesClicks(kPurchase, entry));
        machine->Click({kFirstOfferX, kFirstOfferY});
        machine->Click(kNext);
    }
    // Purchase and battle share the entry number: the second purchase is taken to lead to the
    // second battle.
    ASSERT_TRUE(host_.WaitForScreenState(kBattleScreen, kScriptPatience, hostEntry));
    ASSERT_TRUE(client_.WaitForScreenState(kBattleScreen, kScriptPatience, clientEntry));
}

// Where the host played rounds before the client's log began, hostRoundsBefore lines them up: with
// 1, the host's round 1 is compared with the client's round 0. Frames only one side logged are
// skipped, so the count makes sure that something was compared.
void ExpectTheSameFrames(const Machine& host, const Machine& client, const std::function<bool(FrameKey)>& taken,
                         int hostRoundsBefore) {
    const auto hostFrames = host.Frames();
    const auto clientFrames = client.Frames();
    int compared = 0;
    for (const auto& [key, digest] : hostFrames) {
        const auto other = clientFrames.find({key.round - hostRoundsBefore, key.phase, key.turn});
        if (taken(key) && other != clientFrames.end()) {
            EXPECT_EQ(digest, other->second)
                << "round " << key.round << ", phase " << key.phase << ", turn " << key.turn;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0) << "no frame that both logged; the host's log ends:\n"
                           << End(host.Log()) << "\nthe client's:\n"
                           << End(client.Log());
}

// The highest turn over all rounds, or -1 if the phase was not logged.
std::int64_t LastTurnOf(const Machine& machine, std::int32_t phase) {
    std::int64_t last = -1;
    for (const auto& [key, digest] : machine.Frames()) {
        if (key.phase == phase) {
            last = std::max(last, key.turn);
        }
    }
    return last;
}

} // namespace e2e
