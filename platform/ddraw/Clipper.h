#pragma once

#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Result.h"

#include <cstdint>

namespace platform::window {
class GlWindow;
}

namespace platform::ddraw {

// Ties blits onto the primary surface to a window. The window's client area bounds them in any case, so the
// clipper only records the window it is given.
class Clipper : public RefCounted {
public:
    static Ref<Clipper> Create() { return Ref<Clipper>::Adopt(new Clipper()); }

    Result SetHWnd(uint32_t flags, window::GlWindow* window);
    Result GetHWnd(window::GlWindow*& window) const;

private:
    Clipper() = default;

    window::GlWindow* window_ = nullptr;
};

} // namespace platform::ddraw
