#pragma once

#include "screens/Screen.h"
#include "util/2d/Bitmap.h"
#include "util/2d/Font2.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <cstdint>

namespace screens {

// The look over the chosen mission's battlefield before the player commits to it (screen state 10): mission
// selection builds a preview battle and opens this screen, whose strip along the foot holds Back and the local side's
// briefing; above it the battle camera flies over the terrain as in battle. Back frees the preview battle and returns
// to mission selection; nothing of the preview outlives the screen.
class MapScreen : public Screen {
public:
    enum GadgetIndex : std::size_t { kBackButton, kBriefingText, kScrollUp, kScrollDown };
    static constexpr std::int32_t kBack = 0;
    static constexpr float kOpenDelay = 1.0f;
    static constexpr float kBackDelay = 0.5f;
    static constexpr QN_Util::BitmapRect kStripRect{0, 570, 1024, 768};
    static constexpr QN_Util::BitmapRect kBackRect{12, 581, 94, 624};
    static constexpr QN_Util::BitmapRect kTextRect{224, 604, 834, 743};
    static constexpr QN_Util::BitmapRect kScrollUpRect{170, 659, 195, 695};
    static constexpr QN_Util::BitmapRect kScrollDownRect{170, 697, 195, 733};
    static constexpr std::int32_t kPausedX = 462;
    static constexpr std::int32_t kPausedY = 309;
    static inline const QN_Util::String kPausedText = "PAUSED";

    MapScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    QN_Util::RefPtr<QN_Util::Font2> pausedFont;

private:
    void ScrollText(std::int32_t lines);
};

} // namespace screens
