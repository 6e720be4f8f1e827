#pragma once

namespace platform::window {

// Frames nobody looks at, for a scripted run that reads only some of them: while frames are unseen, the devices'
// draws, clears and presents reach no pixel, and everything before them runs as always. Each frame the game draws
// starts from a clear, so the next frame drawn is the frame it would have been.
void SetFramesUnseen(bool unseen);
bool FramesUnseen();

} // namespace platform::window
