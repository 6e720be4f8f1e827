#pragma once

#include "screens/Screen.h"
#include "util/String.h"

#include <cstdint>

namespace screens {

// The small window in which the player names a saved game: the opener puts the current name and a callback in, the
// player edits the name (letters, digits and blanks, at most 19), and confirm stores the name and calls the callback
// before the window closes itself. Cancel closes it and changes nothing.
class SavePopupScreen : public Screen {
public:
    using Callback = void (*)();

    enum Gadget : std::int32_t { kCancel, kConfirm, kName };
    enum Action : std::int32_t { kCancelled, kConfirmed };

    static constexpr QN_Util::BitmapRect kWindowRect{337, 319, 688, 449};
    static constexpr std::int32_t kMaxNameLength = 19;
    static constexpr const char* kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";

    SavePopupScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    bool HandleKey(float step) override;
    void Update(float step) override;
    void Render() override;

    // The typed text without the blanks around it: what confirm stores; a name of blanks alone names nothing.
    QN_Util::String TypedName() const;

    QN_Util::String name;
    Callback callback = nullptr;

private:
    void Confirm();
};

} // namespace screens
