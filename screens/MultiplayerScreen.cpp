/*
 * Lets the player choose to host or join, takes a name and an address, and makes the connection.
 * Load clears away the last battle and session before it builds the page. Connecting is spread
 * over several updates: Next sets `connectRequested`, one Update shows a waiting notice, the next
 * one calls Connect, and success leads to the lobby after a delay. `hostMode` runs through all of
 * it: it decides which address is shown, whether that address is stored, which session call is
 * made and which lobby opens.
 */
#include "screens/MultiplayerScreen.h"

#include "ai/PlayerManager.h"
#include "battle/BattleCreation.h"
#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "net/NetManager.h"
#include "platform/codepage/CodePage.h"
#include "platform/dplay/DirectPlay8.h"
#include "screens/ClientCancel.h"
#include "screens/FrontEndButtons.h"
#include "screens/NetworkAddress.h"
#include "screens/StaticScreens.h"
#include "shell/audio/Audio.h"
#include "shell/widgets/Switch.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/UtilLibrary.h"
#include "util/DataFileChecksums.h"

#include <string>

namespace screens {
namespace {

constexpr const char* kPagePicture = "Multiplayer\\Multiplayer_TAVO.bmp";
constexpr const char* kJoinPicture = "Multiplayer\\Join.bmp";
constexpr const char* kNextPicture = "Gizmos\\Next_Button.bmp";
constexpr const char* kBackPicture = "Gizmos\\Back_Arrow.bmp";
constexpr const char* kClickSound = "ClickD.wav";
constexpr std::int32_t kPictureFlags = 0;
constexpr std::int32_t kOpaque = 255;
constexpr float kOpeningDelay = 1.0f;

QN_Util::String Text(int id) {
    return QN_Util::String::FromResource(id);
}

// The notice has no callback, so the player is back on this page after pressing OK.
void Tell(int textId) {
    messageBoxScreen.Show(Text(textId), MessageBoxScreen::kOk, nullptr, nullptr);
}

// A field of one line at the page's size, or smaller where that keeps `widest` whole in it.
QN_UI::TextEdit* MakeEntry(const QN_UI::GadgetRect& rect, std::int32_t maxLength, const QN_Util::String& allowed,
                           const QN_Util::String& text, const QN_Util::String& widest) {
    auto* entry = new QN_UI::TextEdit();
    entry->SetRect(rect);
    entry->SetBoxRect(rect);
    entry->SetFont(QN_Util::DefaultFontLarge.Get());
    entry->SetScaleToFitText(widest, 1.0f);
    entry->SetColour(0, 0, 0, kOpaque);
    entry->SetMaxLength(maxLength);
    entry->SetAllowedChars(allowed);
    entry->SetOneLine(true);
    entry->SetText(text, true);
    return entry;
}

// The cast is unchecked: the page must be loaded and `index` must be one of the two text entries.
QN_UI::TextEdit* Entry(const shell::GameWindowClass& screen, std::size_t index) {
    return static_cast<QN_UI::TextEdit*>(screen.GetGadget(index));
}

} // namespace

MultiplayerScreen::MultiplayerScreen() : Screen("MultiplayerScreen", false, kFrontEnd, kMultiplayerChoiceState) {}

// The set is built on the first call and kept, so the returned reference stays valid. It holds
// what the bytes 0x20 to 0xFF decode to in Windows-1252, without the control code 0x7F.
const QN_Util::String& MultiplayerScreen::NameCharacters() {
    static const QN_Util::String characters = [] {
        constexpr int kFirstPrintable = 0x20;
        constexpr int kDelete = 0x7F;
        constexpr int kLastByte = 0xFF;
        std::u16string printable;
        // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop
        // would never end.
        for (int byte = kFirstPrintable; byte <= kLastByte; ++byte) {
            const char16_t character = platform::codepage::DecodeByte(static_cast<unsigned char>(byte),
                                                                      platform::codepage::CodePage::Windows1252);
            // The page's unassigned bytes decode as '?', which its own byte already gives.
            if (byte != kDelete && (character != u'?' || byte == '?')) {
                printable.push_back(character);
            }
        }
        return QN_Util::String(std::move(printable));
    }();
    return characters;
}

void MultiplayerScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    // A session that ended in its battle (the other player gone, a cancel) left the battle behind. It goes before the
    // next session's players are made: freeing it lets the players go, and mission selection, which frees a battle
    // left over, would else take the next session's players with it.
    if (battle::scenario_instance != nullptr) {
        battle::free_battle();
    }
    if (RVI::thePlayerManager != nullptr) {
        RVI::thePlayerManager->CreatePlayers();
    }
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        // A session still connected from an earlier visit is closed, so hosting or joining starts
        // from none.
        if (manager->GetTransport().dp_is_connected()) {
            manager->Disconnect();
        }
        // Nor does its lock-step state (started, paused) outlive it: the next session starts from what a program
        // just started holds, as the other machine's may be.
        manager->ForgetEarlierBattle();
        manager->SetPhase(QN_Net::NetManager::kStartPhase);
    }
    // Without this a connection asked for on an earlier visit could start by itself.
    connectRequested = false;
    connectNow = false;
    // `joinAtOpening` counts for one opening only: it is used here and cleared, so the next
    // opening is in host mode unless it is set again.
    hostMode = !joinAtOpening;
    joinAtOpening = false;
    delay = kOpeningDelay;
    ShowFullScreenPage(kPagePicture);

    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    auto* joinSwitch = new QN_UI::Switch();
    joinSwitch->SetRect({418, 360, 552, 441});
    joinSwitch->SetStateBitmap(QN_UI::Switch::StateOn, kJoinPicture, kPictureFlags);
    joinSwitch->SetClickSound(kClickSound);
    joinSwitch->SetState(hostMode ? QN_UI::Switch::StateOff : QN_UI::Switch::StateOn);
    // The gadgets must be added in the order of their indices, as the other methods find them by
    // kJoinSwitch, kNext, kBack, kNameEntry and kAddressEntry.
    AddGadget(joinSwitch);
    AddGadget(MakeFrontEndButton({669, 665, 751, 708}, kNextPicture, true));
    AddGadget(MakeFrontEndButton({269, 665, 351, 708}, kBackPicture, true));
    AddGadget(MakeEntry({414, 245, 564, 270}, kMaxNameLength, NameCharacters(),
                        options != nullptr ? options->playerName : QN_Util::String(), QN_Util::String()));
    const QN_Util::String hostAddress = options != nullptr ? options->hostAddress : QN_Util::String();
    // A host sees this machine's own address; a joining player sees the host address stored last.
    AddGadget(MakeEntry({390, 513, 630, 537}, kMaxAddressLength, kAddressCharacters,
                        hostMode ? GetLocalAddress() : hostAddress, kWidestAddress));
    if (hostMode) {
        // A host's own address is only shown, so that the player can pass it on, and cannot be
        // edited.
        GetGadget(kAddressEntry)->Disable();
    }

    CheckDataFiles();
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

void MultiplayerScreen::CheckDataFiles() {
    if (dataFilesChecked) {
        return;
    }
    // Set before the check, so a failure is reported once and not again at each return to the
    // page.
    dataFilesChecked = true;
    // The sums are computed here only when nothing has done so before.
    if (!QN_Util::DataChecksumsComputed && !QN_Util::ComputeDataFileChecksums()) {
        messageBoxScreen.Show(QN_Util::String(kDataFileErrorText) + QN_Util::DataChecksumErrorName,
                              MessageBoxScreen::kOk, &DispatchClientCanceled, nullptr);
    }
}

// Only the window goes. The session stays up, since this also runs on the way to the lobby.
void MultiplayerScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
}

bool MultiplayerScreen::HandleMouse(float step) {
    if (!TakesPresses()) {
        return false;
    }
    const bool consumed = GameWindowClass::HandleMouse(step);
    if (WasClicked(GetGadget(kJoinSwitch))) {
        SwitchMode();
    }
    if (WasClicked(GetGadget(kNext))) {
        AcceptNext();
    }
    if (WasClicked(GetGadget(kBack))) {
        // Back keeps what was typed without checking it; the checks belong to Next.
        StoreTypedFields();
        Press(kToMainMenu, kCancelDelay);
    }
    return consumed;
}

void MultiplayerScreen::SwitchMode() {
    // Flipped first, so the branches below speak of the mode being entered.
    hostMode = !hostMode;
    QN_UI::TextEdit* address = Entry(*this, kAddressEntry);
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (hostMode) {
        if (options != nullptr) {
            // The typed host address is saved before this machine's own address overwrites it, so
            // switching back to joining brings it back.
            options->hostAddress = address->GetText();
        }
        address->SetText(GetLocalAddress(), true);
        address->Disable();
    } else {
        address->SetText(options != nullptr ? options->hostAddress : QN_Util::String(), true);
        address->Enable();
    }
}

QN_Util::String MultiplayerScreen::TypedName() const {
    return Entry(*this, kNameEntry)->GetText();
}

// Both modes check the address shown: without one of its own this machine cannot be reached by a client either.
void MultiplayerScreen::AcceptNext() {
    // Kept in a member because Connect reads it in a later update.
    addressText = Entry(*this, kAddressEntry)->GetText();
    // The checks stop at the first failure, so the player gets one notice at a time: an empty
    // address, then a malformed one, then an empty name.
    if (addressText.IsEmpty()) {
        Tell(kEnterAddressText);
    } else if (!IsValidAddress(addressText)) {
        Tell(kValidAddressText);
    } else if (TypedName().IsEmpty()) {
        Tell(kEnterNameText);
    } else {
        StoreTypedFields();
        // The session is hosted under the name typed now, not the one the slots were made with.
        if (RVI::thePlayerManager != nullptr) {
            RVI::thePlayerManager->SetPlayerName(0, TypedName());
        }
        // Only a request; Update does the connecting, once the opening fade is over.
        connectRequested = true;
    }
}

void MultiplayerScreen::StoreTypedFields() {
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options == nullptr) {
        return;
    }
    options->playerName = TypedName();
    // While hosting the field holds this machine's own address, which must not replace the stored
    // host address.
    if (!hostMode) {
        options->hostAddress = Entry(*this, kAddressEntry)->GetText();
    }
}

void MultiplayerScreen::Update(float step) {
    // Read before the base update, so that DelayRanOut sees the value from the start of this step.
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    // Nothing is carried out while the page still fades in; a request made meanwhile waits in its
    // flag.
    if (fading && fadeDirection == kFadeFromBlack) {
        return;
    }
    if (connectRequested) {
        // Drawn once before the next step blocks in the transport.
        messageBoxScreen.Show(Text(kInitializingText), MessageBoxScreen::kPlain, nullptr, nullptr);
        connectRequested = false;
        connectNow = true;
        return;
    }
    if (connectNow) {
        Connect();
        return;
    }
    if (!DelayRanOut(firstAfterOpen, step)) {
        return;
    }
    if (action == kToLobby) {
        // The two lobby screens are different types, so one is cast to the common base to give the
        // expression a single type.
        SwitchTo(hostMode ? static_cast<shell::GameWindowClass&>(mpHostScreen) : mpJoinScreen);
    } else if (action == kToMainMenu) {
        if (QN_Net::TheNetManager != nullptr) {
            QN_Net::TheNetManager->Disconnect();
        }
        SwitchTo(mainMenuScreen);
    } else if (cancelled) {
        // Cleared before the page is opened anew, so that one cancel reopens it once.
        cancelled = false;
        SwitchTo(*this);
    }
}

void MultiplayerScreen::Connect() {
    // Cleared first, so a failed attempt is not repeated at each update.
    connectNow = false;
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    bool connected = false;
    // The general message for the mode; it also stands when there is no network manager. Only a
    // full session gets a text of its own.
    int failure = hostMode ? kCreateFailedText : kJoinFailedText;
    if (manager != nullptr) {
        // The transport is started before either session call, which depends on it.
        manager->GetTransport().dp_startup(nullptr);
        if (hostMode) {
            connected = manager->HostSession();
        } else {
            connected = manager->JoinSession(addressText);
            if (!connected && manager->lastTransportError == dplay::DPNERR_SESSIONFULL) {
                failure = kGameFullText;
            }
        }
    }
    // A host that refused this machine's version or data has said so in a notice of its own, which stays.
    if (!hostMode && !connected && manager != nullptr && manager->JoinRefused()) {
        return;
    }
    // Marks the waiting notice to close. On failure Tell then shows its own text, replacing the
    // notice if it is still up.
    messageBoxScreen.Close();
    if (connected) {
        // Update opens the lobby when this delay has run out.
        Press(kToLobby, kCancelDelay);
    } else {
        Tell(failure);
        // No action stays pending, so the player remains on the page and can try again.
        action = kNoAction;
    }
}

void MultiplayerScreen::Render() {
    GameWindowClass::Render();
    RenderFade();
}

} // namespace screens
