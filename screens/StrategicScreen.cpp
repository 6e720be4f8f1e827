/*
 * Draws the operation map with a marker for each battle that has a result and one for the battle
 * to come, and leads on to the purchase or back to the mission selection. Load readies the
 * players, builds the gadgets and places the markers, or records a failure text when there is no
 * campaign or no player. HandleMouse notes the clicks in action and briefingRequested; Update acts
 * on them, after a delay for a change of screen. Gadgets are fetched again by index, so the order
 * in which they are added matters.
 */
#include "screens/StrategicScreen.h"

#include "ai/PlayerManager.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "net/ControlEvents.h"
#include "net/NetManager.h"
#include "screens/FrontEndButtons.h"
#include "screens/MapPictures.h"
#include "screens/StaticScreens.h"
#include "shell/audio/Audio.h"
#include "shell/base/SharedState.h"
#include "shell/widgets/Gadget.h"
#include "shell/widgets/TextEdit.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/UtilLibrary.h"

#include <array>

namespace screens {
namespace {

constexpr const char* kMapPicture = "Strategic\\Strat_Screen.bmp";
constexpr QN_Util::BitmapRect kFullScreen{0, 0, 1024, 768};
constexpr const char* kBackPicture = "Gizmos\\Back_Arrow.bmp";
constexpr const char* kNextPicture = "Gizmos\\Next_Button.bmp";
constexpr const char* kBriefingPicture = "Gizmos\\Editor_But_1.bmp";
constexpr const char* kCurrentPicture = "Gizmos\\Current_Marker.bmp";
constexpr const char* kAlliedPicture = "Gizmos\\Allied_Marker.bmp";
constexpr const char* kDrawPicture = "Gizmos\\Draw_Marker.bmp";
constexpr const char* kAxisPicture = "Gizmos\\Axis_Marker.bmp";
constexpr std::int32_t kPictureFlags = 0;
// Black is transparent around the markers.
constexpr std::int32_t kMarkerFlags = 8;
constexpr float kNameScale = 0.5f;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kLobbyPhase = 0;
constexpr std::int64_t kNoTurn = -1;

// The two top-left corners of one battle, for its result marker and its current marker. The table
// below is read by position: key 0 has its result at 359, 605 and its current marker at 343, 612,
// so a row put in between would shift the places of the keys after it.
struct MarkerPlace {
    std::int16_t resultX;
    std::int16_t resultY;
    std::int16_t currentX;
    std::int16_t currentY;
};
// Top-left corners on the operation map, by battle key.
constexpr std::array<MarkerPlace, StrategicScreen::kBattleKeys> kMarkerPlaces = {{
    {359, 605, 343, 612}, {251, 308, 235, 315}, {276, 266, 260, 273}, {251, 274, 235, 281}, {377, 320, 361, 327},
    {286, 351, 270, 358}, {168, 214, 152, 221}, {402, 330, 386, 337}, {390, 326, 374, 333}, {366, 383, 349, 390},
    {351, 407, 335, 414}, {367, 586, 351, 593}, {372, 622, 357, 629}, {331, 368, 315, 376}, {339, 388, 323, 395},
    {380, 602, 364, 610}, {276, 291, 260, 298}, {301, 304, 285, 311}, {276, 311, 260, 318}, {286, 327, 271, 334},
    {279, 339, 255, 346}, {324, 404, 308, 411}, {362, 368, 346, 375}, {310, 418, 295, 425}, {542, 450, 526, 457},
    {467, 361, 451, 368}, {529, 379, 513, 386}, {549, 385, 533, 392}, {518, 362, 503, 369}, {472, 335, 456, 342},
    {470, 422, 453, 429}, {474, 438, 459, 445}, {448, 405, 432, 412}, {479, 464, 464, 471}, {435, 449, 419, 456},
    {496, 382, 480, 389}, {496, 387, 480, 374}, {482, 401, 466, 408}, {489, 340, 488, 344}, {481, 353, 465, 360},
    {233, 322, 217, 329},
}};

bool IsBattleKey(std::int32_t key) {
    return key >= 0 && key < StrategicScreen::kBattleKeys;
}

// The marker of a result level: Allied victories 0 and 1, a draw 2, Axis victories 3 and 4; none otherwise.
const char* MarkerPictureOf(std::int32_t level) {
    switch (level) {
        case 0:
        case 1:
            return kAlliedPicture;
        case 2:
            return kDrawPicture;
        case 3:
        case 4:
            return kAxisPicture;
        default:
            return nullptr;
    }
}

// A client connected to its host: its Back leaves the game rather than the mission.
bool ConnectedClient() {
    const RVI::CPlayerManager* players = RVI::thePlayerManager;
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    return players != nullptr && players->IsNetworkGame() && manager != nullptr && !manager->IsHostOrOffline() &&
           manager->IsConnected();
}

} // namespace

// Brings the players' groups and points up to date for the coming battle. In the campaign's first
// battle nothing is read or cleared, and just the two loads at the end run. The first battle of a
// later operation reads the saved players, clears their groups, sets each slot's points to 0 and
// then loads; a later battle of the same operation reads and loads without clearing.
void PreparePlayersForBattle() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    RVI::CPlayerManager* players = RVI::thePlayerManager;
    if (campaign == nullptr || players == nullptr) {
        return;
    }
    if (!campaign->IsFirstBattle()) {
        if (const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get()) {
            players->ReadPlayers(options->GetSavePath());
        }
        // Clears what was just read, so it has to stay after ReadPlayers; it also runs when there
        // are no options and the read was skipped.
        if (campaign->IsFirstBattleOfOperation()) {
            players->ClearPlayerGroups();
            for (std::int32_t slot = 0; slot < players->GetPlayerCount(); ++slot) {
                players->SetPlayerPoints(slot, 0);
            }
        }
    }
    players->LoadPlayerGroups();
    players->LoadPlayerPoints();
}

StrategicScreen::StrategicScreen() : Screen("StrategicScreen", false, kFrontEnd, kStrategicMapState) {}

// Gives nothing for a key outside the table. For key 1 the left and top edges are 251 and 308, and
// the marker's width and height are added for the other two.
std::optional<QN_Util::BitmapRect> StrategicScreen::ResultMarkerRect(std::int32_t battleKey) {
    if (!IsBattleKey(battleKey)) {
        return std::nullopt;
    }
    const MarkerPlace& place = kMarkerPlaces[static_cast<std::size_t>(battleKey)];
    return QN_Util::BitmapRect{place.resultX, place.resultY, place.resultX + kResultMarkerWidth,
                               place.resultY + kResultMarkerHeight};
}

std::optional<QN_Util::BitmapRect> StrategicScreen::CurrentMarkerRect(std::int32_t battleKey) {
    if (!IsBattleKey(battleKey)) {
        return std::nullopt;
    }
    const MarkerPlace& place = kMarkerPlaces[static_cast<std::size_t>(battleKey)];
    return QN_Util::BitmapRect{place.currentX, place.currentY, place.currentX + kCurrentMarkerSide,
                               place.currentY + kCurrentMarkerSide};
}

// Adds a varying number of gadgets, from none up to one per key, so it runs after AddGadgets:
// added earlier, they would shift the indices of the buttons and the current marker.
void StrategicScreen::PlaceResultMarkers() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign == nullptr) {
        return;
    }
    for (std::int32_t key = 0; key < kBattleKeys; ++key) {
        const char* picture = MarkerPictureOf(campaign->GetBattleResult(key));
        if (picture != nullptr) {
            AddGadget(MakePictureGadget(*ResultMarkerRect(key), picture, kMarkerFlags, true));
        }
    }
}

void StrategicScreen::Load() {
    if (loaded) {
        return;
    }
    // Back from the purchase the players hold this battle's groups and points already.
    const bool fromPurchase = shell::ScreenState == kTaskForceState;
    // The screen state is looked at before this call, since loading a screen sets the state to its
    // own.
    BeginLoad();
    if (!fromPurchase) {
        PreparePlayersForBattle();
    }
    const RVI::CPlayerManager* players = RVI::thePlayerManager;
    if (RV_GameSystem::CurrentCampaign.Get() == nullptr) {
        failure = kNoMissionText;
    } else if (players == nullptr || players->GetPlayerCount() == 0) {
        failure = kNoPlayersText;
    } else {
        failure = QN_Util::String();
    }
    delay = kOpenDelay;
    briefingRequested = false;
    SetPageBitmap(0, kMapPicture, kPictureFlags);
    if (pages[0]) {
        pages[0]->destination = kFullScreen;
        pages[0]->dirty = true;
    }
    // Set before the early return below, so that Unload also takes down a screen that found no
    // mission or no players.
    loaded = true;
    if (!failure.IsEmpty()) {
        // The screen never runs without a mission and its players: its first update leads back.
        action = kNoPlayers;
        delay = 0.0f;
        return;
    }
    AddGadgets();
    PlaceResultMarkers();
    inGameBriefingScreen.Load();
    StartFade(kFadeFromBlack, kFadeSeconds);
}

// Uses the campaign without a null test, so it may run only after Load has found one. The
// AddGadget calls follow the indices by which HandleMouse and Render fetch the buttons and the
// marker; a gadget put in between would change those that come after it.
void StrategicScreen::AddGadgets() {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    AddGadget(MakeFrontEndButton(kBackRect, kBackPicture, true));
    AddGadget(MakeFrontEndButton(kNextRect, kNextPicture, true));
    const std::optional<QN_Util::BitmapRect> current = CurrentMarkerRect(campaign->GetBattleKey());
    QN_UI::Gadget* marker =
        MakePictureGadget(current.value_or(QN_Util::BitmapRect{}), kCurrentPicture, kMarkerFlags, false);
    // Without a place on the map the marker is still added, hidden and with an empty rectangle, so
    // that the gadgets after it keep their indices.
    if (!current) {
        marker->Hide();
    }
    AddGadget(marker);
    auto* name = new QN_UI::TextEdit();
    name->SetFont(QN_Util::DefaultFontLargeBold.Get());
    name->SetScale(kNameScale);
    name->SetColour(0, 0, 0, kOpaque);
    name->SetBoxRect(kWorldNameRect);
    name->SetText(campaign->GetWorldName(), false);
    name->Disable();
    AddGadget(name);
    AddGadget(MakeFrontEndButton(kBriefingRect, kBriefingPicture, false));
}

void StrategicScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
    // Called whether or not this screen is loaded, so it also reaches the briefing screen when
    // Load stopped early and never loaded it.
    inGameBriefingScreen.Unload();
}

bool StrategicScreen::HandleMouse(float step) {
    if (!TakesPresses()) {
        return false;
    }
    const bool result = GameWindowClass::HandleMouse(step);
    if (WasClicked(GetGadget(kBackButton))) {
        ChooseBack();
    }
    if (WasClicked(GetGadget(kNextButton))) {
        action = kNext;
    }
    // The briefing does not replace this screen, so it sets no action and starts no delay; Update
    // opens it.
    if (WasClicked(GetGadget(kBriefingButton))) {
        briefingRequested = true;
    }
    if (action != kNoAction) {
        Press(action, kActionDelay);
    }
    return result;
}

// Settles where Back leads and queues the event for the other machine at once, while the change of
// screen waits for the delay in Update. Outside a network game no event is queued and
// leavingSession stays false, which leads to the mission selection.
void StrategicScreen::ChooseBack() {
    action = kBack;
    leavingSession = false;
    RVI::CPlayerManager* players = RVI::thePlayerManager;
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (players == nullptr || !players->IsNetworkGame() || manager == nullptr) {
        return;
    }
    // The other machine learns that this one went back: the host's players choose again, the client's leaves.
    const std::int32_t local = players->IsClient();
    // The answer of IsClient doubles as the slot number: 0 for the host, 1 for the client.
    players->SetPlayerPoints(local, 0);
    leavingSession = ConnectedClient();
    if (leavingSession) {
        manager->EnqueueEvent(new QN_Net::EventPlayerQuit(kLobbyPhase, kNoTurn, local));
    } else {
        manager->EnqueueEvent(new QN_Net::EventScenarioChange(kLobbyPhase, kNoTurn, local));
    }
}

void StrategicScreen::LeaveToMissionSelection() {
    const QN_Util::String message = failure;
    action = kNoAction;
    SwitchTo(gameScreen);
    // Shown after the switch, so that the message box comes up with the mission selection already
    // in place.
    messageBoxScreen.Show(message, MessageBoxScreen::kOk, nullptr, nullptr);
}

void StrategicScreen::Update(float step) {
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    if (action == kNoAction) {
        if (briefingRequested) {
            briefingRequested = false;
            if (shell::InterfaceControllerClass* stack = shell::interfaceController.Get()) {
                stack->Open(&inGameBriefingScreen, 0);
            }
        }
        if (cancelled) {
            cancelled = false;
            SwitchTo(multiplayerScreen);
        }
        return;
    }
    if (!DelayRanOut(firstAfterOpen, step)) {
        return;
    }
    switch (action) {
        case kNoPlayers:
            LeaveToMissionSelection();
            break;
        case kNext:
            action = kNoAction;
            SwitchTo(taskForceScreen);
            break;
        default:
            action = kNoAction;
            // The cast gives both branches of the conditional one type, as the two screens are of
            // different classes.
            SwitchTo(leavingSession ? static_cast<shell::GameWindowClass&>(multiplayerScreen) : gameScreen);
            break;
    }
}

void StrategicScreen::Render() {
    // The results lie under the battle to come, whose marker is drawn once, after them and under the fade: the marker
    // of a battle fought beside it would hide its ring, and one drawn after the fade would shine through it.
    QN_UI::Gadget* current = GetGadget(kCurrentMarker);
    // Remembers whether the marker was visible, so that one hidden by AddGadgets for want of a
    // place stays hidden.
    const bool marked = current != nullptr && !current->hidden;
    if (marked) {
        current->Hide();
    }
    RenderPageAndGadgets();
    if (marked) {
        current->Show();
        current->Render();
    }
    // As every window's render, it ends in the fade while one runs; the screen then lays its own fade overlay on top,
    // so that a fade darkens it more deeply than the other screens.
    if (IsFading()) {
        RenderFade();
    }
    RenderFade();
}

} // namespace screens
