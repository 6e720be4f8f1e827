#include "engine/world/toolkits/CharsetFont.h"
#include "tests/platform/ddraw/XvfbScreen.h"
#include "tests/support/FixtureFolder.h"
#include "tools/datakit/BmpWriter.h"
#include "tools/datakit/Picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The environment's fog colour before any world is loaded, which shows wherever no window draws.
constexpr std::uint32_t kSky = 0xC6A6D0;
// Hill 108's fog colour.
constexpr std::uint32_t kHillSky = 0x96B4D2;
constexpr std::uint32_t kBlack = 0x000000;
constexpr auto kPatience = 30s;
constexpr auto kWorldPatience = 120s;
constexpr const char* kGame = TAVO_PROGRAM;
constexpr const char* kWithTestModes = TAVO_TEST_PROGRAM;
// Colours of the input test's pictures (exact in the screen's 16-bit textures but for the grey, the dark grey and
// the banners' halves, which the tolerance covers).
constexpr std::uint32_t kButton = 0x808080;
constexpr std::uint32_t kButtonDown = 0x404040;
constexpr std::uint32_t kButtonHover = 0xFFFF00;
constexpr std::uint32_t kSwitchOff = 0xFF0000;
constexpr std::uint32_t kSwitchOn = 0x00FF00;
constexpr std::uint32_t kRadioOff = 0x0000FF;
constexpr std::uint32_t kRadioOn = 0xFFFFFF;
constexpr std::uint32_t kPopUp = 0xFF00FF;
constexpr std::uint32_t kPanel = 0x00FFFF;
constexpr std::uint32_t kFirstBanner = 0xFF8000;
constexpr std::uint32_t kSecondBanner = 0x8000FF;
constexpr int kTolerance = 10;
// Long enough for several steps of a slow build.
constexpr auto kHold = 1s;

bool Near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            return false;
        }
    }
    return true;
}

// The developer console's grid: 80 cells of 8 x 14 pixels a row from the top-left corner, white text.
constexpr int kConsoleColumns = 80;
constexpr std::uint32_t kConsoleInkLevel = 0xC0;

bool IsConsoleInk(std::uint32_t colour) {
    return ((colour >> 16) & 0xFF) >= kConsoleInkLevel && ((colour >> 8) & 0xFF) >= kConsoleInkLevel &&
           (colour & 0xFF) >= kConsoleInkLevel;
}

// The character whose glyph the cell shows pixel for pixel; '?' for a cell like no glyph.
char ConsoleCell(const std::vector<std::uint32_t>& pixels, int left, int top) {
    const engine::CharsetFontTable& font = engine::CharsetFont();
    for (int glyph = 0; glyph < engine::kCharsetGlyphCount; ++glyph) {
        bool same = true;
        for (int row = 0; row < engine::kCharsetGlyphHeight && same; ++row) {
            const std::uint8_t bits = font[static_cast<std::size_t>(glyph * engine::kCharsetGlyphRows + row)];
            for (int column = 0; column < engine::kCharsetGlyphWidth && same; ++column) {
                const std::uint32_t pixel =
                    pixels[static_cast<std::size_t>(top + row) * kWidth + static_cast<std::size_t>(left + column)];
                same = IsConsoleInk(pixel) == ((bits >> column & 1) != 0);
            }
        }
        if (same) {
            return static_cast<char>(engine::kCharsetFirstCode + glyph);
        }
    }
    return '?';
}

// A row of the console as the screenshot shows it, without the blank cells at its end.
std::string ConsoleRowOnScreen(const std::vector<std::uint32_t>& pixels, int row) {
    std::string text;
    for (int column = 0; column < kConsoleColumns; ++column) {
        text += ConsoleCell(pixels, column * engine::kCharsetGlyphWidth, row * engine::kCharsetGlyphHeight);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string Hex(std::uint32_t colour) {
    std::ostringstream text;
    text << std::hex << colour;
    return text.str();
}

class GameProgramTest : public testing::Test {
protected:
    GameProgramTest() : screen_(kWidth, kHeight) {
        std::filesystem::copy(TAVO_DATA_DIR, fixture_.Path(), std::filesystem::copy_options::recursive);
    }
    ~GameProgramTest() override {
        if (program_ > 0) {
            kill(program_, SIGKILL);
            waitpid(program_, nullptr, 0);
        }
    }

    // Starts the program on the copy of the data set, its diagnostics (the debugger output among them) going to a
    // file; `testModes` set the variables of test modes, each with its value (the input test's screens instead of the
    // intro, the console's test, or a world to load), which only the test build's program reads.
    void Start(const char* program = kGame, std::initializer_list<std::pair<const char*, const char*>> testModes = {}) {
        ASSERT_TRUE(screen_.IsRunning()) << screen_.Error();
        program_ = fork();
        ASSERT_GE(program_, 0);
        if (program_ == 0) {
            const int log = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, STDERR_FILENO);
            setenv("TAVO_INSTALL_PATH", fixture_.Path().c_str(), 1);
            setenv("TAVO_DEBUG", "1", 1);
            for (const auto& [variable, value] : testModes) {
                setenv(variable, value, 1);
            }
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    // Waits until the screen passes the check; the last screenshot (empty when none could be taken).
    std::vector<std::uint32_t> WaitForScreen(const std::function<bool(const std::vector<std::uint32_t>&)>& check,
                                             std::chrono::seconds patience = kPatience) {
        std::vector<std::uint32_t> pixels;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            pixels = screen_.Capture();
            if (!pixels.empty() && check(pixels)) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        return pixels;
    }

    // Waits until the frame shows the sky in the corners: the first screen has faded in.
    std::vector<std::uint32_t> WaitForFrame() {
        return WaitForScreen([](const std::vector<std::uint32_t>& pixels) {
            return Near(At(pixels, 5, 5), kSky, 4) && Near(At(pixels, 1018, 762), kSky, 4);
        });
    }

    // Waits until the sky's corner and the ground's centre pass the check. A frame that draws a world takes long in
    // a sanitized build on a busy machine: the patience is longer.
    std::vector<std::uint32_t> WaitForLook(const std::function<bool(std::uint32_t sky, std::uint32_t ground)>& check) {
        return WaitForScreen(
            [&](const std::vector<std::uint32_t>& pixels) { return check(At(pixels, 5, 5), At(pixels, 512, 700)); },
            kWorldPatience);
    }

    // Holds a key down until the look passes the check (or the patience runs out); the last screenshot.
    std::vector<std::uint32_t> HoldUntil(const std::string& key,
                                         const std::function<bool(std::uint32_t sky, std::uint32_t ground)>& check) {
        Input("keydown " + key);
        std::vector<std::uint32_t> pixels = WaitForLook(check);
        Input("keyup " + key);
        return pixels;
    }

    // Waits until the pixel has the colour; false when it never had.
    bool WaitForPixel(int x, int y, std::uint32_t colour) {
        const std::vector<std::uint32_t> pixels = WaitForScreen(
            [&](const std::vector<std::uint32_t>& shot) { return Near(At(shot, x, y), colour, kTolerance); });
        const bool found = !pixels.empty() && Near(At(pixels, x, y), colour, kTolerance);
        EXPECT_TRUE(found) << "at " << x << "," << y << ": "
                           << (pixels.empty() ? "no screenshot" : Hex(At(pixels, x, y))) << ", not " << Hex(colour);
        return found;
    }

    // Waits until the debug log holds the line; false when it never did.
    bool WaitForLog(const std::string& line) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            if (Log().find(line + "\n") != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "no line \"" << line << "\" in the log, which ends:\n" << Tail(Log());
        return false;
    }

    // Real input through the X server's test extension, to whatever window has the pointer or the focus.
    static void Input(const std::string& arguments) {
        const std::string command = "xdotool " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Presses the first button at the point and holds it until a step has seen it down: until the screen shows
    // the button's pressed picture there, or for a while for widgets without one. Then releases it.
    void Click(int x, int y, std::optional<std::uint32_t> pressedColour = std::nullopt) {
        Input("mousemove " + std::to_string(x) + " " + std::to_string(y));
        Input("mousedown 1");
        if (pressedColour) {
            WaitForPixel(x, y, *pressedColour);
        } else {
            std::this_thread::sleep_for(kHold);
        }
        Input("mouseup 1");
    }

    // The pictures of the input test, labelled in a corner, in the menu folder.
    void WriteTestPictures() const {
        struct File {
            const char* name;
            std::int32_t width;
            std::int32_t height;
            std::uint32_t colour;
        };
        for (const File file :
             {File{"button", 128, 64, kButton}, File{"button_down", 128, 64, kButtonDown},
              File{"button_hover", 128, 64, kButtonHover}, File{"off", 64, 64, kSwitchOff},
              File{"on", 64, 64, kSwitchOn}, File{"radio_off", 64, 64, kRadioOff}, File{"radio_on", 64, 64, kRadioOn},
              File{"popup", 400, 200, kPopUp}, File{"panel", 300, 200, kPanel}, File{"first", 256, 16, kFirstBanner},
              File{"second", 256, 16, kSecondBanner}}) {
            datakit::Picture picture(file.width, file.height, file.colour);
            picture.Label(1, 1, file.name, kBlack);
            fixture_.WriteFile(std::string("menus/inputtest_") + file.name + ".bmp", datakit::Bmp24File(picture));
        }
    }

    // The program's exit status, or -1 when it did not end in time.
    int WaitForExit() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(program_, &status, WNOHANG) == program_) {
                program_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    std::string Log() const {
        std::ifstream file(LogPath());
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The end of a long text.
    static std::string Tail(const std::string& text) {
        constexpr std::size_t kShown = 3000;
        return text.size() > kShown ? text.substr(text.size() - kShown) : text;
    }

    std::string LogPath() const { return fixture_.Path() + "/tavo-e2e.log"; }

    static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
    }

    platform::ddraw::testing::XvfbScreen screen_;
    testsupport::FixtureFolder fixture_;
    pid_t program_ = -1;
};

// The game ignores the test modes' variables.
TEST_F(GameProgramTest, OpensTheIntroWithItsInputDevicesThenClosesInOrder) {
    Start(kGame, {{"TAVO_TEST_SCREEN", "1"}, {"TAVO_TEST_CONSOLE", "1"}, {"TAVO_TEST_WORLD", "Hill 108"}});
    const std::vector<std::uint32_t> pixels = WaitForFrame();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth) * kHeight) << Log();
    // The intro's stand-in draws nothing once it has faded in: the cleared frame shows everywhere.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{1018, 762}, std::pair{512, 384}, std::pair{100, 700}}) {
        EXPECT_TRUE(Near(At(pixels, x, y), kSky, 4)) << "at " << x << "," << y << ": " << Hex(At(pixels, x, y));
    }
    const std::string log = Log();
    EXPECT_NE(log.find("--- Input Devices ---"), std::string::npos) << log;
    EXPECT_NE(log.find("Found: Keyboard (Type: Keyboard)\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Found: Mouse (Type: Mouse)\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("InputTest:"), std::string::npos) << "the test screens stay out of the game";

    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
    EXPECT_TRUE(std::filesystem::exists(fixture_.Path() + "/options.sav"));
}

TEST_F(GameProgramTest, TerminationClosesLikeTheCloseBox) {
    Start();
    ASSERT_FALSE(WaitForFrame().empty());
    kill(program_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

// The test screens answer real mouse and keyboard input: hover and press pictures, a switch, a radio group, typed
// text with Backspace, a pop-up opened under a top-most panel, and a switch of screens with its fade.
TEST_F(GameProgramTest, WidgetsAndWindowsAnswerRealInput) {
    WriteTestPictures();
    Start(kWithTestModes, {{"TAVO_TEST_SCREEN", "1"}});
    ASSERT_TRUE(WaitForLog("InputTest: faded in InputTestScreen"));
    ASSERT_TRUE(WaitForPixel(512, 736, kFirstBanner)) << Log();
    const std::vector<std::uint32_t> first = screen_.Capture();
    struct Key {
        int x, y;
        std::uint32_t colour;
    };
    for (const Key key : {Key{128, 96, kButton}, Key{96, 224, kSwitchOff}, Key{96, 352, kRadioOn},
                          Key{192, 352, kRadioOff}, Key{288, 352, kRadioOff}, Key{5, 5, kSky}}) {
        EXPECT_TRUE(Near(At(first, key.x, key.y), key.colour, kTolerance))
            << "at " << key.x << "," << key.y << ": " << Hex(At(first, key.x, key.y)) << ", not " << Hex(key.colour);
    }

    // Hovering lights the button up; the switch flips on a click and back on the next.
    Input("mousemove 128 96");
    WaitForPixel(128, 96, kButtonHover);
    Input("mousemove 96 224");
    WaitForPixel(128, 96, kButton);
    Click(96, 224);
    EXPECT_TRUE(WaitForLog("InputTest: switch on"));
    WaitForPixel(96, 224, kSwitchOn);
    Click(96, 224);
    EXPECT_TRUE(WaitForLog("InputTest: switch off"));
    WaitForPixel(96, 224, kSwitchOff);

    // The third option of the radio group takes the selection from the first.
    Click(288, 352);
    EXPECT_TRUE(WaitForLog("InputTest: radio 2"));
    WaitForPixel(288, 352, kRadioOn);
    WaitForPixel(96, 352, kRadioOff);

    // A click gives the text field the focus; typed characters and a Backspace arrive through the window's
    // character messages.
    Click(700, 96);
    Input("type --delay 60 hello");
    EXPECT_TRUE(WaitForLog("InputTest: text \"hello\""));
    Input("key BackSpace");
    EXPECT_TRUE(WaitForLog("InputTest: text \"hell\""));

    // The top-most panel, then a pop-up, which goes under it.
    Click(448, 96, kButtonDown);
    EXPECT_TRUE(WaitForLog("InputTest: stack InputTestPanel InputTestScreen"));
    WaitForPixel(880, 590, kPanel);
    Click(288, 96, kButtonDown);
    EXPECT_TRUE(WaitForLog("InputTest: stack InputTestPanel InputTestPopUp InputTestScreen"));
    WaitForPixel(450, 450, kPopUp);
    WaitForPixel(650, 450, kPanel);
    // The modal pop-up keeps the screen's buttons from the mouse; its own button closes it, then the panel's.
    Click(348, 348, kButtonDown);
    EXPECT_TRUE(WaitForLog("InputTest: button close clicked on InputTestPopUp"));
    WaitForPixel(450, 450, kSky);
    Click(852, 552, kButtonDown);
    EXPECT_TRUE(WaitForLog("InputTest: button close clicked on InputTestPanel"));
    WaitForPixel(880, 590, kSky);

    // The next screen replaces the first, fading in from black.
    Click(128, 96, kButtonDown);
    EXPECT_TRUE(WaitForLog("InputTest: stack InputTestScreen2"));
    EXPECT_TRUE(WaitForLog("InputTest: faded in InputTestScreen2"));
    WaitForPixel(512, 736, kSecondBanner);
    WaitForPixel(96, 224, kSky);
    const std::string log = Log();
    EXPECT_LT(log.find("InputTest: loaded InputTestScreen2"), log.find("InputTest: faded in InputTestScreen2"));

    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

// In developer mode the console's key opens the console over the frame; typed lines run as commands, echoed with
// their messages in the console and in the log.
TEST_F(GameProgramTest, TheDeveloperConsoleRunsTypedCommands) {
    std::filesystem::create_directory(std::filesystem::path(fixture_.Path()) / "replays");
    Start(kWithTestModes, {{"TAVO_TEST_CONSOLE", "1"}});
    ASSERT_FALSE(WaitForFrame().empty()) << Log();
    // The keys go to the window under the pointer; hot keys act on what a step finds held.
    Input("mousemove 512 384");
    Input("keydown F2");
    std::this_thread::sleep_for(kHold);
    Input("keyup F2");
    const auto showsRow = [](int row, const std::string& text) {
        return
            [row, text](const std::vector<std::uint32_t>& pixels) { return ConsoleRowOnScreen(pixels, row) == text; };
    };
    std::vector<std::uint32_t> pixels = WaitForScreen(showsRow(14, "Engine V16.01 started."));
    ASSERT_EQ(ConsoleRowOnScreen(pixels, 14), "Engine V16.01 started.") << Log();

    Input("type --delay 60 help");
    Input("key Return");
    EXPECT_TRUE(WaitForLog("help            fps             gring           save_scen       "));
    Input("type --delay 60 fps");
    Input("key Return");
    EXPECT_TRUE(WaitForLog("fps: off"));
    pixels = WaitForScreen(showsRow(14, "fps: off"));
    const std::vector<std::string> expected = {
        "Engine V16.01 started.",
        "help",
        "help            fps             gring           save_scen",
        "loadreplay      savereplay      runreplay       soundtest",
        "opentcpip       closeconnection createsession   skirt",
        "checkdemo       lostest         gactive         gsize",
        "fc              dv              dsp             gclip",
        "wts             statehash",
        "fps",
        "fps: off",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int row = 5 + static_cast<int>(i);
        EXPECT_EQ(ConsoleRowOnScreen(pixels, row), expected[i]) << "console row " << row;
    }
    // Beside and above the console's text the frame shows through.
    EXPECT_TRUE(Near(At(pixels, 1000, 100), kSky, 4)) << Hex(At(pixels, 1000, 100));
    EXPECT_TRUE(Near(At(pixels, 4, 45), kSky, 4)) << Hex(At(pixels, 4, 45));

    // The network's commands: the state digest, and the (empty) order recording saved into the replay folder.
    Input("type --delay 60 statehash");
    Input("key Return");
    Input("type --delay 60 'savereplay first'");
    Input("key Return");
    EXPECT_TRUE(WaitForLog("Replay saved."));
    EXPECT_TRUE(std::regex_search(Log(), std::regex("\nState hash: [0-9a-f]{16}\n"))) << Tail(Log());
    EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(fixture_.Path()) / "replays" / "first"), 8u);

    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

// The world's test mode loads Hill 108 and looks at it from above its south edge: the frame is cleared to the map's
// fog colour and its two fields show below the horizon. The brightness keys darken and brighten the whole frame.
TEST_F(GameProgramTest, ShowsHill108AndItsBrightnessFollowsTheKeys) {
    Start(kWithTestModes, {{"TAVO_TEST_WORLD", "Hill 108"}});
    const std::vector<std::uint32_t> shown =
        WaitForLook([](std::uint32_t sky, std::uint32_t) { return Near(sky, kHillSky, 4); });
    ASSERT_FALSE(shown.empty());
    ASSERT_TRUE(Near(At(shown, 5, 5), kHillSky, 4)) << Hex(At(shown, 5, 5)) << Log();
    // Looking north, the engine's view has east on the left: "FIELD B" (yellow) left, "FIELD A" (green) right.
    const std::uint32_t fieldB = At(shown, 200, 700);
    const std::uint32_t fieldA = At(shown, 800, 700);
    EXPECT_GT(static_cast<int>(fieldA >> 8 & 0xFF) - 40, static_cast<int>(fieldA >> 16 & 0xFF)) << Hex(fieldA);
    EXPECT_GT(static_cast<int>(fieldB >> 16 & 0xFF) - 40, static_cast<int>(fieldB & 0xFF)) << Hex(fieldB);
    const std::uint32_t ground = At(shown, 512, 700);

    const auto brightness = [](std::uint32_t colour) {
        return (colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF);
    };
    const auto darker = [&](std::uint32_t now, std::uint32_t before) {
        return brightness(now) + 60 < brightness(before);
    };
    const std::vector<std::uint32_t> dim = HoldUntil(
        "minus", [&](std::uint32_t sky, std::uint32_t now) { return darker(sky, kHillSky) && darker(now, ground); });
    EXPECT_TRUE(darker(At(dim, 5, 5), kHillSky)) << Hex(At(dim, 5, 5));
    EXPECT_TRUE(darker(At(dim, 512, 700), ground)) << Hex(At(dim, 512, 700));
    const std::vector<std::uint32_t> bright = HoldUntil(
        "equal", [&](std::uint32_t sky, std::uint32_t now) { return darker(kHillSky, sky) && darker(ground, now); });
    EXPECT_TRUE(darker(kHillSky, At(bright, 5, 5))) << Hex(At(bright, 5, 5));
    EXPECT_TRUE(darker(ground, At(bright, 512, 700))) << Hex(At(bright, 512, 700));

    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

} // namespace
