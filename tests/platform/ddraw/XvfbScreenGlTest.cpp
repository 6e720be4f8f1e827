#include "XvfbScreen.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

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

} // namespace
} // namespace platform::ddraw::testing
