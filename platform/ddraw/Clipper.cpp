/*
 * Records the window a clipper is tied to, without owning it, and hands it back; nonzero flags are
 * refused.
 */
#include "platform/ddraw/Clipper.h"

namespace platform::ddraw {

Result Clipper::SetHWnd(uint32_t flags, window::GlWindow* window) {
    if (flags != 0) {
        return Results::InvalidParams;
    }
    window_ = window;
    return Results::Ok;
}

Result Clipper::GetHWnd(window::GlWindow*& window) const {
    window = window_;
    return Results::Ok;
}

} // namespace platform::ddraw
