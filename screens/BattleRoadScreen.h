#pragma once

#include "screens/BattleRoad.h"
#include "screens/StandInScreen.h"

#include <cstdint>
#include <string_view>

namespace screens {

// The road into a battle while mission selection, the strategic map and the task-force purchase are still to come:
// it makes the road's battle current in single play, gives the players their forces and points, and leaves as the
// purchase's Next does in single play: "Loading Battlefield..." on the next update, the battle loaded on the one
// after, the fade on the third, then every window closes, the phase becomes deployment and the battle screen opens.
// A battle that cannot be made is reported on the screen, which a click or Esc then leaves for the main menu.
class BattleRoadScreen : public StandInScreen {
public:
    static constexpr float kSwitchDelay = 0.5f;
    static constexpr std::int32_t kEnterBattle = 1;
    // The string-table entry of the loading box.
    static constexpr int kLoadingText = 58;

    BattleRoadScreen(std::string_view name, std::int32_t screenState, std::string_view purpose);

    void Load() override;
    void Update(float step) override;
    QN_Util::String PurposeText() const override;
    bool CanLeave() const override { return failed; }

    // The battle could not be made: the screen says so and waits to be left.
    bool failed = false;
    bool nextPressed = false;
    bool forcesExchanged = false;
    bool buildPending = false;
    bool allLoaded = false;
    TaskForces forces;
    std::uint32_t buildSeed = 0;

private:
    void EnterBattle();
};

} // namespace screens
