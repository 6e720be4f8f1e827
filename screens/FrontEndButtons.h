#pragma once

#include "shell/widgets/Button.h"
#include "util/2d/Bitmap.h"

namespace screens {

// A button of the front-end screens: the page draws it at rest, the picture shows it pressed (and hovered, with the
// hover beep, when `hovers`); every one clicks with "ClickD.wav".
QN_UI::Button* MakeFrontEndButton(const QN_Util::BitmapRect& rect, const char* picture, bool hovers);
// The gadget exists and was clicked in this pass.
bool WasClicked(const QN_UI::Gadget* gadget);

} // namespace screens
