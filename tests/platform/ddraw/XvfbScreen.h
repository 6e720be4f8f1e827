#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ddraw::testing {

// A private X server with one screen of a chosen size, so that a test sees the whole screen as its own: nothing
// else draws there, and a screenshot shows exactly what the program showed. DISPLAY points at it while it runs; its
// own calls reach it even when a later screen took DISPLAY over. Its keys do not repeat: a key held is pressed once.
class XvfbScreen {
public:
    XvfbScreen(int width, int height);
    ~XvfbScreen();
    XvfbScreen(const XvfbScreen&) = delete;
    XvfbScreen& operator=(const XvfbScreen&) = delete;

    bool IsRunning() const { return server_ > 0; }
    const std::string& Error() const { return error_; }
    // The server's display name, ":<n>".
    const std::string& DisplayName() const { return name_; }

    // The screen as 0xRRGGBB values, row by row from the top.
    std::vector<uint32_t> Capture() const;
    // Moves the pointer to a screen position.
    void MovePointer(int x, int y) const;
    // Asks the window of that title to close, as a window manager's close button does; false when there is none.
    bool CloseWindow(const std::string& title) const;

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    pid_t server_ = -1;
    std::string error_;
    std::string name_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

} // namespace platform::ddraw::testing
