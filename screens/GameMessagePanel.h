#pragma once

#include "screens/Screen.h"
#include "util/String.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace screens {

// The battle's messages to the player (groups broken or rallied, locations taken or lost, the battle begun or
// ended) in a window at the bottom right of the battle view: the six latest, oldest at the top. It is the only
// reader of the battle's message queue, so messages that arrive while it is closed wait there until it is shown
// again. Clicks pass through it to the battle.
class GameMessagePanel : public Screen {
public:
    static constexpr QN_Util::BitmapRect kWindowRect{710, 502, 1024, 620};
    static constexpr std::int32_t kMaxMessages = 6;
    static constexpr std::int32_t kTextX = 720;
    static constexpr std::int32_t kTextTop = 512;
    static constexpr std::int32_t kTextWidth = 294;
    static constexpr float kTextScale = 0.35f;
    // A message wraps to at most this many lines.
    static constexpr std::int32_t kLinesPerMessage = 2;
    // The row of one line of text at that scale: a wrapped message takes two rows, and the next one starts below.
    static constexpr std::int32_t kLineStep = 16;
    // The rows the window holds under its top margin; when wrapped messages need more, the oldest shown give way.
    static constexpr std::int32_t kRows = 6;

    GameMessagePanel();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    // Flips the options' switch of the panel and opens or closes the panel with it.
    void Toggle();
    // Takes in every message the battle has queued, then keeps the six latest.
    void CollectMessages();
    // Where a shown message goes: its index in the list, the row from the top its first line takes, and its lines.
    struct PlacedMessage {
        std::int32_t index;
        std::int32_t row;
        std::int32_t lines;
    };
    // The latest messages whose lines (by message, oldest first) fit the window's rows, oldest first, each starting
    // on the row below the last line of the one before.
    static std::deque<PlacedMessage> PlaceMessages(const std::vector<std::int32_t>& lines);

    std::deque<QN_Util::String> messages;

private:
    void RenderMessages();
};

} // namespace screens
