/*
 * Drives a real program in a child process and judges it from outside, by screenshots, its log and
 * its state file. Start forks the child with settings passed through its environment; Input and
 * Click send it events through xdotool; the waiting methods poll until a check passes or a
 * deadline comes. WaitForScreen underlies the screen waits, and walkEnd_ caps each Deadline, so
 * that the waits share one time budget. program_ holds the child's pid from Start until
 * WaitForExit reaps it, or else the destructor kills it.
 */
#include "tests/e2e/GameProgram.h"

#include "tests/e2e/BattleScreenShown.h"
#include "tests/e2e/KitPictures.h"
#include "tests/e2e/StateLines.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PictureOnScreen.h"

#include <png.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

bool ShowsAPicture(const Pixels& pixels) {
    return !Near(At(pixels, 512, 384), kBlack, kTolerance);
}

} // namespace

bool Near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    return testsupport::ChannelsNear(actual, expected, tolerance);
}

// Writes no leading zeros: 0x00FF00 reads "ff00".
std::string Hex(std::uint32_t colour) {
    std::ostringstream text;
    text << std::hex << colour;
    return text.str();
}

// Pixels lie row by row, so (512, 384) is index 384 * 1024 + 512 = 393728. Nothing checks the
// range: the caller must pass a full screenshot and a point inside it.
std::uint32_t At(const Pixels& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
}

// A rectangle without width or height gives no pixels; any other must lie within a full
// screenshot, as At reads without a check.
Pixels Region(const Pixels& pixels, int left, int top, int right, int bottom) {
    Pixels region;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            region.push_back(At(pixels, x, y));
        }
    }
    return region;
}

// Averages each channel on its own, since a mean of the packed values would let one channel spill
// into the next. Blues of 16 and 33 give 49 / 2 = 24, the fraction dropped. A rectangle without
// pixels gives black.
std::uint32_t MeanColour(const Pixels& pixels, int left, int top, int right, int bottom) {
    const Pixels region = Region(pixels, left, top, right, bottom);
    std::uint32_t mean = 0;
    for (const int shift : {16, 8, 0}) {
        std::uint64_t sum = 0;
        for (const std::uint32_t colour : region) {
            sum += colour >> shift & 0xFF;
        }
        mean |= static_cast<std::uint32_t>(region.empty() ? 0 : sum / region.size()) << shift;
    }
    return mean;
}

double ShareOf(const Pixels& pixels, int left, int top, int right, int bottom,
               const std::function<bool(std::uint32_t)>& check) {
    // An empty screenshot must be caught before Region, which would read past its end.
    const Pixels region = pixels.empty() ? Pixels{} : Region(pixels, left, top, right, bottom);
    return region.empty() ? 0.0
                          : static_cast<double>(std::count_if(region.begin(), region.end(), check)) /
                                static_cast<double>(region.size());
}

std::uint32_t SkyBandColour(const Pixels& pixels) {
    return MeanColour(pixels, kSkyBandLeft, kSkyBandTop, kSkyBandRight, kSkyBandBottom);
}

double SkyBandShare(const Pixels& pixels, const std::function<bool(std::uint32_t)>& check) {
    return ShareOf(pixels, kSkyBandLeft, kSkyBandTop, kSkyBandRight, kSkyBandBottom, check);
}

Pixels ReadPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Pixels pixels;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return pixels;
    }
    // The format comes before PNG_IMAGE_SIZE, which works out the buffer's size from it: three
    // bytes a pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A picture of another size counts as unreadable, so that a result which is not empty always
    // fits At's fixed row width.
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0 || image.width != kWidth ||
        image.height != kHeight) {
        return pixels;
    }
    // The bytes come as red, green, blue: 0x12, 0x34, 0x56 become 0x123456.
    for (std::size_t at = 0; at + 2 < rgb.size(); at += 3) {
        pixels.push_back(std::uint32_t{rgb[at]} << 16 | std::uint32_t{rgb[at + 1]} << 8 | rgb[at + 2]);
    }
    return pixels;
}

// walkEnd_ is set before this body runs, so the copying already counts against the walk's time.
GameProgramTest::GameProgramTest() : screen_(kWidth, kHeight) {
    std::filesystem::copy(TAVO_DATA_DIR, fixture_.Path(), std::filesystem::copy_options::recursive);
}

GameProgramTest::~GameProgramTest() {
    // The test for a positive pid matters: kill with -1, the value when no child runs, would
    // signal every process the user may signal. The members are destroyed after this body, so the
    // child is gone before its screen and folder are.
    if (program_ > 0) {
        kill(program_, SIGKILL);
        waitpid(program_, nullptr, 0);
    }
}

void GameProgramTest::Start(const char* program, const std::vector<std::pair<std::string, std::string>>& testModes) {
    ASSERT_TRUE(screen_.IsRunning()) << screen_.Error();
    program_ = fork();
    ASSERT_GE(program_, 0);
    if (program_ == 0) {
        // Truncating gives each start a fresh log, so a second run in one test does not find the
        // first one's lines.
        const int log = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log, STDERR_FILENO);
        setenv("TAVO_INSTALL_PATH", fixture_.Path().c_str(), 1);
        setenv("TAVO_DEBUG", "1", 1);
        setenv("TAVO_TEST_STATE", StatePath().c_str(), 1);
        // Set last and overwriting, so a test's value wins over the three above.
        for (const auto& [name, value] : testModes) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        // The new program keeps the forked pid, so signals sent to program_ reach it directly.
        execl(program, program, static_cast<char*>(nullptr));
        // Reached only when execl fails. The child must not return into the test run it was forked
        // from, and _exit leaves out the parent's exit handlers and buffered output. WaitForExit
        // then reports 127.
        _exit(127);
    }
}

void GameProgramTest::StartScript(const std::string& script,
                                  std::vector<std::pair<std::string, std::string>> testModes) {
    // First, so that a test's own TAVO_TEST_DRAW, set after it, holds.
    testModes.insert(testModes.begin(),
                     {{"TAVO_TEST_SCRIPT", fixture_.Path() + "/" + script}, {"TAVO_TEST_DRAW", "captures"}});
    Start(kWithTestModes, testModes);
}

std::string GameProgramTest::StateAt(std::int32_t step) const {
    std::ifstream lines(StatePath());
    // The colon ends the number, so step 1 does not match the line of step 12.
    const std::string prefix = "step " + std::to_string(step) + ": ";
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(prefix)) {
            return line.substr(prefix.size());
        }
    }
    return {};
}

// Entries count from 1: with steps 40 and 95, entry 2 gives 95, while entries 0 and 3 give 0.
std::int32_t GameProgramTest::EntryStep(std::int32_t screen, int entry) const {
    const std::vector<std::int32_t> steps = StateLines(StatePath()).EntrySteps(screen);
    return entry >= 1 && static_cast<std::size_t>(entry) <= steps.size() ? steps[static_cast<std::size_t>(entry) - 1]
                                                                         : 0;
}

// With 30 s of the walk left, a patience of 120 s ends after 30 s.
std::chrono::steady_clock::time_point GameProgramTest::Deadline(std::chrono::seconds patience) const {
    return std::min(std::chrono::steady_clock::now() + patience, walkEnd_);
}

bool GameProgramTest::WalkTimeRanOut() const {
    const bool ranOut = std::chrono::steady_clock::now() >= walkEnd_;
    EXPECT_FALSE(ranOut) << "the walk's " << kWalkTime.count() << " s ran out";
    return ranOut;
}

// The result alone does not tell success from a timeout, so callers test the returned picture
// again. The check never sees an empty screenshot. When the deadline has already passed, nothing
// is captured and the result is empty.
Pixels GameProgramTest::WaitForScreen(const std::function<bool(const Pixels&)>& check, std::chrono::seconds patience) {
    Pixels pixels;
    const auto deadline = Deadline(patience);
    while (std::chrono::steady_clock::now() < deadline) {
        pixels = screen_.Capture();
        if (!pixels.empty() && check(pixels)) {
            return pixels;
        }
        std::this_thread::sleep_for(50ms);
    }
    WalkTimeRanOut();
    return pixels;
}

Pixels GameProgramTest::WaitForLook(const std::function<bool(std::uint32_t sky, std::uint32_t ground)>& check) {
    return WaitForScreen([&](const Pixels& pixels) { return check(SkyBandColour(pixels), At(pixels, 512, 700)); },
                         kWorldPatience);
}

Pixels GameProgramTest::HoldUntil(const std::string& key,
                                  const std::function<bool(std::uint32_t sky, std::uint32_t ground)>& check) {
    Input("keydown " + key);
    Pixels pixels = WaitForLook(check);
    // Released even when the look never came, or the key would stay down for the input that
    // follows.
    Input("keyup " + key);
    return pixels;
}

bool GameProgramTest::WaitForFirstPicture() {
    constexpr auto kStartPatience = 300s;
    const Pixels pixels = WaitForScreen(ShowsAPicture, kStartPatience);
    const bool shown = !pixels.empty() && ShowsAPicture(pixels);
    EXPECT_TRUE(shown) << (pixels.empty() ? "no screenshot" : Hex(At(pixels, 512, 384))) << "\n" << Tail(Log());
    return shown;
}

bool GameProgramTest::WaitForPixel(int x, int y, std::uint32_t colour) {
    const Pixels pixels = WaitForScreen([&](const Pixels& shot) { return Near(At(shot, x, y), colour, kTolerance); });
    const bool found = !pixels.empty() && Near(At(pixels, x, y), colour, kTolerance);
    EXPECT_TRUE(found) << "at " << x << "," << y << ": " << (pixels.empty() ? "no screenshot" : Hex(At(pixels, x, y)))
                       << ", not " << Hex(colour);
    return found;
}

bool GameProgramTest::WaitFor(const std::function<bool(const Pixels&)>& check, const std::string& what) {
    const Pixels pixels = WaitForScreen(check);
    // Runs the check a second time on the same picture, so it must not depend on what it saw
    // before.
    const bool passed = !pixels.empty() && check(pixels);
    EXPECT_TRUE(passed) << (pixels.empty() ? "no screenshot" : "no " + what);
    return passed;
}

// Searches the whole log, so a line written before the call counts too. The newline keeps a
// half-written line from matching, but the start is left open: the end of a longer line is enough.
bool GameProgramTest::WaitForLog(const std::string& line, std::chrono::seconds patience) {
    const auto deadline = Deadline(patience);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Log().find(line + "\n") != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    WalkTimeRanOut();
    ADD_FAILURE() << "no line \"" << line << "\" in the log, which ends:\n" << Tail(Log());
    return false;
}

// The arguments go into a shell command as they are, so the caller quotes any that hold spaces.
void RunXdotool(const std::string& arguments, const std::string& display) {
    const std::string command = (display.empty() ? "" : "DISPLAY=" + display + " ") + "xdotool " + arguments;
    const testsupport::CommandOutput run = testsupport::RunCommand(command);
    ASSERT_EQ(run.status, 0) << command << "\n" << run.text;
}

void GameProgramTest::Input(const std::string& arguments) {
    RunXdotool(arguments);
}

// Expects the switch to be on at the start: the first press turns it off, the second restores it.
// Were it off, the first press would turn it on and the wait for off would fail.
bool GameProgramTest::BattleTookEarlierInput() {
    for (const SwitchLook look : {SwitchLook::Off, SwitchLook::On}) {
        Input("key o");
        const auto shown = [look](const Pixels& p) { return ToolbarSwitchShown(p, kOrdersMenuSwitch) == look; };
        const Pixels pixels = WaitForScreen(shown, kWorldPatience);
        if (pixels.empty() || !shown(pixels)) {
            return false;
        }
    }
    return true;
}

bool GameProgramTest::SkipTheIntro() {
    if (!WaitForFirstPicture()) {
        return false;
    }
    // The keys go to the window under the pointer once the program has taken the keyboard.
    Input("mousemove 512 384");
    std::this_thread::sleep_for(kHold);
    Input("keydown Escape");
    const bool menu = WaitFor([](const Pixels& pixels) { return PictureAt(pixels, kMainMenuPage, 0, 0); }, "main menu");
    Input("keyup Escape");
    return menu;
}

void GameProgramTest::Click(int x, int y, std::uint32_t pressedColour) {
    Click(x, y, [&](const Pixels& pixels) { return Near(At(pixels, x, y), pressedColour, kTolerance); });
}

// A pressed picture that never shows fails the test, but the button is still released.
void GameProgramTest::Click(int x, int y, const std::function<bool(const Pixels&)>& pressed) {
    Input("mousemove " + std::to_string(x) + " " + std::to_string(y));
    Input("mousedown 1");
    if (pressed) {
        WaitFor(pressed, "pressed picture at " + std::to_string(x) + "," + std::to_string(y));
    } else {
        std::this_thread::sleep_for(kHold);
    }
    Input("mouseup 1");
    std::this_thread::sleep_for(kHold);
}

int GameProgramTest::WaitForExit(std::chrono::seconds patience) {
    const auto deadline = Deadline(patience);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(program_, &status, WNOHANG) == program_) {
            // Once reaped, the pid may go to another process, so the destructor must not signal
            // it. After a timeout it stays set, and the destructor ends the child.
            program_ = -1;
            // A death by signal is told apart from a normal exit as shells do it: SIGKILL, 9,
            // gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    WalkTimeRanOut();
    return -1;
}

// Reads the file anew at each call, as the child may still be writing it; a file not there yet
// gives an empty text.
std::string GameProgramTest::Log() const {
    std::ifstream file(LogPath());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Keeps the last 3000 characters, so the first line shown may be cut.
std::string GameProgramTest::Tail(const std::string& text) {
    constexpr std::size_t kShown = 3000;
    return text.size() > kShown ? text.substr(text.size() - kShown) : text;
}

} // namespace e2e
