#include "XvfbScreen.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform::ddraw::testing {
namespace {

constexpr unsigned long kRed = 0xFF0000;

// Paints the root window of the server behind the name.
void PaintRoot(const std::string& name, unsigned long colour) {
    Display* display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr) << name;
    XSetWindowBackground(display, DefaultRootWindow(display), colour);
    XClearWindow(display, DefaultRootWindow(display));
    XSync(display, False);
    XCloseDisplay(display);
}

// Two machines of one test each have a screen: the first one's screenshot is its own, though DISPLAY now names the
// second's server.
TEST(XvfbScreenGlTest, EachScreenCapturesItsOwnServer) {
    const XvfbScreen first(64, 48);
    const XvfbScreen second(64, 48);
    ASSERT_TRUE(first.IsRunning() && second.IsRunning()) << first.Error() << second.Error();
    ASSERT_NE(first.DisplayName(), second.DisplayName());
    PaintRoot(first.DisplayName(), kRed);
    const std::vector<uint32_t> shown = first.Capture();
    ASSERT_EQ(shown.size(), 64u * 48u);
    EXPECT_EQ(shown[0], kRed);
    EXPECT_EQ(second.Capture().at(0), 0u) << "the second's black root";
}

// A key whose release comes late, as it does from a test's input on a busy machine, was pressed once: the server does
// not repeat it, so that a word typed into the game comes out as typed.
TEST(XvfbScreenGlTest, AKeyHeldPastTheRepeatDelayIsPressedOnce) {
    const XvfbScreen screen(64, 48);
    ASSERT_TRUE(screen.IsRunning()) << screen.Error();
    Display* display = XOpenDisplay(screen.DisplayName().c_str());
    ASSERT_NE(display, nullptr);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 64, 48, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event{}; event.type != MapNotify;) {
        XNextEvent(display, &event);
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    // Well past the servers' usual delay of some 600 ms, after which keys repeat 25 times a second.
    const std::string held = "xdotool keydown a && sleep 1.5 && xdotool keyup a";
    ASSERT_EQ(std::system(("DISPLAY=" + screen.DisplayName() + " sh -c '" + held + "'").c_str()), 0);
    XSync(display, False);
    int presses = 0;
    for (XEvent event{}; XPending(display) > 0;) {
        XNextEvent(display, &event);
        presses += event.type == KeyPress ? 1 : 0;
    }
    XCloseDisplay(display);
    EXPECT_EQ(presses, 1);
}

} // namespace
} // namespace platform::ddraw::testing
