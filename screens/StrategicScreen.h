#pragma once

#include "screens/Screen.h"
#include "util/2d/Bitmap.h"
#include "util/String.h"

#include <cstdint>
#include <optional>

namespace screens {

// The operation map before every battle (screen state 11): a marker on each battle of the current campaign fought
// so far (Allied, draw or Axis), a larger one on the battle to come, its battlefield's name and a button for its
// briefing. Next leads to the task-force purchase, Back to mission selection (the network client leaves the game).
// Unless re-entered from the purchase, its Load gives the players their groups and points for the coming battle.
class StrategicScreen : public Screen {
public:
    enum Action : std::int32_t { kBack, kNext, kNoPlayers };
    enum GadgetIndex : std::size_t {
        kBackButton,
        kNextButton,
        kCurrentMarker,
        kWorldName,
        kBriefingButton,
        kFirstResultMarker
    };
    static constexpr std::int32_t kBattleKeys = 41;
    static constexpr std::int32_t kResultMarkerWidth = 29;
    static constexpr std::int32_t kResultMarkerHeight = 31;
    static constexpr std::int32_t kCurrentMarkerSide = 43;
    static constexpr float kActionDelay = 0.45f;
    static constexpr float kOpenDelay = 1.0f;
    static constexpr QN_Util::BitmapRect kBackRect{269, 665, 351, 708};
    static constexpr QN_Util::BitmapRect kNextRect{669, 665, 751, 708};
    static constexpr QN_Util::BitmapRect kWorldNameRect{418, 201, 609, 220};
    static constexpr QN_Util::BitmapRect kBriefingRect{569, 230, 613, 251};
    static inline const QN_Util::String kNoMissionText = "No mission is chosen. Please choose one.";
    static inline const QN_Util::String kNoPlayersText =
        "The players of this game could not be read. Please choose the mission again.";

    StrategicScreen();

    // Where the marker of a battle key lies; none for a key outside 0-40.
    static std::optional<QN_Util::BitmapRect> ResultMarkerRect(std::int32_t battleKey);
    static std::optional<QN_Util::BitmapRect> CurrentMarkerRect(std::int32_t battleKey);
    // One marker gadget, after the others, for every battle key of the current campaign with a result.
    void PlaceResultMarkers();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    bool briefingRequested = false;
    // Set as a connected client presses Back: he leaves the session for the multiplayer choice, however soon the
    // host drops him.
    bool leavingSession = false;
    // Why the screen cannot run and leads back to mission selection; empty while it can.
    QN_Util::String failure;

private:
    void AddGadgets();
    void ChooseBack();
    void LeaveToMissionSelection();
};

// Gives the players their groups and points for the current campaign's coming battle: a later battle reads them back
// from the saved game first, and a new operation starts them with nothing. Nothing without a campaign.
void PreparePlayersForBattle();

} // namespace screens
