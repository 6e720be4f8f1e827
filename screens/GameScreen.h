#pragma once

#include "screens/MissionSettingSteps.h"
#include "screens/Screen.h"
#include "util/2d/Font2.h"
#include "util/String.h"

#include <array>
#include <cstdint>

namespace screens {

// Mission selection: the kind of mission, new or saved, one entry of its folder, the side and the settings that
// travel with the mission. Every pick becomes the current campaign at once. Next leads to the strategic map, the
// map tab to the map preview, Back to the main menu or the lobby. On a network client every setting shows the
// host's choice, frozen.
class GameScreen : public Screen {
public:
    // Gadget indices.
    enum Gadget : std::int32_t {
        kAllies,
        kAxis,
        kAlliedScore,
        kAxisScore,
        kNoRatingVariation,
        kNoMoraleChange,
        kAllEnemiesVisible,
        kCaptureAllEnds,
        kRealism,
        kFireModifierBox,
        kFireModifierPlus,
        kFireModifierMinus,
        kBarrageBox,
        kBarragePlus,
        kBarrageMinus,
        kLineStrikeBox,
        kLineStrikePlus,
        kLineStrikeMinus,
        kSmokeBox,
        kSmokePlus,
        kSmokeMinus,
        kBack,
        kNext,
        kGameSpeed,
        kList,
        kPageUp,
        kPageDown,
        kAutoPause,
        kIntervalBox,
        kIntervalPlus,
        kIntervalMinus,
        kControlWhilePaused,
        kTimeLimit,
        kPreview,
        kMapTab,
        kMissionTabs,
        kSavedSwitch,
        kGadgetCount
    };
    enum Action : std::int32_t { kBackChosen, kNextChosen, kMapChosen };

    static constexpr std::int32_t kMaxEntries = 100;
    static constexpr float kSwitchDelay = 0.5f;
    static constexpr std::int32_t kListLeft = 319;
    static constexpr std::int32_t kListTop = 250;
    static constexpr std::int32_t kListFontSize = 20;
    static constexpr std::uint32_t kEntryColour = 0xFF000000;
    static constexpr std::uint32_t kSelectedColour = 0xFF680000;
    // "The selected scenario file is corrupt and cannot be used."
    static constexpr int kCorruptText = 18;

    GameScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    bool HandleKey(float step) override;
    void Update(float step) override;
    void Render() override;

    void FillList();
    void LoadSelection();
    void RefreshGadgets();
    void UpdateNextAndMap();
    void DrawList();
    void OnClientCanceled() { ClientCanceled(); }

    // The list's names (file names without folder and extension), its selection and scrolling.
    std::array<QN_Util::String, kMaxEntries> entryNames;
    mission::ListView list;
    bool clientMode = false;

private:
    // Where Back leads, chosen as it is pressed: the other machine may end the session before the switch.
    shell::GameWindowClass* backTo = nullptr;

    void AddGadgets();
    void AddSettingGadgets();
    void AddListGadgets();
    // The gadgets' clicks, in index order.
    void OnClick(std::int32_t index);
    void ChooseSide(std::int32_t side);
    // The fire modifier's level in its box, its plus and minus enabled while the level can move their way.
    void ShowFireModifier();
    void StepDelay(std::int32_t box, bool longer);
    void StepInterval(bool longer);
    void ToggleAutoPause();
    void ChooseTimeLimit();
    void ChooseTab();
    void ChooseSaved();
    void AfterListChange();
    void ChooseFromList();
    void Leave(std::int32_t chosen);
    void Next(std::int32_t chosen);
    // What the box says of a chosen entry that cannot be played: the damaged-file text, and for a new single battle
    // the rule its file breaks.
    QN_Util::String RefusalText() const;
    void GoBack();
    // A typed delay is stored while its box holds the keyboard; a box that lost it shows the value stored.
    void ReadTypedDelays();
    void ApplySides() const;
    // The options' time limit and turn length into the lock-step manager: at once in single play; in network play
    // both machines take them as the scenario data executes, so that their states agree while the host chooses.
    static void SetBattlePace();
    // Whether settings may change: not on the client, not for a loaded saved game.
    bool Frozen() const;
    void OpenNextScreen();

    QN_Util::Font2* listFont_ = nullptr;
    std::array<bool, 3> delayFocused_{};
};

} // namespace screens
