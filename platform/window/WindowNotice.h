#pragma once

#include "platform/window/Letterbox.h"

#include <cstdint>
#include <vector>

namespace platform::window {

class GlWindow;

// A picture the program shows in its own window in place of a system box: pixels 0x00RRGGBB, top row first, and the
// rectangle of its own pixels that dismisses it when clicked.
struct NoticePicture {
    PixelSize size;
    std::vector<std::uint32_t> pixels;
    PixelRect button;
};

// Shows the picture in the middle of the window's logical picture, on black, and waits until the player clicks its
// button or presses Enter, Space or Escape. A request to close the window ends the wait too and stays queued for the
// program. The program's next frame covers the notice again.
void ShowWindowNotice(GlWindow& window, const NoticePicture& notice);

} // namespace platform::window
