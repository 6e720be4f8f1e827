#include "combat/FireEffects.h"

namespace combat {

FireEffects& fire_effects() {
    return QN_Util::InstalledOrStandIn(fireEffects);
}

} // namespace combat
