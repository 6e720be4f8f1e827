#pragma once

#include "screens/Screen.h"

namespace screens {

// The closing picture that ends the program: input is ignored for its first 15 s; after that any mouse button or skip
// key fades it to black over 0.18 s and the program ends 0.2 s after the press. No screen of the game leads here.
class DemoCloseScreen : public Screen {
public:
    static constexpr float kIgnoreInputSeconds = 15.0f;
    static constexpr float kCloseFadeSeconds = 0.18f;
    static constexpr float kEndDelay = 0.2f;
    static constexpr std::int32_t kMouseButtons = 3;

    DemoCloseScreen();

    void Load() override;
    bool HandleMouse(float step) override;
    bool HandleKey(float step) override;
    void Update(float step) override;
    void Render() override;

    bool closing = false;
    float shownTime = 0.0f;
    float endDelay = 0.0f;

private:
    // Starts the end once the picture has been shown long enough; true when it did.
    bool CloseOnInput(bool inputHeld);
};

} // namespace screens
