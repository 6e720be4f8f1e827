#pragma once

#include "shell/widgets/Radio.h"
#include "util/2d/Bitmap.h"

#include <initializer_list>

namespace screens {

// A radio group whose chosen option, enabled or not, shows the picture; its options in the order given, each with
// the click sound.
QN_UI::Radio* MakeRadioGroup(const char* picture, std::initializer_list<QN_Util::BitmapRect> options,
                             const char* clickSound);

} // namespace screens
