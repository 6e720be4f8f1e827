#pragma once

#include "screens/Screen.h"

#include <cstdint>

namespace screens {

// A small modal box over the battle with two buttons: the first (or Escape) cancels and tells the battle screen, the
// second confirms. Once a choice is made the box takes no more input and closes at its next update, so a choice is
// acted on once per opening. It takes every mouse and key event while open.
class ConfirmPopUp : public Screen {
public:
    static constexpr std::int32_t kNoChoice = -1;
    static constexpr std::int32_t kCancelChoice = 0;
    static constexpr std::int32_t kConfirmChoice = 1;
    static constexpr std::size_t kCancelButton = 0;
    static constexpr std::size_t kConfirmButton = 1;
    static constexpr QN_Util::BitmapRect kBoxRect{412, 284, 612, 384};

    ConfirmPopUp(std::string_view name, const char* boxPicture, const QN_Util::BitmapRect& cancelRect,
                 const QN_Util::BitmapRect& confirmRect);

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    bool HandleKey(float step) override;
    void Update(float step) override;
    void Render() override;

    std::int32_t choice = kNoChoice;
    float closeDelay = 1.0f;

protected:
    // The confirm button was clicked; the choice is made already.
    virtual void OnConfirm() = 0;

private:
    void Cancel();

    const char* boxPicture_;
    QN_Util::BitmapRect cancelRect_;
    QN_Util::BitmapRect confirmRect_;
};

} // namespace screens
