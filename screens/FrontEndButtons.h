#pragma once

#include "shell/widgets/Button.h"
#include "util/2d/Bitmap.h"

namespace screens {

// A button of the front-end screens: the page draws it at rest, the picture shows it pressed (and hovered, with the
// hover beep, when `hovers`); every one clicks with "ClickD.wav".
QN_UI::Button* MakeFrontEndButton(const QN_Util::BitmapRect& rect, const char* picture, bool hovers);
// A minus or plus button of the front-end screens: pressed it shows "Gizmos\\Minus_Down.bmp" or
// "Gizmos\\Plus_Down.bmp"; disabled, where the page's look at rest would pass for a working button, it shows its
// greyed picture.
QN_UI::Button* MakeStepButton(const QN_Util::BitmapRect& rect, bool plus);
// The gadget exists and was clicked in this pass.
bool WasClicked(const QN_UI::Gadget* gadget);

} // namespace screens
