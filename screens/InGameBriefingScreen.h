#pragma once

#include "screens/Screen.h"
#include "util/String.h"

#include <cstdint>

namespace screens {

// The window over the battle that shows the current battle's briefing for the local side. The battle screen opens it
// at its start and the bottom panel on demand, each time with the game paused. Its one button asks for the unpause
// and the window closes once the unpause has run, so the battle never runs under it. Kept loaded while the battle
// lasts.
class InGameBriefingScreen : public Screen {
public:
    static constexpr std::int32_t kCloseRequested = 1;
    static constexpr std::size_t kTextGadget = 0;
    static constexpr std::size_t kCloseButton = 1;
    static constexpr QN_Util::BitmapRect kWindowRect{251, 259, 773, 509};
    static constexpr QN_Util::BitmapRect kTextRect{274, 283, 749, 464};
    static constexpr QN_Util::BitmapRect kButtonRect{685, 477, 703, 496};
    static inline const QN_Util::String kNoScenarioText = "Scenario not loaded.";

    InGameBriefingScreen();

    // The battle's fade-in shows the window with the battle.
    void StartFadeIn();
    // Opens the window unless it is open: the orders menu closes and an order being placed is dropped first.
    void OpenBriefing();

    void Load() override;
    void Unload() override;
    void OnOpen() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    // Whole seconds to wait after the request before the close; the fraction of a step is cut off.
    std::int32_t countdown = 1;
};

} // namespace screens
