#include "engine/world/toolkits/CharsetFont.h"
#include "gamedata/AIOptionsC.h"
#include "tests/e2e/GameProgram.h"
#include "tests/support/CommandOutput.h"
#include "tools/datakit/OptionsFile.h"
#include "tools/datakit/formats/BmpWriter.h"
#include "tools/datakit/painting/Picture.h"
#include "tools/datakit/world/KitTrees.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// The environment's fog colour before any world is loaded, which shows wherever no window draws.
constexpr std::uint32_t kSky = 0xC6A6D0;
// Hill 108's fog colour.
constexpr std::uint32_t kHillSky = 0x96B4D2;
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

// The pictures of the input test, labelled in a corner, in the menu folder.
void WriteTestPictures(const testsupport::FixtureFolder& fixture) {
    struct File {
        const char* name;
        std::int32_t width;
        std::int32_t height;
        std::uint32_t colour;
    };
    for (const File file :
         {File{"button", 128, 64, kButton}, File{"button_down", 128, 64, kButtonDown},
          File{"button_hover", 128, 64, kButtonHover}, File{"off", 64, 64, kSwitchOff}, File{"on", 64, 64, kSwitchOn},
          File{"radio_off", 64, 64, kRadioOff}, File{"radio_on", 64, 64, kRadioOn}, File{"popup", 400, 200, kPopUp},
          File{"panel", 300, 200, kPanel}, File{"first", 256, 16, kFirstBanner},
          File{"second", 256, 16, kSecondBanner}}) {
        datakit::Picture picture(file.width, file.height, file.colour);
        picture.Label(1, 1, file.name, kBlack);
        fixture.WriteFile(std::string("menus/inputtest_") + file.name + ".bmp", datakit::Bmp24File(picture));
    }
}

// The game ignores the test modes' variables.
TEST_F(GameProgramTest, OpensTheIntroWithItsInputDevicesThenClosesInOrder) {
    Start(kGame, {{"TAVO_TEST_SCREEN", "1"},
                  {"TAVO_TEST_CONSOLE", "1"},
                  {"TAVO_TEST_WORLD", "Hill 108"},
                  {"TAVO_TEST_SCRIPT", "no such script"}});
    ASSERT_TRUE(WaitForFirstPicture());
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
    ASSERT_TRUE(WaitForFirstPicture());
    kill(program_, SIGTERM);
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

// The test screens answer real mouse and keyboard input: hover and press pictures, a switch, a radio group, typed
// text with Backspace, a pop-up opened under a top-most panel, and a switch of screens with its fade.
TEST_F(GameProgramTest, WidgetsAndWindowsAnswerRealInput) {
    WriteTestPictures(fixture_);
    Start(kWithTestModes, {{"TAVO_TEST_SCREEN", "1"}});
    ASSERT_TRUE(WaitForLog("InputTest: faded in InputTestScreen"));
    ASSERT_TRUE(WaitForPixel(512, 736, kFirstBanner)) << Log();
    const Pixels first = screen_.Capture();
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
    Start(kWithTestModes, {{"TAVO_TEST_CONSOLE", "1"}});
    ASSERT_TRUE(WaitForPixel(kSkyX, kSkyY, kSky)) << Log();
    // The keys go to the window under the pointer; hot keys act on what a step finds held.
    Input("mousemove 512 384");
    Input("keydown F2");
    std::this_thread::sleep_for(kHold);
    Input("keyup F2");
    const auto showsRow = [](int row, const std::string& text) {
        return [row, text](const Pixels& pixels) { return ConsoleRowOnScreen(pixels, row) == text; };
    };
    Pixels pixels = WaitForScreen(showsRow(14, "Engine V16.01 started."));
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

    // The network's commands: the state digest, and the (empty) order recording saved into the data set's replay
    // folder.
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

// A colour of the sky, its clouds or its haze: none of the land's, nor the black of a frame not drawn yet.
bool IsSkyColour(std::uint32_t colour) {
    const auto blue = static_cast<int>(colour & 0xFF);
    return blue >= static_cast<int>(colour >> 16 & 0xFF) && blue >= static_cast<int>(colour >> 8 & 0xFF) && blue > 0x60;
}

int Brightness(std::uint32_t colour) {
    return static_cast<int>((colour >> 16 & 0xFF) + (colour >> 8 & 0xFF) + (colour & 0xFF));
}

// The sky band above Hill 108 once the frame has faded in: nearly all of it the kit's sky, pale toward the horizon,
// and little of it the map's fog colour the frame is cleared to (a cloud's fading edge may pass through it).
bool ShowsHill108Sky(const Pixels& pixels) {
    return SkyBandShare(pixels, [](std::uint32_t c) { return IsSkyColour(c) && !Near(c, kHillSky, 12); }) > 0.9 &&
           Brightness(SkyBandColour(pixels)) > 600;
}

// The world's test mode loads Hill 108 and looks at it from above its south edge: the kit's sky (blue, its clouds
// and the haze toward the horizon) shows above the hill, not the map's fog colour the frame is cleared to, the two
// fields show below it and the house, the scenery, the wall and the pond stand on them. The brightness keys darken and
// brighten the whole frame.
TEST_F(GameProgramTest, ShowsHill108UnderItsSkyAndItsBrightnessFollowsTheKeys) {
    Start(kWithTestModes, {{"TAVO_TEST_WORLD", "Hill 108"}});
    // The frame fades in: the fields are read once two pictures in a row show them alike.
    std::uint32_t lastA = 0;
    std::uint32_t lastB = 0;
    const Pixels shown = WaitForScreen(
        [&](const Pixels& pixels) {
            const bool settled =
                ShowsHill108Sky(pixels) && At(pixels, 800, 700) == lastA && At(pixels, 300, 660) == lastB;
            lastA = At(pixels, 800, 700);
            lastB = At(pixels, 300, 660);
            return settled;
        },
        kWorldPatience);
    ASSERT_FALSE(shown.empty());
    ASSERT_TRUE(ShowsHill108Sky(shown)) << Hex(SkyBandColour(shown)) << "\n" << Log();
    const std::uint32_t sky = SkyBandColour(shown);
    // Looking north, the engine's view has east on the left: the wheat (yellow) left of the road, the meadow (green)
    // right of it.
    const std::uint32_t wheat = At(shown, 300, 660);
    const std::uint32_t meadow = At(shown, 800, 700);
    EXPECT_GT(static_cast<int>(meadow >> 8 & 0xFF) - 40, static_cast<int>(meadow >> 16 & 0xFF)) << Hex(meadow);
    EXPECT_GT(static_cast<int>(wheat >> 16 & 0xFF) - 40, static_cast<int>(wheat & 0xFF)) << Hex(wheat);
    const std::uint32_t ground = At(shown, 512, 700);
    // Below on the left the farmhouse (its near corner at the frame's edge) and the bush beside it stand in the
    // wheat, lit by the map's own lights (a sun and an ambient grey): the house's grey stone and slate far less
    // coloured than the wheat, the bush's green dimmer than the field.
    const auto saturation = [](std::uint32_t colour) {
        const int r = static_cast<int>(colour >> 16 & 0xFF);
        const int g = static_cast<int>(colour >> 8 & 0xFF);
        const int b = static_cast<int>(colour & 0xFF);
        return std::max({r, g, b}) - std::min({r, g, b});
    };
    // The bush sways and its leaves are shaded from near black to the field's green, so it is counted over a square
    // that holds it in any pose: pixels whose green stands well above their red and blue, darker than the meadow.
    const auto leafy = [](std::uint32_t colour) {
        const int r = static_cast<int>(colour >> 16 & 0xFF), g = static_cast<int>(colour >> 8 & 0xFF),
                  b = static_cast<int>(colour & 0xFF);
        return g >= 0x18 && g < 0xA0 && 10 * g >= 14 * std::max(r, b);
    };
    const auto leaves = [&](int left, int top, int right, int bottom) {
        const Pixels part = Region(shown, left, top, right, bottom);
        return std::count_if(part.begin(), part.end(), leafy);
    };
    EXPECT_LT(saturation(At(shown, 15, 700)) + 30, saturation(wheat)) << "house " << Hex(At(shown, 15, 700));
    // The bush, some 40 pixels across about (220, 690), covers over a thousand pixels of its square; the ground between
    // it and the house shows none of its green.
    EXPECT_GT(leaves(180, 650, 260, 730), 500) << "bush";
    EXPECT_LT(leaves(90, 660, 150, 720), 20) << "between them";
    // The red wall west of the hill (on the right), a sliver seen from its east side.
    std::int32_t wall = 0;
    for (std::int32_t y = 0; y < 768; ++y) {
        for (std::int32_t x = 512; x < 1024; ++x) {
            const std::uint32_t p = At(shown, x, y);
            const auto red = static_cast<int>(p >> 16 & 0xFF);
            wall += red - 60 > static_cast<int>(p >> 8 & 0xFF) && red - 60 > static_cast<int>(p & 0xFF) ? 1 : 0;
        }
    }
    EXPECT_GT(wall, 100);
    // The pond beyond the hill on the right: one of its frames' deep blues.
    std::int32_t pond = 0;
    for (std::int32_t y = 150; y < 260; ++y) {
        for (std::int32_t x = 700; x < 950; ++x) {
            const std::uint32_t p = At(shown, x, y);
            const auto blue = static_cast<int>(p & 0xFF);
            pond += blue > 90 && blue >= static_cast<int>(p >> 16 & 0xFF) + 50 &&
                            blue >= static_cast<int>(p >> 8 & 0xFF) + 30
                        ? 1
                        : 0;
        }
    }
    EXPECT_GT(pond, 200);

    const auto darker = [&](std::uint32_t now, std::uint32_t before) {
        return Brightness(now) + 60 < Brightness(before);
    };
    const Pixels dim = HoldUntil(
        "minus", [&](std::uint32_t top, std::uint32_t now) { return darker(top, sky) && darker(now, ground); });
    EXPECT_TRUE(darker(SkyBandColour(dim), sky)) << Hex(SkyBandColour(dim));
    EXPECT_TRUE(darker(At(dim, 512, 700), ground)) << Hex(At(dim, 512, 700));
    // A white cloud cannot get brighter than it was: the brightened sky is set against the darkened one.
    const std::uint32_t dimSky = SkyBandColour(dim);
    const Pixels bright = HoldUntil(
        "equal", [&](std::uint32_t top, std::uint32_t now) { return darker(dimSky, top) && darker(ground, now); });
    EXPECT_TRUE(darker(dimSky, SkyBandColour(bright))) << Hex(SkyBandColour(bright));
    EXPECT_TRUE(darker(ground, At(bright, 512, 700))) << Hex(At(bright, 512, 700));

    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

// The frames the frame log has told of so far.
std::size_t FramesDrawn(const std::string& log) {
    std::size_t frames = 0;
    for (std::size_t at = log.find("Frame: "); at != std::string::npos; at = log.find("Frame: ", at + 1)) {
        ++frames;
    }
    return frames;
}

// Looking straight up over Hill 108 (the view's key held until the camera tilts no further) the sky shows soft clouds
// drifting over the blue: wherever a sharp edge crosses the view (a bright cloud against the blue within a few
// pixels), it never runs on straight for long, as the edges of a painted checker of squares ran across the whole view.
TEST_F(GameProgramTest, LookingUpOverHill108ShowsSoftCloudsAndNoSquares) {
    Start(kWithTestModes, {{"TAVO_TEST_WORLD", "Hill 108"}, {"TAVO_TEST_FRAME_LOG", "1"}});
    // The view, but its edges and the toolbar.
    constexpr int kLeft = 64;
    constexpr int kTop = 64;
    constexpr int kRight = 960;
    constexpr int kBottom = 704;
    const auto inView = [&](const Pixels& pixels, const std::function<bool(std::uint32_t)>& check) {
        return ShareOf(pixels, kLeft, kTop, kRight, kBottom, check);
    };
    ASSERT_TRUE(ShowsHill108Sky(WaitForScreen(ShowsHill108Sky, kWorldPatience))) << Log();
    // The pointer in the window, away from the view and its edges (where it would move the camera).
    Input("mousemove 20 740");
    // With the fast key held the camera tilts 0.14 radians a step, a step a frame: forty frames take it from
    // looking down at the hill to straight up, where it stops.
    Input("keydown Shift_L");
    Input("keydown t");
    const std::size_t held = FramesDrawn(Log());
    const auto tilted = [&](const Pixels&) { return FramesDrawn(Log()) >= held + 40; };
    const bool up = tilted(WaitForScreen(tilted, kWorldPatience));
    Input("keyup t");
    Input("keyup Shift_L");
    ASSERT_TRUE(up) << "the view's key was held for forty frames\n" << Log();
    const Pixels sky = screen_.Capture();
    ASSERT_GT(inView(sky, IsSkyColour), 0.995) << "the view looks up into the sky";
    EXPECT_GT(inView(sky, [](std::uint32_t c) { return (c & 0xFF) > (c >> 16 & 0xFF) + 80; }), 0.05)
        << "blue sky shows";
    // A sharp edge: the brightness changes by more than a third of white's within kSpan pixels. Each column's and
    // each row's run of them along the edge.
    constexpr int kSpan = 24;
    constexpr int kSharp = 240;
    const auto brightness = [&](int x, int y) { return Brightness(At(sky, x, y)); };
    int longest = 0;
    std::vector<int> downRuns(kWidth, 0);
    for (int y = kTop; y < kBottom; ++y) {
        int acrossRun = 0;
        for (int x = kLeft; x < kRight; ++x) {
            int& downRun = downRuns[static_cast<std::size_t>(x)];
            downRun = std::abs(brightness(x, y) - brightness(x + kSpan, y)) > kSharp ? downRun + 1 : 0;
            acrossRun = std::abs(brightness(x, y) - brightness(x, y + kSpan)) > kSharp ? acrossRun + 1 : 0;
            longest = std::max({longest, downRun, acrossRun});
        }
    }
    EXPECT_LT(longest, 100) << "a sharp edge runs straight for " << longest << " pixels";

    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

// Hill 108's trees stand on the hill in their species' leaves, drawn from the kit's species models once the
// vegetation of the mini-data file is read: the firs' dark needles, the copper beeches' (the maple's name) purple
// leaves and the hedges' deep green along the fields, each counted by the tone the data kit paints its leaves about.
TEST_F(GameProgramTest, ShowsHill108sTrees) {
    Start(kWithTestModes, {{"TAVO_TEST_WORLD", "Hill 108"}});
    const auto leaves = [](std::string_view name) {
        return std::find_if(datakit::kKitTreeSpecies.begin(), datakit::kKitTreeSpecies.end(),
                            [&](const datakit::KitTreeSpecies& s) { return s.name == name; })
            ->leaves;
    };
    const auto count = [](const Pixels& pixels, std::uint32_t colour) {
        return std::count_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return Near(p, colour, 24); });
    };
    const std::uint32_t fir = leaves("fir");
    const std::uint32_t beech = leaves("maple");
    const std::uint32_t hedge = leaves("bush");
    const auto showsTrees = [&](const Pixels& pixels) {
        return count(pixels, fir) > 100 && count(pixels, beech) > 100 && count(pixels, hedge) > 50;
    };
    // The frame fades in: the trees are counted on the first picture that shows them all.
    const Pixels shown = WaitForScreen(showsTrees, kWorldPatience);
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(count(shown, fir), 100) << "fir";
    EXPECT_GT(count(shown, beech), 100) << "copper beech";
    EXPECT_GT(count(shown, hedge), 50) << "hedge";
    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

// The battle's test mode creates Hill 108 Small from the forces its file lists, on its world, then frees it again.
TEST_F(GameProgramTest, CreatesAndFreesHill108Small) {
    Start(kWithTestModes, {{"TAVO_TEST_BATTLE", "Hill 108 Small"}});
    ASSERT_TRUE(WaitForLog("BattleTest: freed, no battle", kBattlePatience)) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("BattleTest: created 4 groups"), std::string::npos) << log;
    EXPECT_NE(log.find("cover map 144 x 144"), std::string::npos) << "the data set's own cover map " << log;
    // The computer opponent's map lies over the world's square grid, side 0 holding the location in its zone.
    EXPECT_NE(log.find("strategic map 36 x 36, victory points 100 and 0"), std::string::npos) << log;
    EXPECT_NE(log.find("map manager shut down"), std::string::npos) << log;
    EXPECT_EQ(log.find("Need a Main World"), std::string::npos) << log;
    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

// A picture's brightness: the mean of its pixels' channel sums; 0 for none.
std::int64_t MeanBrightness(const Pixels& pixels) {
    std::int64_t sum = 0;
    for (const std::uint32_t colour : pixels) {
        sum += Brightness(colour);
    }
    return pixels.empty() ? 0 : sum / static_cast<std::int64_t>(pixels.size());
}

// The battle's test mode keeps a battle on the screen from the world test's camera. The globe around the viewer shows
// one of the rain's frames each frame, each frame's pale streaks further down than the last's: once the rain battle
// shows, pictures a little apart differ over many pixels where the streaks fell on, while the dry Hill 108 Small's
// pictures differ only where a soldier stirs or a tree sways in the wind. Closing the window frees the battle.
TEST_F(GameProgramTest, ARainBattleShowsTheWeatherGlobe) {
    struct Case {
        const char* battle;
        const char* created; // the end of the set-up line
    };
    const Case cases[] = {
        {"Hill 108 Rain", "weather 1, cover map 144 x 144"},
        {"Hill 108 Small", "cover map 144 x 144"},
    };
    // A streak's pale blue grey, bluer than the fields, the trees and the men: what the rain adds or takes away.
    const auto streaked = [](std::uint32_t colour) {
        const int r = static_cast<int>(colour >> 16 & 0xFF), g = static_cast<int>(colour >> 8 & 0xFF),
                  b = static_cast<int>(colour & 0xFF);
        return b >= r + 0x18 && b >= g && std::min({r, g, b}) >= 0x60;
    };
    // The pixels of the near ground (below the sky, the pond and the far hedges) whose colours are far apart in two
    // pictures, one of them a streak's.
    constexpr int kNearGroundTop = 300;
    const auto changed = [&](const Pixels& a, const Pixels& b) {
        std::int64_t count = 0;
        for (int y = kNearGroundTop; y < kHeight && !a.empty() && !b.empty(); ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t before = At(a, x, y);
                const std::uint32_t after = At(b, x, y);
                count += !Near(before, after, 24) && (streaked(before) || streaked(after)) ? 1 : 0;
            }
        }
        return count;
    };
    // Of each battle, the changes between pictures in a row, fewest first.
    constexpr int kPairs = 5;
    std::vector<std::vector<std::int64_t>> changes;
    for (const Case& c : cases) {
        Start(kWithTestModes, {{"TAVO_TEST_BATTLE", c.battle}, {"TAVO_TEST_BATTLE_FRAMES", "100000"}});
        ASSERT_TRUE(WaitForLog(c.created)) << Log();
        // Once the battle shows: its ground where the empty frame showed the environment's fog.
        const auto battleShown = [&](const Pixels& p) {
            const std::uint32_t ground = At(p, kWidth / 2, 700) & 0xFFFFFF;
            return ground != 0 && !Near(ground, kSky, 8);
        };
        const Pixels first = WaitForScreen(battleShown, kWorldPatience);
        ASSERT_TRUE(!first.empty() && battleShown(first))
            << c.battle
            << " never showed its ground: " << (first.empty() ? "no screenshot" : Hex(At(first, kWidth / 2, 700)))
            << "\n"
            << Tail(Log());
        // Faded in: the whole view's brightness, which the fade raises everywhere at once, holds still; the rain's
        // streaks and the stirring men move it by a fraction of a level.
        Pixels last = first;
        bool still = false;
        for (const auto deadline = Deadline(kWorldPatience); !still && std::chrono::steady_clock::now() < deadline;) {
            std::this_thread::sleep_for(300ms);
            const Pixels next = screen_.Capture();
            still = !next.empty() && std::abs(MeanBrightness(next) - MeanBrightness(last)) <= 2;
            last = next;
        }
        ASSERT_TRUE(still) << c.battle << "'s view never held still, last at brightness " << MeanBrightness(last)
                           << "\n"
                           << Tail(Log());
        changes.emplace_back();
        for (int k = 0; k < kPairs; ++k) {
            std::this_thread::sleep_for(300ms);
            const Pixels next = screen_.Capture();
            changes.back().push_back(changed(last, next));
            last = next;
        }
        std::sort(changes.back().begin(), changes.back().end());
        ASSERT_TRUE(screen_.CloseWindow("TAVO")) << c.battle << ": no window to close\n" << Tail(Log());
        EXPECT_EQ(WaitForExit(), 0) << Log();
        EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
    }
    // The globe may show the same frame in pictures running, the more so on a busy machine, so the rain's most
    // changed pair is set against the dry battle's: the rain moves over a five-hundredth of the screen and several
    // times what changes in the dry battle's pale blue greys.
    const std::int64_t rain = changes[0].back();
    const std::int64_t dry = changes[1].back();
    EXPECT_GT(rain, kWidth * kHeight / 500) << "rain " << rain << ", dry " << dry;
    EXPECT_GT(rain, 4 * dry) << "rain " << rain << ", dry " << dry;
}

// The digest lines of a log or an output, in their order.
std::vector<std::string> DigestLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.rfind("BattleRun: step ", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The game's own loop plays an order file as the headless runner does: one battle, the same digests at the same
// steps, while both sides think and fight and a barrage falls (called at step 120).
TEST_F(GameProgramTest, PlaysAnOrderFileAsTheHeadlessRunnerDoes) {
    const std::string orders = fixture_.PathOf("orders/hill 108 small.txt");
    Start(kWithTestModes, {{"TAVO_TEST_BATTLE", "Hill 108 Small"},
                           {"TAVO_TEST_ORDERS", orders},
                           {"TAVO_TEST_STEPS", "150"},
                           {"TAVO_TEST_EVERY", "10"},
                           {"TAVO_TEST_SEED", "7"}});
    ASSERT_TRUE(WaitForLog("BattleTest: freed, no battle", kBattlePatience)) << Log();
    const std::vector<std::string> played = DigestLines(Log());
    const testsupport::CommandOutput runner = testsupport::RunCommand(
        testsupport::ShellQuoted(TAVO_BATTLERUN) + " " + testsupport::ShellQuoted(fixture_.Path()) +
        " 'Hill 108 Small' 150 10 " + testsupport::ShellQuoted(orders) + " 7");
    ASSERT_EQ(runner.status, 0) << runner.text;
    // A digest and its shares every 10 of 150 steps.
    EXPECT_EQ(played.size(), 30u) << Log();
    EXPECT_EQ(played, DigestLines(runner.text)) << Log();
    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Log();
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Log();
}

// What a picture shows of a barrage: in the middle of the frame, below the hill's crest, where the scene itself has
// no orange (the maples beyond the crest share the flashes' colour) and nothing paler than its fields, the shells'
// flashes and puffs; on the road at the bottom middle, where the target lies, the marker smoke.
struct BarrageLook {
    // Flash frames: an orange drawn darker than the kit's, blue well below red (a dirt kick-up's brown has more).
    std::int64_t flash = 0;
    // The shells' grey smoke puffs, added to the ground: pale, still tinted by the field beneath.
    std::int64_t puff = 0;
    // The marker smoke rising from the target, the kit's white smoke in the map's light: a grey without the tint of
    // the road, the fields or the trees, none of which is so grey.
    std::int64_t marker = 0;
};

BarrageLook LookForBarrage(const Pixels& pixels) {
    BarrageLook look;
    for (int y = 340; y < kHeight; ++y) {
        for (int x = 128; x < 896; ++x) {
            const std::uint32_t p = At(pixels, x, y);
            const int r = static_cast<int>(p >> 16 & 0xFF), g = static_cast<int>(p >> 8 & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            const int least = std::min({r, g, b});
            const int spread = std::max({r, g, b}) - least;
            if (y < 720) {
                look.flash += r >= 0x50 && 2 * g >= r && 10 * g <= 8 * r && 4 * b <= r ? 1 : 0;
                look.puff += least >= 0x80 && spread >= 0x30 ? 1 : 0;
            }
            look.marker += x >= 384 && x < 640 && y >= 660 && least >= 0x50 && spread < 0x10 ? 1 : 0;
        }
    }
    return look;
}

// The last step whose digest the log holds; 0 before the first.
std::int32_t LastLoggedStep(const std::string& log) {
    const std::string prefix = "BattleRun: step ";
    const std::size_t at = log.rfind(prefix);
    return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + prefix.size());
}

// A barrage called on the road below the hill, in front of the battle test's camera and short of the hedgerows that
// would hide its flashes: its delay, shortened in the options file to the least it takes, lets the shells land within
// seconds of the call (step 5), not half a minute. Once the frame has faded in, before the first shell and before the
// marker smoke has risen into view, the frame shows no flash, no puff and no marker smoke; then the flashes, the
// shells' smoke puffs and the marker smoke show, each at its own time: a flash lasts a few frames, the smoke stays.
TEST_F(GameProgramTest, AScriptedBarrageShowsExplosionsAndSmokeAtItsTarget) {
    datakit::OptionsFields options;
    options.delays = {30000, QN_AI::AIOptionsC::kMinDelayMs, 30000};
    fixture_.WriteFile("options.sav", datakit::OptionsFile(options));
    fixture_.WriteFile("orders/barrage.txt", "5 0 support barrage - 180 60\n");
    // The run lasts until the window closes, logging each step's digest. Under the default seed the shells of the
    // first salvos fall in the middle of the frame; other seeds may scatter them beyond the crest.
    Start(kWithTestModes, {{"TAVO_TEST_BATTLE", "Hill 108 Small"},
                           {"TAVO_TEST_ORDERS", fixture_.PathOf("orders/barrage.txt")},
                           {"TAVO_TEST_STEPS", "100000"},
                           {"TAVO_TEST_EVERY", "1"},
                           {"TAVO_TEST_BATTLE_FRAMES", "1"}});
    // Faded in: the whole view's brightness, which the fade raises everywhere at once, holds still while the battle
    // plays on for a few steps (a busy machine may draw no new frame for a while, so time alone tells nothing).
    constexpr std::int32_t kStepsApart = 5;
    Pixels before;
    Pixels last;
    bool still = false;
    const auto deadline = std::chrono::steady_clock::now() + kWorldPatience;
    while (!still && std::chrono::steady_clock::now() < deadline) {
        last = before;
        const std::int32_t step = LastLoggedStep(Log());
        while (LastLoggedStep(Log()) < step + kStepsApart && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        before = screen_.Capture();
        still = LastLoggedStep(Log()) >= step + kStepsApart && !last.empty() && !before.empty() &&
                MeanBrightness(before) > 0 && std::abs(MeanBrightness(before) - MeanBrightness(last)) <= 2;
    }
    // Otherwise the frame came dark or mid-fade, and would show no barrage whatever the battle did.
    ASSERT_TRUE(still) << "the view never held still for " << kStepsApart << " steps in " << kWorldPatience.count()
                       << " s: its brightness " << MeanBrightness(last) << ", then " << MeanBrightness(before)
                       << ", at step " << LastLoggedStep(Log()) << "\n"
                       << Tail(Log());
    // The painted fields have a few pale, tinted highlights of their own: the quiet frame shows a third of the
    // shelled one's least at most.
    constexpr std::int64_t kEnough = 300;
    const BarrageLook quiet = LookForBarrage(before);
    EXPECT_LT(quiet.flash, kEnough / 3) << "at step " << LastLoggedStep(Log());
    EXPECT_LT(quiet.puff, kEnough / 3) << "at step " << LastLoggedStep(Log());
    EXPECT_LT(quiet.marker, kEnough / 3) << "at step " << LastLoggedStep(Log());

    BarrageLook most;
    const auto shelled = [&] { return most.flash > kEnough && most.puff > kEnough && most.marker > kEnough; };
    WaitForScreen(
        [&](const Pixels& p) {
            const BarrageLook look = LookForBarrage(p);
            most = {std::max(most.flash, look.flash), std::max(most.puff, look.puff),
                    std::max(most.marker, look.marker)};
            return shelled();
        },
        kWorldPatience);
    EXPECT_TRUE(shelled()) << "flash " << most.flash << ", puff " << most.puff << ", marker " << most.marker << "\n"
                           << Tail(Log());
    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Tail(Log());
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

} // namespace
} // namespace e2e
