#pragma once

#include "screens/Screen.h"

namespace screens {

// A screen whose own content is still to come: it loads as every screen does (cursor, screen state, fade from
// black) and shows nothing else.
class StandInScreen : public Screen {
public:
    using Screen::Screen;

    void Load() override;
};

} // namespace screens
