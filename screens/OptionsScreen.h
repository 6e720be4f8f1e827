#pragma once

#include "screens/Screen.h"

#include <array>
#include <cstdint>

namespace screens {

// The display, camera and sound settings of the options record, changed on copies: Back writes the copies into the
// record within its ranges, saves "options.sav" and returns to the main menu. The music switch plays or stops the
// music at once while the screen is shown.
class OptionsScreen : public Screen {
public:
    // Gadget indices.
    enum Gadget : std::int32_t {
        kViewRangeBox,
        kViewRangeMinus,
        kViewRangePlus,
        kTextureRadio,
        kTreesSwitch,
        kSoldierMarkersSwitch,
        kOrderMarkersSwitch,
        kWeatherSwitch,
        kMusicSwitch,
        kMovementSoundsSwitch,
        kAmbienceRadio,
        kGermanVoicesRadio,
        kFrenchVoicesRadio,
        kMinHeightBox,
        kMinHeightMinus,
        kMinHeightPlus,
        kMaxHeightBox,
        kMaxHeightMinus,
        kMaxHeightPlus,
        kBack,
        kGadgetCount
    };
    // The ambience choices: the record's 0 (birds), 1 (distant gunfire) and anything else (none).
    enum Ambience : std::int32_t { kBirds, kGunfire, kNoAmbience };

    static constexpr float kActionDelay = 0.45f;
    static constexpr std::array<std::int32_t, 5> kViewRangeSteps{100, 150, 200, 250, 300};
    static constexpr std::array<std::int32_t, 5> kMinHeightSteps{2, 8, 14, 20, 25};
    static constexpr std::array<std::int32_t, 5> kMaxHeightSteps{60, 70, 80, 90, 100};
    // Shown when "options.sav" cannot be written; the player stays on the screen.
    static constexpr const char* kSaveFailedText = "The options could not be saved.";

    OptionsScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    // The copies the screen works on.
    std::int32_t viewRange = 0;
    bool highResTextures = true;
    bool trees = true;
    bool soldierMarkers = true;
    bool orderMarkers = true;
    bool weatherEffects = true;
    bool jumpMap = true;
    bool ordersMenu = true;
    bool music = true;
    bool movementSounds = true;
    std::int32_t ambience = kGunfire;
    bool germanVoicesNative = true;
    bool frenchVoicesNative = true;
    std::int32_t minHeight = 0;
    std::int32_t maxHeight = 0;

private:
    void TakeCopies();
    void AddGadgets();
    // A minus or plus click: the value one step along its table, the box rewritten, the ends' buttons disabled.
    void StepValue(std::int32_t& value, const std::array<std::int32_t, 5>& steps, std::int32_t direction,
                   std::int32_t box);
    void PreviewMusic() const;
    void WriteBack() const;
};

} // namespace screens
