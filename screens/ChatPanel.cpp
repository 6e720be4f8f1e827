/*
 * Shows the chat log over the battle and runs its one-line entry. On each key pass the base window
 * handles the keys first, then HandleChatKeys looks for Enter and Escape and opens, sends or
 * closes. A sent line is not put into the log here: it is queued as an event on the net manager,
 * and RenderLog draws what the shared chat log holds, aged by the session clock. entryActive alone
 * tells whether the entry is open, so OpenEntry and CloseEntry change it together with the gadget.
 */
#include "screens/ChatPanel.h"

#include "net/Chat.h"
#include "net/NetManager.h"
#include "shell/base/SharedState.h"
#include "shell/input/InputClass.h"
#include "shell/input/KeyCodes.h"
#include "shell/widgets/TextEdit.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"
#include "util/RefPtr.h"

namespace screens {
namespace {

constexpr std::int32_t kOpaque = 255;
// Alpha for each millisecond a line has left, 0.255: the last 1000 ms run from 255 down to 0.
constexpr float kFadePerMs = 0.001f * 255.0f;

// Shift 16 takes red, 8 green and 0 blue: 0xF97907 gives 249, 121 and 7.
std::int32_t Channel(std::uint32_t colour, int shift) {
    return static_cast<std::int32_t>((colour >> shift) & 0xFF);
}

// Built disabled and hidden, to agree with entryActive being false after Load.
QN_UI::TextEdit* MakeEntry() {
    auto* entry = new QN_UI::TextEdit();
    entry->SetFont(QN_Util::DefaultFontLarge.Get());
    entry->SetMaxLength(ChatPanel::kMaxEntryLength);
    entry->SetScale(ChatPanel::kEntryScale);
    entry->SetColour(Channel(ChatPanel::kLocalColour, 16), Channel(ChatPanel::kLocalColour, 8),
                     Channel(ChatPanel::kLocalColour, 0), kOpaque);
    entry->SetBoxRect(ChatPanel::kClosedBox);
    entry->Disable();
    entry->Hide();
    return entry;
}

// The cast holds because Load adds the entry as the panel's first gadget. Callers still test the
// result for null.
QN_UI::TextEdit* Entry(const ChatPanel& panel) {
    return static_cast<QN_UI::TextEdit*>(panel.GetGadget(ChatPanel::kEntry));
}

// Who a line is from as it is shown: the system's name, or one of the two players'. A line from any other slot could
// only come from a faulty peer: it has no name and is not shown.
std::optional<QN_Util::String> SenderName(const QN_Net::NetManager& manager, std::int32_t sender) {
    if (sender == QN_Net::Event::kNobody) {
        // Read from the resources once, at the first system line, and kept for later ones.
        static const QN_Util::String system = QN_Util::String::FromResource(ChatPanel::kSystemText);
        return system;
    }
    if (sender == 0 || sender == 1) {
        return manager.Roles().GetPlayerName(sender);
    }
    return std::nullopt;
}

std::uint32_t LineColour(const QN_Net::NetManager& manager, std::int32_t sender) {
    if (sender == QN_Net::Event::kNobody) {
        return ChatPanel::kSystemColour;
    }
    return sender == manager.LocalSlot() ? ChatPanel::kLocalColour : ChatPanel::kRemoteColour;
}

} // namespace

ChatPanel::ChatPanel() : Screen("ChatPanel", true, kTopMostPanel, kLeavesScreenState) {}

void ChatPanel::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    AddGadget(MakeEntry());
    // Typed text always goes to the entry, wherever the mouse goes.
    SetFocus(GetGadget(kEntry));
    FreezeFocus();
    // The entry is built closed, whatever the panel held before it was last unloaded.
    entryActive = false;
    loaded = true;
}

void ChatPanel::OnOpen() {
    GameWindowClass::OnOpen();
    // Does something only when the panel was last closed with its entry still open. The log is
    // emptied too, so no line of an earlier battle shows.
    CloseEntry();
    QN_Net::ClearChatLog();
    QN_Net::SetChatLogLimit(kLogLimit);
}

bool ChatPanel::HandleKey(float step) {
    // What is typed into the developer console is the console's alone.
    if (shell::ConsoleShown) {
        return false;
    }
    // The base class goes first, so an Enter that opens the entry finds it still disabled and is
    // not typed into it. Its own result is not used: only the closing of the entry is reported.
    GameWindowClass::HandleKey(step);
    return HandleChatKeys();
}

void ChatPanel::Render() {
    GameWindowClass::Render();
    RenderLog();
}

bool ChatPanel::HandleChatKeys() {
    const shell::KeyboardState* keys = shell::CurrentKeyboard();
    if (keys == nullptr) {
        return false;
    }
    const bool enter = keys->IsKeyDown(shell::KeyEnter);
    if (!entryActive) {
        if (enter) {
            // Opening reports false, unlike closing: only the key that closes the entry is kept
            // from the rest.
            OpenEntry();
        }
        return false;
    }
    // Enter is looked at before Escape, so with both down the line is sent.
    if (enter) {
        QN_UI::TextEdit* entry = Entry(*this);
        QN_Net::NetManager* manager = QN_Net::TheNetManager;
        // An empty entry or a missing net manager sends nothing, yet the entry closes all the
        // same.
        if (entry != nullptr && !entry->GetText().IsEmpty() && manager != nullptr) {
            // The RefPtr gives up this function's hold on the event when the block ends, so the
            // queue has to keep its own.
            const QN_Util::RefPtr<QN_Net::Chat> chat(
                new QN_Net::Chat(manager->LocalSlot(), entry->GetText(), QN_Net::Chat::kEveryone));
            manager->EnqueueEvent(chat.Get());
        }
        CloseEntry();
        return true;
    }
    if (keys->IsKeyDown(shell::KeyEscape)) {
        CloseEntry();
        return true;
    }
    return false;
}

void ChatPanel::OpenEntry() {
    QN_UI::TextEdit* entry = Entry(*this);
    if (entryActive || entry == nullptr) {
        return;
    }
    entry->SetText(QN_Util::String(), true);
    entry->Enable();
    // The box is moved here alone. CloseEntry leaves it where it is, which does not show because
    // the entry is hidden.
    entry->SetBoxRect(kOpenBox);
    entry->Show();
    entryActive = true;
}

void ChatPanel::CloseEntry() {
    if (!entryActive) {
        return;
    }
    if (QN_UI::TextEdit* entry = Entry(*this)) {
        entry->SetText(QN_Util::String(), true);
        entry->Disable();
        entry->Hide();
    }
    // Cleared even when there is no entry gadget, so that HasKeyboardFocus cannot go on claiming
    // the keys for an entry that is not there.
    entryActive = false;
}

std::optional<std::uint8_t> ChatPanel::LineAlpha(std::int32_t filedMs, std::int32_t nowMs) {
    // In 64 bits, so that no two readings of the clock overflow.
    const std::int64_t age = static_cast<std::int64_t>(nowMs) - filedMs;
    if (age >= kGoneMs) {
        return std::nullopt;
    }
    // A line filed later than `nowMs` has a negative age and also shows whole.
    if (age < kFadeStartMs) {
        return static_cast<std::uint8_t>(kOpaque);
    }
    // The age lies from 15000 to 15999 here, so the product fits a byte: 15000 gives 255, 15500
    // gives 127 and 15999 gives 0.
    return static_cast<std::uint8_t>(static_cast<float>(kGoneMs - age) * kFadePerMs);
}

void ChatPanel::RenderLog() {
    QN_Net::NetManager* manager = QN_Net::TheNetManager;
    QN_Util::Font2* font = QN_Util::DefaultFontLarge.Get();
    if (manager == nullptr || font == nullptr) {
        return;
    }
    const std::int32_t now = manager->sessionClock;
    std::int32_t y = kLogTop;
    // The log ends at the first null entry. Because y advances in the loop's header, a line
    // skipped by `continue` still takes its row: index 2 is drawn at 36 + 2 * 15 = 66.
    for (std::uint32_t index = 0; const QN_Net::Chat* chat = QN_Net::GetChatLogEntry(index); ++index, y += kLogStep) {
        const std::optional<std::uint8_t> alpha = LineAlpha(chat->GetTime(), now);
        const std::optional<QN_Util::String> name = SenderName(*manager, chat->player);
        if (!alpha || !name) {
            continue;
        }
        // The peer's text is drawn as it stands: it is never a format.
        QN_Util::String line = *name;
        line += ": ";
        line += chat->GetText();
        // Alpha goes into the top byte above the colour: alpha 127 with the local colour makes
        // 0x7FF97907. The font is the shared large one and keeps the last line's colour
        // afterwards.
        font->colour = static_cast<std::uint32_t>(*alpha) << 24 | LineColour(*manager, chat->player);
        font->DrawTextInBox(line, kLogX, y, kLogScale, kLogScale, kLogWidth, kLogLines, 0, QN_Util::Font2::kDrawLinear);
    }
}

} // namespace screens
