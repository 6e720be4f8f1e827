#pragma once

#include "screens/Screen.h"
#include "util/2d/Font2.h"
#include "util/RefPtr.h"

#include <cstdint>

namespace screens {

// The title screen after the intro, to which the other screens return: the title picture with six buttons along its
// foot (mission selection, multiplayer, battle editor, options, quit, and basic training at the right end), the
// version label and the title music.
class MainMenuScreen : public Screen {
public:
    enum Button : std::int32_t { kMissions, kMultiplayer, kEditor, kOptions, kQuit, kTraining, kButtonCount };

    static constexpr float kActionDelay = 0.45f;
    static constexpr std::int32_t kLabelRight = 1010;
    static constexpr std::int32_t kLabelY = 745;
    static constexpr float kLabelScale = 0.4f;

    MainMenuScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    QN_Util::RefPtr<QN_Util::Font2> font;
};

} // namespace screens
