#include "combat/FireControl.h"

#include "battle/Soldier.h"

namespace combat {

bool FireControl::start_fire_cycle(battle::soldier& shooter) {
    shooter.fire_timer = fire_delay(shooter);
    return true;
}

FireControl& fire_control() {
    return QN_Util::InstalledOrStandIn(fireControl);
}

} // namespace combat
