#pragma once

#include "tests/platform/ddraw/XvfbScreen.h"
#include "tests/support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;
using Pixels = std::vector<std::uint32_t>;

inline constexpr int kWidth = 1024;
inline constexpr int kHeight = 768;
// Where the screens read the frame's clear colour before a world is loaded: the top-left corner, below the toolbar.
inline constexpr int kSkyX = 5;
inline constexpr int kSkyY = 30;
// The band of a world's view, seen from the test modes' camera over the map's edge, where its sky shows: above the
// land, below the toolbar. Its clouds drift, so it is read as a whole.
inline constexpr int kSkyBandLeft = 100;
inline constexpr int kSkyBandTop = 24;
inline constexpr int kSkyBandRight = 1000;
inline constexpr int kSkyBandBottom = 120;
inline constexpr std::uint32_t kBlack = 0x000000;
// Long enough for the intro's films and pictures on a loaded machine.
inline constexpr auto kPatience = 60s;
// Long enough to create a battle and play it for a few hundred steps in the sanitized build on a loaded machine.
inline constexpr auto kBattlePatience = 240s;
// Pictures of flat colours show within this on the screen's 16-bit textures.
inline constexpr int kTolerance = 10;
// Long enough for several steps of a slow build.
inline constexpr auto kHold = 1s;
// A frame that draws a world takes long in a sanitized build on a busy machine.
inline constexpr auto kWorldPatience = 120s;
// Long enough for a loaded machine to take a click, so that no second click reaches the next screen.
inline constexpr auto kClickWait = 30s;
// How long a walk may wait in all: inside ctest's limit of a test (600 s), with room for the data sets' copies before
// and the programs' ends after, so that a wait still under way when the walk's time runs out fails with what it
// waited for rather than being killed without a word.
inline constexpr auto kWalkTime = 540s;
// The game, and the test build's program that holds the test modes.
inline constexpr const char* kGame = TAVO_PROGRAM;
inline constexpr const char* kWithTestModes = TAVO_TEST_PROGRAM;

bool Near(std::uint32_t actual, std::uint32_t expected, int tolerance);
std::string Hex(std::uint32_t colour);
std::uint32_t At(const Pixels& pixels, int x, int y);
// The pixels of the rectangle [left, right) x [top, bottom), row by row.
Pixels Region(const Pixels& pixels, int left, int top, int right, int bottom);
// Their mean colour; and the share of them whose colour passes the check (none of an empty screenshot).
std::uint32_t MeanColour(const Pixels& pixels, int left, int top, int right, int bottom);
double ShareOf(const Pixels& pixels, int left, int top, int right, int bottom,
               const std::function<bool(std::uint32_t)>& check);
// The sky band's.
std::uint32_t SkyBandColour(const Pixels& pixels);
double SkyBandShare(const Pixels& pixels, const std::function<bool(std::uint32_t)>& check);
// A PNG the run wrote, as 0x00RRGGBB pixels; empty when it cannot be read.
Pixels ReadPng(const std::string& path);
// xdotool with the arguments, on the X display named (the inherited one when empty); the test fails where it does.
void RunXdotool(const std::string& arguments, const std::string& display = {});

// The game program in a real window on a private X server, on a copy of the default data set in a folder of the
// test's own, its diagnostics (the debugger output among them) going to a file there.
class GameProgramTest : public testing::Test {
protected:
    GameProgramTest();
    ~GameProgramTest() override;

    // Starts the program with these variables set besides the folder and the debug output: the test modes' (the
    // input test's screens instead of the intro, the console's test, a world to load, a script), which only the
    // test build's program reads.
    void Start(const char* program = kGame, const std::vector<std::pair<std::string, std::string>>& testModes = {});
    // Starts the test build's program on a script in the test's folder, drawing only the frames the script captures
    // (nothing else looks at the screen), with these variables besides (TAVO_TEST_DRAW=all draws every frame).
    void StartScript(const std::string& script, std::vector<std::pair<std::string, std::string>> testModes = {});
    // Waits until the screen passes the check; the last screenshot (empty when none could be taken).
    Pixels WaitForScreen(const std::function<bool(const Pixels&)>& check, std::chrono::seconds patience = kPatience);
    // Waits until the sky band's mean colour and the ground's centre pass the check, with a world's patience.
    Pixels WaitForLook(const std::function<bool(std::uint32_t sky, std::uint32_t ground)>& check);
    // Holds a key down until the look passes the check (or the patience runs out); the last screenshot.
    Pixels HoldUntil(const std::string& key, const std::function<bool(std::uint32_t sky, std::uint32_t ground)>& check);
    // Waits until the game shows its first picture (a film, a splash picture or the menu: the middle of the screen is
    // no longer black); on a loaded machine the intro's first steps may take minutes.
    bool WaitForFirstPicture();
    // Holds Escape from the intro's first picture until the main menu shows; false when it never did.
    bool SkipTheIntro();
    // Waits until the pixel has the colour; false when it never had.
    bool WaitForPixel(int x, int y, std::uint32_t colour);
    // Waits until the screen passes the check; false, the test failing with what it waited for, when it never did.
    bool WaitFor(const std::function<bool(const Pixels&)>& check, const std::string& what);
    // Waits until the debug log holds the line; false when it never did.
    bool WaitForLog(const std::string& line, std::chrono::seconds patience = kPatience);
    // Real input through the X server's test extension, to whatever window has the pointer or the focus.
    static void Input(const std::string& arguments);
    // Presses the battle screen's orders menu key twice, waiting until the toolbar's switch for it shows off and then
    // on again. A step takes keys and pointer moves in the order they came, so the game has then seen all input given
    // before, and the screen shows a frame drawn after it. Whether it did.
    bool BattleTookEarlierInput();
    // Presses the first button at the point and holds it until a step has seen it down: until the screen shows
    // the button's pressed picture (passes the check), or for a while for widgets without one. Then releases it, the
    // pointer kept on the spot for a while, as a person's would be.
    void Click(int x, int y, const std::function<bool(const Pixels&)>& pressed = {});
    // So, the pressed picture's colour showing at the point.
    void Click(int x, int y, std::uint32_t pressedColour);
    // The program's exit status, or -1 when it did not end in time.
    int WaitForExit(std::chrono::seconds patience = kPatience);
    // When a wait of this patience begun now ends: at the walk's end at the latest.
    std::chrono::steady_clock::time_point Deadline(std::chrono::seconds patience) const;
    // Whether the walk's time has run out; the test fails, saying so, when it has.
    bool WalkTimeRanOut() const;
    std::string Log() const;
    // The end of a long text.
    static std::string Tail(const std::string& text);
    std::string LogPath() const { return fixture_.Path() + "/tavo-e2e.log"; }
    // The test build's scripted run writes a line a step there: the window on top, the screen state, the phase,
    // the campaign's file and its battle key.
    std::string StatePath() const { return fixture_.Path() + "/state.txt"; }
    // That line's part after "step <n>: " for the step; empty when the run wrote none for it.
    std::string StateAt(std::int32_t step) const;
    // The step at which the screen state changed to the value for the n-th time; 0 when it never did.
    std::int32_t EntryStep(std::int32_t screen, int entry) const;
    // A picture the scripted run captured in the test's folder.
    Pixels Captured(const std::string& name) const { return ReadPng(fixture_.Path() + "/" + name); }

    const std::chrono::steady_clock::time_point walkEnd_ = std::chrono::steady_clock::now() + kWalkTime;
    platform::ddraw::testing::XvfbScreen screen_;
    testsupport::FixtureFolder fixture_;
    pid_t program_ = -1;
};

} // namespace e2e
