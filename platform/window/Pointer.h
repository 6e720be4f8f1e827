#pragma once

#include "platform/window/Letterbox.h"

namespace platform::window {

class GlWindow;

// The pointer and the window on the screen, in the program's picture pixels: the window's client area starts at its
// origin on the screen and is as large as the picture, so that a position minus the area's corner is the picture
// pixel under the pointer, whatever the window's own scaling.

// The system pointer's screen position (outside the window too: then the nearest picture edge).
PixelPoint PointerScreenPosition(const GlWindow& window);
// The client area on the screen: its origin and the picture's size.
PixelRect ClientScreenRect(const GlWindow& window);

} // namespace platform::window
