#pragma once

#include "screens/Screen.h"
#include "util/2d/Font2.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <cstdint>

namespace screens {

// The screen after every battle: both sides' result pictures, what each inflicted on the other, their victory points
// and the victory text of the local side. Its first opening after a battle records the result in the campaign; the
// ways on are the next battle (both players must ask for it in network play), a saved game under a typed name, the
// soldier roster, the result film and leaving to the main menu or the lobby. The roster, the film and the save pop-up
// return to it; the battle stays loaded until the screen leads on.
class DebriefingScreen : public Screen {
public:
    enum Gadget : std::int32_t {
        kAlliedResult,
        kAxisResult,
        kAxisMenLost,
        kAxisVehiclesOfKinds0To3Lost,
        kAxisVehiclesOfKinds4And5Lost,
        kAlliedPoints,
        kAlliedMenLost,
        kAlliedVehiclesOfKinds0To3Lost,
        kAlliedVehiclesOfKinds4And5Lost,
        kAxisPoints,
        kVictoryText,
        kPlate,
        kNextBattle,
        kSaveGame,
        kSoldierDetail,
        kLeave,
        kResultVideo,
        kGadgetCount
    };

    static constexpr float kLeaveDelay = 0.45f;
    // "Waiting for other player.  Pressing cancel will terminate your game."
    static constexpr int kWaitingText = 14;
    static constexpr const char* kSaveFailedText = "The game could not be saved.";

    DebriefingScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    // Both players have asked for the next battle (at once in single play, once its event executed).
    void OnContinueOp() { continueReceived = true; }
    // The session ended or the player cancelled the wait: the screen leaves for the multiplayer screen.
    void ClientCanceled() override;

    bool continueReceived = false;
    bool waitingBoxShown = false;
    bool leaving = false;
    // A leave whose save failed was told; the next leave goes without one.
    bool leaveSaveFailed = false;
    QN_Util::String victoryText;
    // Each side's result level of the battle debriefed (-1 none), kept while the roster or the pop-up is shown.
    std::int32_t alliedLevel = -1;
    std::int32_t axisLevel = -1;

private:
    // The first opening after a battle: the phase, both result levels, the text and the campaign's step.
    void TakeResults();
    void AddGadgets();
    void OnClick(std::int32_t index);
    // Ends the update while the next battle waits for the other player.
    bool WaitingForNextBattle();
    void CarryOut(std::int32_t chosen);
    void GoToNextBattle();
    void OpenSavePopup();
    void Leave();
    // The automatic save; false, told and the screen kept, when it fails.
    bool SavedOrTold();

    QN_Util::RefPtr<QN_Util::Font2> font_;
};

// The save pop-up's callback: a saved game under the name typed there, the automatic saves keeping their own.
void OnSaveNameEntered();

} // namespace screens
