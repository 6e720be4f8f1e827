#pragma once

#include "screens/Screen.h"
#include "util/2d/Bitmap.h"

#include <cstdint>
#include <optional>

namespace screens {

// The chat of a network battle: the latest lines of the chat log at the top left of the battle view, fading out in
// their sixteenth second, and an entry line at the bottom that Enter opens, a second Enter sends to both players and
// Escape closes. While the entry is open the panel holds the keyboard, and the battle's hot keys, the camera and the
// battle screen leave the keys alone.
class ChatPanel : public Screen {
public:
    static constexpr std::int32_t kEntry = 0;
    static constexpr QN_Util::BitmapRect kClosedBox{15, 8, 820, 28};
    static constexpr QN_Util::BitmapRect kOpenBox{10, 600, 1000, 620};
    static constexpr std::int32_t kMaxEntryLength = 40;
    static constexpr float kEntryScale = 0.5f;
    // The log keeps the latest five lines while the panel is open.
    static constexpr std::int32_t kLogLimit = 5;
    static constexpr std::int32_t kLogX = 15;
    static constexpr std::int32_t kLogTop = 36;
    // Every line of the log takes its row, shown or not, so a line keeps its place until older ones leave.
    static constexpr std::int32_t kLogStep = 15;
    static constexpr std::int32_t kLogWidth = 806;
    static constexpr std::int32_t kLogLines = 2;
    static constexpr float kLogScale = 0.5f;
    // A line shows whole for 15 s, fades during the next second and is gone from 16 s.
    static constexpr std::int32_t kFadeStartMs = 15000;
    static constexpr std::int32_t kGoneMs = 16000;
    static constexpr int kSystemText = 28;
    // Red, green and blue of the three kinds of line; the local player's is also the entry's colour.
    static constexpr std::uint32_t kSystemColour = 0xF0F807;
    static constexpr std::uint32_t kLocalColour = 0xF97907;
    static constexpr std::uint32_t kRemoteColour = 0xF90AAC;

    ChatPanel();

    void Load() override;
    void OnOpen() override;
    // Typed text goes to the open entry, then the chat keys; the key that closes the entry goes no further, so that
    // the Escape that closes it does not also reach the battle screen.
    bool HandleKey(float step) override;
    void Render() override;

    // Enter opens the entry; with the entry open, Enter sends what it holds (nothing when empty) and closes it, and
    // Escape closes it. True when the entry closed.
    bool HandleChatKeys();
    void OpenEntry();
    void CloseEntry();
    void RenderLog();
    bool HasKeyboardFocus() const { return entryActive; }

    // The alpha of a line filed at `filedMs` when the session clock reads `nowMs`; nothing once it is gone.
    static std::optional<std::uint8_t> LineAlpha(std::int32_t filedMs, std::int32_t nowMs);

    bool entryActive = false;
};

} // namespace screens
