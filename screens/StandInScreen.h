#pragma once

#include "screens/Screen.h"
#include "util/String.h"

#include <cstdint>
#include <string_view>

namespace screens {

// How a stand-in is left while its own screen is still to come.
enum class StandInExit : std::int32_t {
    // Lives inside the battle (panels, maps, menus): it shows and takes nothing, and the battle screen closes it.
    kNone,
    // A full screen: a click or Esc fades to black and returns to the main menu.
    kToMainMenu,
};

// A screen whose own content is still to come: it loads as every screen does (cursor, screen state, fade from
// black), says what it is, and lets the player leave as its exit says, so that no stand-in is a dead end.
class StandInScreen : public Screen {
public:
    static constexpr float kLeaveDelay = 0.45f;
    static constexpr std::int32_t kLeaveAction = 0;
    // Where its lines are drawn: centred, the purpose above the way out.
    static constexpr std::int32_t kTextX = 512;
    static constexpr std::int32_t kPurposeY = 360;
    static constexpr std::int32_t kHintY = 400;
    static constexpr float kPurposeScale = 1.0f;
    static constexpr float kHintScale = 0.7f;

    StandInScreen(std::string_view name, bool keepResident, std::uint32_t windowFlags, std::int32_t screenState,
                  StandInExit exit = StandInExit::kNone, std::string_view purpose = {});

    void Load() override;
    bool HandleMouse(float step) override;
    bool HandleKey(float step) override;
    void Update(float step) override;
    void Render() override;

    // What the player reads: the screen's purpose, and how to leave it while it can be left; empty for a stand-in
    // that says nothing.
    virtual QN_Util::String PurposeText() const;
    QN_Util::String HintText() const;
    // A click or Esc leaves it now.
    virtual bool CanLeave() const { return TakesLeave(); }

    const StandInExit exit;
    const std::string_view purpose;

private:
    // Its exit is taken by a click or Esc.
    bool TakesLeave() const { return exit != StandInExit::kNone; }
    void StartLeaving();
    void Leave();
};

} // namespace screens
