#include "XvfbScreen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::ddraw::testing {
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

// The first window of that title under `window`, depth first; None when there is none.
Window FindWindow(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        const bool found = title == name;
        XFree(name);
        if (found) {
            return window;
        }
    }
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = None;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == None; ++i) {
            found = FindWindow(display, children[i], title);
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

} // namespace

XvfbScreen::XvfbScreen(int width, int height) : width_(width), height_(height) {
    int ready[2];
    if (pipe(ready) != 0) {
        error_ = "no pipe";
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        // The server needs none of what the test program had preloaded.
        unsetenv("LD_PRELOAD");
        const std::string fd = std::to_string(ready[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // -br: a black root window, so that nothing but the program's own window shows colour. -fp built-ins: a
        // plain server's fonts alone, with which the system's message boxes cannot be shown, whatever is installed.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-br",
               "-noreset", "-fp", "built-ins", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    if (child < 0 || number.empty()) {
        error_ = "Xvfb did not start";
        if (child > 0) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
        return;
    }
    server_ = child;
    name_ = ":" + number;
    // A test's key is let go late when the machine is busy: the server would repeat it, doubling a typed letter.
    if (const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(name_.c_str())); display) {
        XAutoRepeatOff(display.get());
        XSync(display.get(), False);
    }
    if (const char* display = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        previousDisplay_ = display;
    }
    setenv("DISPLAY", name_.c_str(), 1);
}

XvfbScreen::~XvfbScreen() {
    if (server_ > 0) {
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
    if (hadDisplay_) {
        setenv("DISPLAY", previousDisplay_.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

std::vector<uint32_t> XvfbScreen::Capture() const {
    std::vector<uint32_t> pixels;
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(name_.c_str()));
    if (!display) {
        return pixels;
    }
    XSync(display.get(), False);
    XImage* image = XGetImage(display.get(), DefaultRootWindow(display.get()), 0, 0, static_cast<unsigned>(width_),
                              static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return pixels;
    }
    pixels.resize(static_cast<size_t>(width_) * height_);
    uint32_t* out = pixels.data();
    // The server's own 32-bit words are read row by row: a call a pixel made each screenshot of a waiting test
    // cost a good part of a second in the sanitized build.
    const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
    for (int y = 0; y < height_; ++y) {
        const char* row = image->data + static_cast<size_t>(y) * static_cast<size_t>(image->bytes_per_line);
        for (int x = 0; x < width_; ++x) {
            uint32_t pixel = 0;
            if (words) {
                std::memcpy(&pixel, row + static_cast<size_t>(x) * 4, 4);
            } else {
                pixel = static_cast<uint32_t>(XGetPixel(image, x, y));
            }
            *out++ = pixel & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return pixels;
}

void XvfbScreen::MovePointer(int x, int y) const {
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(name_.c_str()));
    if (display) {
        XWarpPointer(display.get(), None, DefaultRootWindow(display.get()), 0, 0, 0, 0, x, y);
        XSync(display.get(), False);
    }
}

bool XvfbScreen::CloseWindow(const std::string& title) const {
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(name_.c_str()));
    if (!display) {
        return false;
    }
    const Window window = FindWindow(display.get(), DefaultRootWindow(display.get()), title);
    if (window == None) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), window, False, NoEventMask, &event);
    XSync(display.get(), False);
    return true;
}

} // namespace platform::ddraw::testing
