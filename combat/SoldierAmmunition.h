#pragma once

#include <cstdint>

namespace battle {
class soldier;
struct weapon_instance;
} // namespace battle

namespace combat {

// One shot of the weapon he uses: the cartridges left in that weapon (1 for bare hands or no instance). A weapon
// that runs dry loads the next kind asked for, else its own, from his stock; a crewman's mount also spends the
// vehicle record's stock.
std::int32_t use_ammunition(battle::soldier& member, battle::weapon_instance* instance);

} // namespace combat
