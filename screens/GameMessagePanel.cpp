/*
 * Moves battle messages from the scenario's queue into a short list and draws the latest that fit
 * the window. Update drains the queue and trims the list; Render measures each message, lets
 * PlaceMessages assign rows, and prints line by line. Toggle keeps the stored option and the open
 * window in step. Loading and unloading both empty the list.
 */
#include "screens/GameMessagePanel.h"

#include "battle/records/Scenario.h"
#include "gamedata/AIOptionsC.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <algorithm>

namespace screens {
namespace {

constexpr const char* kPagePicture = "InGame\\Message_Window.bmp";
constexpr std::int32_t kPictureFlags = 0;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000;

} // namespace

GameMessagePanel::GameMessagePanel() : Screen("GameMessagePanel", true, kInBattle, kLeavesScreenState) {}

void GameMessagePanel::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    SetPageBitmap(0, kPagePicture, kPictureFlags);
    pages[0]->destination = kWindowRect;
    pages[0]->dirty = true;
    messages.clear();
    loaded = true;
}

void GameMessagePanel::Unload() {
    if (!loaded) {
        return;
    }
    GameWindowClass::Unload();
    messages.clear();
}

bool GameMessagePanel::HandleMouse(float step) {
    GameWindowClass::HandleMouse(step);
    return false;
}

void GameMessagePanel::Update(float step) {
    GameWindowClass::Update(step);
    CollectMessages();
}

void GameMessagePanel::Render() {
    GameWindowClass::Render();
    RenderMessages();
}

void GameMessagePanel::Toggle() {
    QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    // The option decides when there is one, not the window. If it says shown while the panel is
    // closed, the first toggle only switches the option off.
    const bool shown = options != nullptr ? !options->showMessagePanel : !visible;
    if (options != nullptr) {
        options->showMessagePanel = shown;
    }
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    // The option is already flipped by now, so it keeps its new value even when no controller
    // exists to open the panel.
    if (shown && !visible && stack != nullptr) {
        stack->Open(this, 0);
    } else if (!shown && visible) {
        Close();
    }
}

void GameMessagePanel::CollectMessages() {
    if (battle::scenario* battle = battle::scenario_instance) {
        QN_Util::String text;
        battle::GroupIndex group = battle::kNone;
        std::int32_t importance = 0;
        while (battle->messages.PopMessage(text, group, importance)) {
            messages.push_back(text);
        }
    }
    // Trimming after the queue is drained drops the oldest, even when one pass brings more than
    // the limit.
    while (static_cast<std::int32_t>(messages.size()) > kMaxMessages) {
        messages.pop_front();
    }
}

// Works back from the newest message, then numbers rows from the top. Line counts 1, 2, 1, 2, 2
// keep indices 2, 3 and 4, at rows 0, 1 and 3.
std::deque<GameMessagePanel::PlacedMessage> GameMessagePanel::PlaceMessages(const std::vector<std::int32_t>& lines) {
    std::deque<PlacedMessage> placed;
    std::int32_t rows = 0;
    for (std::int32_t index = static_cast<std::int32_t>(lines.size()) - 1; index >= 0; --index) {
        // A count of zero still takes one row, and a longer text is cut to two.
        const std::int32_t count = std::clamp(lines[static_cast<std::size_t>(index)], 1, kLinesPerMessage);
        if (rows + count > kRows) {
            // Stopping, not skipping, keeps the shown messages consecutive: an older, shorter one
            // never fills the leftover row.
            break;
        }
        rows += count;
        placed.push_front({index, 0, count});
    }
    std::int32_t row = 0;
    for (PlacedMessage& message : placed) {
        message.row = row;
        row += message.lines;
    }
    return placed;
}

void GameMessagePanel::RenderMessages() {
    QN_Util::Font2* font = QN_Util::DefaultFontLarge.Get();
    if (font == nullptr) {
        return;
    }
    font->colour = kOpaqueBlack;
    std::vector<std::int32_t> lines;
    for (const QN_Util::String& text : messages) {
        // One count per message in list order, so the placed index also finds the text.
        lines.push_back(font->CountLines(text, kTextScale, kTextWidth));
    }
    for (const PlacedMessage& message : PlaceMessages(lines)) {
        const QN_Util::String& text = messages[static_cast<std::size_t>(message.index)];
        for (std::int32_t line = 0; line < message.lines; ++line) {
            // For a message at row 3, its second line is drawn at 512 + 4 * 16 = 576.
            const std::int32_t y = kTextTop + (message.row + line) * kLineStep;
            font->DrawTextInBox(text, kTextX, y, kTextScale, kTextScale, kTextWidth, 1, line,
                                QN_Util::Font2::kDrawLinear);
        }
    }
}

} // namespace screens
