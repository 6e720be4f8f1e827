#pragma once

#include "screens/Screen.h"
#include "util/String.h"

#include <cstdint>

namespace screens {

// The small window in the middle of the screen that tells the player something, with one button or none: waiting
// for the other player, a network event, a missing name. Screens and network handlers open it with Show and close it
// with Close; its button calls back into the opener. It lies over the screen that opened it and closes itself.
//
// A Show while a box is shown replaces it: the later text, kind and callbacks win, the earlier callbacks never run.
// Callers that close one box and show the next in the same step, or show one from a button's callback, so never lose
// the second message. Only a wait (a box without a button) never covers a notice that waits for its OK: the notice
// is the player's way on (a session that ended), the wait would hold the player for ever.
class MessageBoxScreen : public Screen {
public:
    using Callback = void (*)();

    // Kind bits.
    static constexpr std::int32_t kPlain = 0;
    static constexpr std::int32_t kOk = 1;
    static constexpr std::int32_t kCancel = 2;
    // Result values.
    static constexpr std::int32_t kNoResult = -1;
    static constexpr std::int32_t kOkPressed = 1;
    static constexpr std::int32_t kCancelPressed = 2;
    // Gadget indices.
    static constexpr std::size_t kTextGadget = 0;
    static constexpr std::size_t kOkButton = 1;
    static constexpr std::size_t kCancelButton = 2;
    static constexpr QN_Util::BitmapRect kWindowRect{387, 309, 637, 459};
    static constexpr QN_Util::BitmapRect kTextRect{406, 329, 618, 414};
    static constexpr QN_Util::BitmapRect kButtonRect{503, 428, 521, 447};

    MessageBoxScreen();

    using GameWindowClass::Show;

    // Opens the box with the text (copied; the box's own text may be passed), the kind and the callbacks, or puts
    // them in place of the box shown.
    void Show(const QN_Util::String& message, std::int32_t boxKind, Callback onOk, Callback onCancel);
    // A plain box, as Show makes it, that stays above the windows opened after it (top-most) while it is shown.
    void ShowOnTop(const QN_Util::String& message);
    // Marks a shown box to close at its next update; nothing when none is shown.
    void Close() override;
    // Closes a shown box without a button, a wait that is over; a box with a button stays for the player's answer.
    void CloseWait();
    bool IsShown() const { return visible; }

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    std::int32_t result = kNoResult;
    float closeDelay = 1.0f;
    QN_Util::String text;
    std::int32_t kind = kPlain;
    Callback okCallback = nullptr;
    Callback cancelCallback = nullptr;

private:
    void ShowBox(const QN_Util::String& message, std::int32_t boxKind, Callback onOk, Callback onCancel, bool onTop);
    // True while a notice with an OK is shown and not yet answered or closed.
    bool WaitsForOk() const;
    // Runs a button's callback; true when the callback put another box in this one's place.
    bool RunCallback(Callback callback);

    // Grows with every box put in place of the one shown, so that input handling can tell its box went.
    std::uint64_t showCount_ = 0;
};

} // namespace screens
