#include "gamedata/AIOptionsC.h"
#include "tests/e2e/GameProgram.h"
#include "tests/e2e/ScriptedBattle.h"
#include "tests/support/FilmArt.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/films/DataSetFilms.h"
#include "tools/datakit/screens/MultiplayerChoicePictures.h"
#include "util/ObjectStream.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

constexpr const char* kOptionsPage = "menus/options/optionsscreen_tavo.bmp";

// Where the walks click: the main menu's options and quit buttons, the options screen's music switch and Back.
constexpr int kMenuButtonY = 685;
constexpr int kOptionsX = 640;
constexpr int kQuitX = 780;

// A control on a page: its lit (hovered, pressed or "on") picture and that picture's top-left corner.
struct Control {
    const char* file;
    int left;
    int top;
};
constexpr Control kOptionsButton{"menus/gizmos/yellow_button.bmp", 599, 666};
constexpr Control kQuitButton{"menus/gizmos/red_button.bmp", 733, 666};
constexpr Control kMusicSwitch{"menus/gizmos/on_button.bmp", 891, 278};
constexpr Control kBackButton{"menus/gizmos/back_arrow.bmp", 269, 665};
constexpr Control kHostSwitch{datakit::kJoinSwitchFile, 418, 360};
Point Middle(const Control& control) {
    const datakit::Picture& lit = testsupport::KitScreenPicture(control.file);
    return {control.left + lit.Width() / 2, control.top + lit.Height() / 2};
}
bool Lit(const Pixels& pixels, const Control& control) {
    return PictureAt(pixels, control.file, control.left, control.top);
}
bool AtRest(const Pixels& pixels, const char* page, const Control& control) {
    return AtRestOn(pixels, page, 0, 0, control.file, control.left, control.top);
}
bool ShowsPage(const Pixels& pixels, const char* page) {
    return PictureAt(pixels, page, 0, 0);
}
// The message box's window, 250 x 150 with its top-left corner at 387, 309.
bool ShowsTheLoadingBox(const Pixels& pixels) {
    return PictureAt(pixels, "menus/common/plain_window_tavo.bmp", 387, 309) &&
           PixelsNear(pixels, kBlack, 406, 329, 618, 414) > 20;
}

// The splash picture is stretched over the screen; the pages cover it at their own size.
constexpr int kSplashScale = 4;

// The intro (two films of two seconds, two pictures of four), the main menu, the options screen with the music
// switched off and the view range raised a step, Back, and Quit, a step of 35 ms at a time.
constexpr const char* kWalk = R"(# intro
at 20: capture film.png
at 150: capture splash.png
# the main menu, its options button lit under the pointer, then pressed
at 400: capture menu.png
at 405: move 640 685
at 408: capture hover.png
at 410: press left
at 412: release left
# the options screen: music off, view range up
at 460: capture options.png
at 470: move 894 281
at 472: press left
at 474: release left
at 480: move 197 630
at 482: press left
at 484: release left
at 490: capture changed.png
at 500: move 273 669
at 502: press left
at 504: release left
# the main menu again, and quit
at 560: capture menu2.png
at 570: move 780 685
at 572: press left
at 574: release left
)";

// The next start: the main menu, whose options button opens the screen with the saved settings, then the close box.
constexpr const char* kNextStart = R"(at 400: move 640 685
at 410: press left
at 412: release left
at 460: capture options2.png
at 470: close
)";

// From the settled main menu: the multiplayer choice and back with its Back button, then the road into the battle
// (its strategic map, the purchase with a group bought and the loading box captured on the way), and the close box
// once the battle screen has been open a while.
constexpr const char* kMultiplayerWalk = R"(at 400: move 380 685
at 402: press left
at 404: release left
at 450: capture multiplayer.png
at 455: move 310 686
at 457: press left
at 459: release left
at 500: capture menu.png
)";
constexpr const char* kRoadCaptures = R"(at 625: capture strategic.png
at 678: capture purchase.png
at 685: capture loading.png
at 760: capture battle.png
at 770: close
)";

class FrontEndTest : public GameProgramTest {
protected:
    // The options record the game saved.
    QN_Util::RefPtr<QN_AI::AIOptionsC> SavedOptions() const {
        QN_AI::RegisterClass_AIOptionsC();
        // The game's files are read relative to its folder.
        const testsupport::ScopedCurrentFolder inFolder(fixture_.Path());
        QN_Util::ObjectStream stream;
        if (!stream.LoadFile("options.sav") || stream.GetObjectCount() == 0) {
            return nullptr;
        }
        return static_cast<QN_AI::AIOptionsC*>(stream.GetObject(0));
    }
    testing::AssertionResult Probe(const Pixels& pixels, int x, int y, std::uint32_t colour) const {
        if (pixels.empty()) {
            return testing::AssertionFailure() << "no picture";
        }
        if (!Near(At(pixels, x, y), colour, kTolerance)) {
            return testing::AssertionFailure()
                   << "at " << x << "," << y << ": " << Hex(At(pixels, x, y)) << ", not " << Hex(colour);
        }
        return testing::AssertionSuccess();
    }
    // A click in the middle of the control, held until its lit picture shows, or for a while for one that lights
    // only once released.
    void ClickOn(const Control& control, bool litWhilePressed = true) {
        const Point middle = Middle(control);
        if (litWhilePressed) {
            Click(middle.x, middle.y, [&](const Pixels& pixels) { return Lit(pixels, control); });
        } else {
            Click(middle.x, middle.y);
        }
    }
    // Press and release at once, with no step between them.
    static void InstantClick(int x, int y) {
        Input("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }
};

// The scripted walk through the test mode: each step the same length, the input at its step, the frames written as
// pictures. The game plays its intro, opens the main menu with its music, goes to the options, saves the changed
// settings with Back, and quits with exit status 0.
TEST_F(FrontEndTest, AScriptedWalkThroughIntroMenuAndOptions) {
    fixture_.WriteFile("walk.txt", kWalk);
    StartScript("walk.txt");
    // Its 600 steps take as long as the machine needs for them.
    ASSERT_EQ(WaitForExit(300s), 0) << Tail(Log());

    const Pixels film = Captured("film.png");
    ASSERT_FALSE(film.empty()) << Tail(Log());
    EXPECT_FALSE(Near(At(film, 512, 384), kBlack, kTolerance)) << "the first film's picture is in the middle";
    EXPECT_GE(testsupport::FrameCentredOn([&film](std::int32_t x, std::int32_t y) { return At(film, x, y); }, kWidth,
                                          kHeight, testsupport::PaintedFrames(datakit::IntroFilms().front().plan)),
              0)
        << "the first film's own picture";
    EXPECT_TRUE(Probe(film, 5, 5, kBlack)) << "around it the screen is black";
    EXPECT_TRUE(testsupport::PictureShown(Captured("splash.png"), "menus/logos/splash2.bmp", {0, 0, kSplashScale}));

    const Pixels menu = Captured("menu.png");
    EXPECT_TRUE(ShowsPage(menu, kMainMenuPage));
    EXPECT_TRUE(AtRest(menu, kMainMenuPage, kOptionsButton));
    EXPECT_FALSE(Lit(menu, kOptionsButton));
    bool labelInk = false;
    for (int x = 940; x < 1010 && !labelInk; ++x) {
        for (int y = 740; y < 760 && !labelInk; ++y) {
            labelInk = Near(At(menu, x, y), kBlack, 0x30);
        }
    }
    EXPECT_TRUE(labelInk) << "the version label ends at x 1010 in the bottom right corner";
    EXPECT_TRUE(Lit(Captured("hover.png"), kOptionsButton));

    const Pixels options = Captured("options.png");
    EXPECT_TRUE(ShowsPage(options, kOptionsPage));
    EXPECT_TRUE(Lit(options, kMusicSwitch));
    EXPECT_TRUE(AtRest(Captured("changed.png"), kOptionsPage, kMusicSwitch));
    EXPECT_TRUE(ShowsPage(Captured("menu2.png"), kMainMenuPage));
    EXPECT_EQ(StateAt(400), "top MainMenuScreen, screen 0, phase 2, campaign -, battle -");
    EXPECT_EQ(StateAt(460), "top OptionsScreen, screen 0, phase 2, campaign -, battle -");

    const QN_Util::RefPtr<QN_AI::AIOptionsC> saved = SavedOptions();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->musicOn);
    EXPECT_FLOAT_EQ(saved->soldierViewRange, 150.0f);
    const std::string log = Log();
    const std::size_t firstMusic = log.find("play_music(music0.wav)\n");
    EXPECT_NE(firstMusic, std::string::npos) << "the main menu starts its music";
    EXPECT_EQ(log.find("play_music(music0.wav)", firstMusic + 1), std::string::npos) << "switched off, it stays off";
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << Tail(log);

    // The next start reads the saved settings back: the menu stays silent and the options show the music off.
    fixture_.WriteFile("next.txt", kNextStart);
    StartScript("next.txt");
    ASSERT_EQ(WaitForExit(300s), 0) << Tail(Log());
    const Pixels again = Captured("options2.png");
    EXPECT_TRUE(ShowsPage(again, kOptionsPage));
    EXPECT_TRUE(AtRest(again, kOptionsPage, kMusicSwitch));
    EXPECT_EQ(Log().find("play_music(music0.wav)"), std::string::npos) << Tail(Log());
}

// The multiplayer choice opens from the menu's second button on its page, in host mode, and its Back leads to the
// menu; the menu's first button then takes the road into the battle, whose battle screen opens on the battlefield.
TEST_F(FrontEndTest, TheMultiplayerChoiceLeadsBackAndTheFirstButtonLeadsIntoTheBattle) {
    fixture_.WriteFile("road.txt", std::string(kMultiplayerWalk) + kIntoBattle + kRoadCaptures);
    StartScript("road.txt");
    ASSERT_EQ(WaitForExit(300s), 0) << Tail(Log());

    const Pixels multiplayer = Captured("multiplayer.png");
    ASSERT_FALSE(multiplayer.empty()) << Tail(Log());
    EXPECT_TRUE(ShowsPage(multiplayer, datakit::kMultiplayerPageFile));
    EXPECT_TRUE(AtRest(multiplayer, datakit::kMultiplayerPageFile, kHostSwitch)) << "host mode";
    EXPECT_EQ(StateAt(450), "top MultiplayerScreen, screen 5, phase 2, campaign -, battle -");
    EXPECT_TRUE(ShowsPage(Captured("menu.png"), kMainMenuPage));
    EXPECT_TRUE(ShowsTheStrategicMap(Captured("strategic.png")));
    const Pixels purchase = Captured("purchase.png");
    EXPECT_TRUE(ShowsThePurchase(purchase));
    EXPECT_GT(ForceRowInk(purchase, 0), 10) << "the group bought, in the force's list";
    const Pixels loading = Captured("loading.png");
    EXPECT_TRUE(ShowsTheLoadingBox(loading)) << "the loading box with \"Loading Battlefield...\"";
    const std::string chosen = "campaign game\\battles\\hill 108 small.btl, battle 9";
    EXPECT_EQ(StateAt(582), "top GameScreen, screen 8, phase 2, " + chosen);
    EXPECT_EQ(StateAt(625), "top StrategicScreen, screen 11, phase 2, " + chosen);
    EXPECT_EQ(StateAt(678), "top TaskForceScreen, screen 12, phase 2, " + chosen);
    EXPECT_EQ(StateAt(685), "top MessageBoxScreen, screen 12, phase 2, " + chosen);
    EXPECT_EQ(StateAt(760), "top ChatPanel, screen 13, phase 3, " + chosen) << "the battle screen in deployment";
    const Pixels battle = Captured("battle.png");
    ASSERT_FALSE(battle.empty());
    EXPECT_FALSE(Near(At(battle, 512, 700), kBlack, kTolerance)) << "the battlefield";
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

// Every step from the purchase's Next to the battle's first frame shows "Loading Battlefield..." (the build, the
// purchase's switch, the battle screen black until its battle fades in); the first frame without the box is the
// battle screen's in deployment, whose battlefield has faded in within the fade's 0.4 s.
TEST_F(FrontEndTest, TheLoadingBoxStaysUntilTheBattleFadesIn) {
    constexpr int kFirst = 685;
    constexpr int kLast = 815;
    // The fade-in's steps of 35 ms.
    constexpr int kFadeSteps = 12;
    std::string script = kIntoBattle;
    for (int step = kFirst; step <= kLast; ++step) {
        script += CaptureAt(step, "load" + std::to_string(step) + ".png");
    }
    fixture_.WriteFile("loading.txt", script + ScriptLine(kLast + 5, "close"));
    StartScript("loading.txt");
    ASSERT_EQ(WaitForExit(300s), 0) << Tail(Log());

    const auto capture = [this](int step) { return Captured("load" + std::to_string(step) + ".png"); };
    int shown = kFirst;
    for (Pixels pixels = capture(shown); ShowsTheLoadingBox(pixels); pixels = capture(shown)) {
        ++shown;
    }
    ASSERT_GT(shown, kFirst) << "the loading box after Next";
    ASSERT_LE(shown + kFadeSteps, kLast) << "the battle faded in by step " << kLast;
    EXPECT_NE(StateAt(shown).find("screen 13, phase 3"), std::string::npos)
        << "the first frame without the box, step " << shown << ": " << StateAt(shown);
    EXPECT_LT(PixelsNear(capture(shown + kFadeSteps), kBlack, 0, 0, kWidth, kPanelTop), kWidth * kPanelTop / 2)
        << "the battlefield, faded in from step " << shown;
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

// The same road with a person's input through the X server: a held Escape skips the intro, the options screen takes
// a click on the music switch, Back saves, Quit ends the program.
TEST_F(FrontEndTest, RealInputReachesTheOptionsAndQuits) {
    Start();
    ASSERT_TRUE(SkipTheIntro()) << Tail(Log());
    // Buttons take no clicks while the screen fades.
    std::this_thread::sleep_for(kHold);
    ClickOn(kOptionsButton);
    ASSERT_TRUE(WaitFor([](const Pixels& p) { return ShowsPage(p, kOptionsPage); }, "options page"));
    WaitFor([](const Pixels& p) { return Lit(p, kMusicSwitch); }, "music switch on");
    std::this_thread::sleep_for(kHold);
    ClickOn(kMusicSwitch, false);
    EXPECT_TRUE(WaitFor([](const Pixels& p) { return AtRest(p, kOptionsPage, kMusicSwitch); }, "music switch off"));
    ClickOn(kBackButton);
    ASSERT_TRUE(WaitFor([](const Pixels& p) { return ShowsPage(p, kMainMenuPage); }, "main menu"));
    std::this_thread::sleep_for(kHold);
    ClickOn(kQuitButton);
    EXPECT_EQ(WaitForExit(), 0) << Tail(Log());
    const QN_Util::RefPtr<QN_AI::AIOptionsC> saved = SavedOptions();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->musicOn);
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

// The menu draws a frame after each of its steps and no more, and takes clicks whose press and release come within
// one step, as a quick tap or a synthetic click gives them: Options, Back, then Quit.
TEST_F(FrontEndTest, TheMenuDrawsAFrameAStepAtMostAndTakesInstantClicks) {
    Start(kWithTestModes, {{"TAVO_TEST_FRAME_LOG", "1"}});
    ASSERT_TRUE(SkipTheIntro()) << Tail(Log());

    constexpr std::uint32_t kWindowMs = 2000;
    constexpr std::uint32_t kStepMs = 35;
    const std::size_t menuShown = Log().size();
    // The frame times the menu logged since it showed; the program may be writing the last line.
    const auto framesLogged = [&] {
        const std::string log = Log();
        std::istringstream lines(log.substr(menuShown, log.rfind('\n') + 1 - menuShown));
        std::vector<std::uint32_t> times;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("Frame: ", 0) == 0) {
                times.push_back(static_cast<std::uint32_t>(std::stoul(line.substr(7))));
            }
        }
        return times;
    };
    // A loaded machine may hold the program back: wait for the menu's own clock to pass the window.
    std::vector<std::uint32_t> frames;
    const auto giveUp = std::chrono::steady_clock::now() + kPatience;
    do {
        std::this_thread::sleep_for(kHold);
        frames = framesLogged();
    } while ((frames.empty() || frames.back() - frames.front() < kWindowMs) &&
             std::chrono::steady_clock::now() < giveUp);
    ASSERT_FALSE(frames.empty()) << Tail(Log());
    ASSERT_GE(frames.back() - frames.front(), kWindowMs) << "the menu ran for less than the window";
    const auto inWindow =
        std::count_if(frames.begin(), frames.end(), [&](std::uint32_t at) { return at - frames.front() < kWindowMs; });
    EXPECT_LE(inWindow, kWindowMs / kStepMs + 1) << "frames in " << kWindowMs << " ms of the menu";

    InstantClick(kOptionsX, kMenuButtonY);
    ASSERT_TRUE(WaitFor([](const Pixels& p) { return ShowsPage(p, kOptionsPage); }, "options page")) << Tail(Log());
    std::this_thread::sleep_for(kHold);
    InstantClick(Middle(kBackButton).x, Middle(kBackButton).y);
    ASSERT_TRUE(WaitFor([](const Pixels& p) { return ShowsPage(p, kMainMenuPage); }, "main menu")) << Tail(Log());
    std::this_thread::sleep_for(kHold);
    InstantClick(kQuitX, kMenuButtonY);
    EXPECT_EQ(WaitForExit(), 0) << Tail(Log());
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

} // namespace
} // namespace e2e

namespace e2e {
namespace {

// The main window's own message box: its parchment panel and, on it, the text's black ink.
constexpr std::uint32_t kBoxParchment = 0xE8DCC0;
constexpr std::uint32_t kOkFace = 0x8C6C3C;
bool ShowsTheWindowsMessageBox(const Pixels& pixels) {
    return PixelsNear(pixels, kBoxParchment, 292, 200, 732, 568) > 20000 &&
           PixelsNear(pixels, kBlack, 320, 200, 704, 568) > 100;
}

// Where the X server has none of the fonts the system's boxes need, a page picture the data set lacks is reported in
// the game's own window: the box waits for its OK button, clicked through the X server, and the game goes on.
TEST_F(FrontEndTest, AMissingPagePictureIsReportedInTheGamesWindow) {
    ASSERT_TRUE(std::filesystem::remove(fixture_.PathOf(kMainMenuPage)));
    Start(kGame, {{"TAVO_MESSAGEBOX", "shown"}});
    const Pixels box = WaitForScreen(ShowsTheWindowsMessageBox, 4 * kPatience);
    ASSERT_TRUE(ShowsTheWindowsMessageBox(box)) << Tail(Log());
    EXPECT_NE(Log().find("[TAVO Application Error] Unable to open"), std::string::npos) << Tail(Log());
    int buttonY = 0;
    for (int y = 568; y > 200 && buttonY == 0; --y) {
        buttonY = Near(At(box, 512, y), kOkFace, kTolerance) ? y : 0;
    }
    ASSERT_GT(buttonY, 0) << "the OK button";
    Input("mousemove 512 " + std::to_string(buttonY - 6) + " click 1");
    EXPECT_TRUE(WaitFor([](const Pixels& p) { return !ShowsTheWindowsMessageBox(p); }, "the box closed"));
    ASSERT_TRUE(screen_.CloseWindow("TAVO"));
    EXPECT_EQ(WaitForExit(), 0) << Tail(Log());
    EXPECT_EQ(Log().find("Sanitizer"), std::string::npos) << Tail(Log());
}

} // namespace
} // namespace e2e
