#include "shell/base/MainWindow.h"
#include "shell/base/WindowMessageBox.h"
#include "tests/platform/ddraw/XvfbScreen.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace shell {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The box's colours: its title bar, the parchment under the text, the OK button's face and the text's ink.
constexpr std::uint32_t kTitleFace = 0x5C6440;
constexpr std::uint32_t kParchment = 0xE8DCC0;
constexpr std::uint32_t kOkFace = 0x8C6C3C;
constexpr std::uint32_t kInk = 0x000000;
// The box's title bar and OK button, whole: their faces less a little for their words.
constexpr int kWholeTitleBar = 8000;
constexpr int kWholeButton = 1600;
// Generous: the machine may be loaded.
constexpr auto kPatience = std::chrono::seconds(60);
constexpr auto kPollPause = std::chrono::milliseconds(100);

// Where a colour shows on a captured screen: how many pixels and the rows and columns they span.
struct Spread {
    int count = 0;
    int left = kWidth;
    int right = -1;
    int top = kHeight;
    int bottom = -1;
};

// Where the colour shows within the rows and columns given, the whole screen by default.
Spread SpreadOf(const std::vector<std::uint32_t>& pixels, std::uint32_t colour, int left = 0, int top = 0,
                int right = kWidth, int bottom = kHeight) {
    Spread spread;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            if (pixels[static_cast<std::size_t>(y * kWidth + x)] == colour) {
                ++spread.count;
                spread.left = std::min(spread.left, x);
                spread.right = std::max(spread.right, x);
                spread.top = std::min(spread.top, y);
                spread.bottom = std::max(spread.bottom, y);
            }
        }
    }
    return spread;
}

// Mesa keeps an allocation or two until the program ends; once SDL has unloaded it with the window, the leak check can
// no longer tell whose they are, and its suppressions of the system libraries miss them. The OpenGL libraries loaded
// now stay loaded.
void KeepOpenGlLoaded() {
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* names) {
            static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    for (const std::string& name : loaded) {
        for (const char* part : {"libGL", "mesa", "glapi", "/dri/", "libLLVM"}) {
            if (name.find(part) != std::string::npos) {
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                break;
            }
        }
    }
}

// The game's window on a private X server of its size, which it fills, its message boxes drawn in it; a player beside
// it, on a thread of his own, who waits for a box on the screen, looks at it and answers it through the X server.
class WindowMessageBoxGlTest : public testing::Test {
protected:
    WindowMessageBoxGlTest() : screen_(kWidth, kHeight) {}

    void SetUp() override {
        ASSERT_TRUE(screen_.IsRunning()) << screen_.Error();
        ASSERT_TRUE(CreateMainWindow("TAVO", kWidth, kHeight));
        KeepOpenGlLoaded();
    }
    void TearDown() override { DestroyMainWindow(); }

    // Shows the box and, meanwhile, waits for it on the screen, keeps what the screen showed and answers it with the
    // answer: xdotool's words, given where the box's OK button lies on the screen. Returns once the box has gone; a
    // box that does not show, or does not go for the answer, is ended by a close request after the wait.
    void ShowAndAnswer(const std::string& text, const std::function<std::string(const Spread& ok)>& answer) {
        std::atomic<bool> returned = false;
        std::thread player([&] {
            const Clock::time_point until = Clock::now() + kPatience;
            while (Clock::now() < until) {
                shown_ = screen_.Capture();
                if (shown_.size() == static_cast<std::size_t>(kWidth * kHeight) &&
                    SpreadOf(shown_, kParchment).count > 0) {
                    break;
                }
                std::this_thread::sleep_for(kPollPause);
            }
            const Spread ok = SpreadOf(shown_, kOkFace);
            if (ok.count > 0) {
                answered_ = std::system(("DISPLAY=" + screen_.DisplayName() + " xdotool " + answer(ok)).c_str()) == 0;
            }
            while (!returned && Clock::now() < until) {
                std::this_thread::sleep_for(kPollPause);
            }
            if (!returned) {
                // The box waits for nothing more: a close request ends it, and the test fails below.
                closeRequested_ = screen_.CloseWindow("TAVO");
            }
        });
        ShowMessageBoxInMainWindow("TAVO Application Error", text);
        returned = true;
        player.join();
    }

    platform::ddraw::testing::XvfbScreen screen_;
    std::vector<std::uint32_t> shown_;
    bool answered_ = false;
    bool closeRequested_ = false;
};

// A text far longer than the window holds: the box stays within the window, cut, its title bar, text and OK button
// in view; a click on OK closes it.
TEST_F(WindowMessageBoxGlTest, ALongTextStaysInsideTheWindowAndOkClosesIt) {
    std::string text;
    for (int k = 0; k < 150; ++k) {
        text += "Unable to open menus\\gizmos\\missing.bmp in the data set; ";
    }
    ShowAndAnswer(text, [](const Spread& ok) {
        return "mousemove " + std::to_string((ok.left + ok.right) / 2) + " " +
               std::to_string((ok.top + ok.bottom) / 2) + " click 1";
    });
    const Spread title = SpreadOf(shown_, kTitleFace);
    const Spread parchment = SpreadOf(shown_, kParchment);
    const Spread ok = SpreadOf(shown_, kOkFace);
    EXPECT_GE(title.count, kWholeTitleBar) << "the title bar";
    EXPECT_GE(ok.count, kWholeButton) << "the OK button";
    EXPECT_GT(title.top, 0) << "inside the window";
    EXPECT_LT(ok.bottom, kHeight - 1) << "inside the window";
    // The text's ink on the parchment, all of it above the button.
    EXPECT_GT(SpreadOf(shown_, kInk, parchment.left, title.bottom + 1, parchment.right + 1, ok.top).count, 1000)
        << "the text";
    EXPECT_EQ(SpreadOf(shown_, kInk, parchment.left, ok.top, parchment.right + 1, parchment.bottom + 1).count, 0)
        << "no text by the button";
    EXPECT_TRUE(answered_) << "xdotool";
    EXPECT_FALSE(closeRequested_) << "OK closed the box";
}

// Enter closes the box as OK does.
TEST_F(WindowMessageBoxGlTest, EnterClosesTheBox) {
    // The pointer in the window, away from the box.
    ShowAndAnswer("Unable to open menus\\mainmenu\\main_screen_tavo.bmp",
                  [](const Spread&) { return "mousemove 512 80 key Return"; });
    EXPECT_GE(SpreadOf(shown_, kOkFace).count, kWholeButton) << "the OK button";
    EXPECT_TRUE(answered_) << "xdotool";
    EXPECT_FALSE(closeRequested_) << "Enter closed the box";
}

} // namespace
} // namespace shell
