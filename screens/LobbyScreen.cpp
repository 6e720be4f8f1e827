/*
 * Runs the parts common to both lobbies, leaving the derived class to say whether and how it
 * connects and what it does each step. A derived Load is meant to be framed by BeginLobbyLoad and
 * FinishLobbyLoad, the latter arming the command-line connect. Update then holds everything back
 * until the fade from black ends, counts the delay, steps that connect and hands over to
 * UpdateLobby. Chat goes out through the net session in HandleChatKeys, while Render reads the
 * global chat log, so the two meet only there.
 */
#include "screens/LobbyScreen.h"

#include "ai/PlayerManager.h"
#include "gamedata/AIOptionsC.h"
#include "net/Chat.h"
#include "net/NetManager.h"
#include "screens/ClientCancel.h"
#include "screens/StaticScreens.h"
#include "shell/audio/Audio.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/UtilLibrary.h"
#include "util/DataFileChecksums.h"

namespace screens {
namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr std::int32_t kOpaque = 255;
constexpr std::int32_t kNoDrawFlags = 0;

QN_UI::TextEdit* MakeChatEntry() {
    auto* entry = new QN_UI::TextEdit();
    entry->SetRect(LobbyScreen::kChatEntryRect);
    entry->SetBoxRect(LobbyScreen::kChatEntryRect);
    entry->SetFont(QN_Util::DefaultFontLarge.Get());
    entry->SetMaxLength(LobbyScreen::kChatMaxLength);
    entry->SetScale(LobbyScreen::kChatEntryScale);
    entry->SetColour(0, 0, 0, kOpaque);
    entry->SetOneLine(true);
    return entry;
}

} // namespace

LobbyScreen::LobbyScreen(std::string_view name, std::int32_t screenState, const char* pagePicture, Texts texts,
                         std::size_t chatEntry)
    : Screen(name, false, kFrontEnd, screenState), pagePicture_(pagePicture), texts_(texts), chatEntry_(chatEntry) {}

void LobbyScreen::BeginLobbyLoad() {
    BeginLoad();
    font = QN_Util::DefaultFontLarge;
    if (font) {
        // Sets the colour on the shared default font, not on a copy, so it holds for whatever else
        // draws with that font.
        font->colour = kOpaqueBlack;
    }
    delay = kOpeningDelay;
    ShowFullScreenPage(pagePicture_);
}

void LobbyScreen::FinishLobbyLoad() {
    // The entry must be in its slot before the focus is set, since the focus is looked up by the
    // same index.
    SetGadget(MakeChatEntry(), chatEntry_);
    SetFocus(GetGadget(chatEntry_));
    QN_Net::ClearChatLog();
    QN_Net::SetChatLogLimit(kChatLogLimit);
    showConnectingBox = true;
    connectPending = false;
    StartFade(kFadeFromBlack, kFadeSeconds);
    loaded = true;
}

void LobbyScreen::Unload() {
    if (loaded) {
        GameWindowClass::Unload();
    }
    font.Reset();
}

QN_UI::TextEdit* LobbyScreen::ChatEntry() const {
    // The cast relies on this index holding the entry from MakeChatEntry; a null gadget stays
    // null, which HandleChatKeys checks.
    return static_cast<QN_UI::TextEdit*>(GetGadget(chatEntry_));
}

void LobbyScreen::TakeCommandLine(const std::string& name, const std::string& address) {
    commandLineName = name.substr(0, kCommandLineNameBytes);
    commandLineAddress = address.substr(0, kCommandLineAddressBytes);
}

bool LobbyScreen::HandleKey(float step) {
    GameWindowClass::HandleKey(step);
    if (TakesInput()) {
        HandleChatKeys();
    }
    return false;
}

void LobbyScreen::HandleChatKeys() {
    const shell::KeyboardState* keys = shell::CurrentKeyboard();
    QN_UI::TextEdit* entry = ChatEntry();
    if (keys == nullptr || entry == nullptr) {
        return;
    }
    // Enter empties the entry in every case. An empty line is not posted, and with no net manager
    // the typed text is dropped.
    if (keys->IsKeyDown(shell::KeyEnter)) {
        QN_Net::NetManager* manager = QN_Net::TheNetManager;
        if (!entry->GetText().IsEmpty() && manager != nullptr) {
            manager->Session().PostChat(manager->LocalSlot(), QN_Net::Chat::kEveryone, entry->GetText());
        }
        entry->SetText(QN_Util::String(), true);
    } else if (keys->IsKeyDown(shell::KeyEscape)) {
        entry->SetText(QN_Util::String(), true);
    }
}

QN_Util::String LobbyScreen::LogLine(const QN_Net::Chat& chat) const {
    QN_Util::String sender;
    // The system's sender value is tested before the slot range, as it has its own name text.
    // Without a net manager the player's name comes from the installed roles.
    if (chat.player == QN_Net::Event::kNobody) {
        sender = QN_Util::String::FromResource(texts_.system);
    } else if (chat.player >= 0 && chat.player < QN_Net::PlayerRoles::kSlots) {
        const QN_Net::NetManager* manager = QN_Net::TheNetManager;
        sender = (manager != nullptr ? manager->Roles() : QN_Net::InstalledRoles()).GetPlayerName(chat.player);
    } else {
        return {};
    }
    return sender + QN_Util::String(": ") + chat.GetText();
}

void LobbyScreen::Render() {
    GameWindowClass::Render();
    if (font) {
        const std::int32_t size = QN_Net::GetChatLogSize();
        for (std::int32_t index = 0; index < size; ++index) {
            const QN_Net::Chat* chat = QN_Net::GetChatLogEntry(static_cast<std::uint32_t>(index));
            const QN_Util::String line = chat != nullptr ? LogLine(*chat) : QN_Util::String();
            if (!line.IsEmpty()) {
                // Peer text is drawn as it stands: the font takes no format.
                font->DrawTextInBox(line, kLogX, kLogTop + index * kLogStep, kLogScale, kLogScale, kLogWidth, kLogLines,
                                    0, kNoDrawFlags);
            }
        }
    }
    RenderFade();
}

void LobbyScreen::Update(float step) {
    const bool firstAfterOpen = firstUpdate;
    GameWindowClass::Update(step);
    shell::update_music();
    // Leaving here also keeps the delay from counting, so it starts only after the fade.
    if (FadingIn()) {
        return;
    }
    // Called once each step ahead of the connect, because the call itself counts the delay down;
    // the result is kept for UpdateLobby.
    const bool ranOut = DelayRanOut(firstAfterOpen, step);
    const QN_Net::NetManager* manager = QN_Net::TheNetManager;
    if (ConnectsFromCommandLine() && manager != nullptr && !manager->GetTransport().dp_is_connected()) {
        StepCommandLineConnect();
    }
    UpdateLobby(ranOut);
}

void LobbyScreen::StepCommandLineConnect() {
    // The first step shows the box and sets connectPending, the second clears it and connects.
    // Both flags are then false, so a failed attempt isn't repeated unless showConnectingBox is
    // set again, as FinishLobbyLoad does.
    if (showConnectingBox) {
        messageBoxScreen.Show(QN_Util::String::FromResource(texts_.connecting), MessageBoxScreen::kPlain, nullptr,
                              nullptr);
        showConnectingBox = false;
        connectPending = true;
    } else if (connectPending) {
        connectPending = false;
        ConnectFromCommandLine();
    }
}

bool LobbyScreen::PrepareCommandLineSession(bool hosting) {
    if (QN_Net::NetManager* manager = QN_Net::TheNetManager) {
        // An old session is ended before the transport is started again.
        if (manager->GetTransport().dp_is_connected()) {
            manager->Disconnect();
        }
        manager->GetTransport().dp_startup(nullptr);
    }
    // Checksums already computed are reused. On failure the method returns before any player is
    // created or named, though the transport has been started by then.
    if (!QN_Util::DataChecksumsComputed && !QN_Util::ComputeDataFileChecksums()) {
        // The error takes the connecting box's place; no session is made without the data files.
        ShowEndingBox(kMissingFileText + QN_Util::DataChecksumErrorName);
        return false;
    }
    const QN_Util::String name(commandLineName.c_str());
    if (RVI::CPlayerManager* players = RVI::thePlayerManager) {
        // The order matters: players are created, then given their role, and only then does
        // IsClient tell which of them receives the name.
        players->CreatePlayers();
        if (hosting) {
            players->SetupHost();
        } else {
            players->SetupClient();
        }
        players->SetPlayerName(players->IsClient(), name);
    }
    if (QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get()) {
        options->playerName = name;
    }
    return true;
}

void LobbyScreen::ShowEndingBox(const QN_Util::String& text) {
    messageBoxScreen.Show(text, MessageBoxScreen::kOk, &DispatchClientCanceled, nullptr);
}

} // namespace screens
