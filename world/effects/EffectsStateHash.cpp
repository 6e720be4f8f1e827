/*
 * Feeds four effect pools from the environment into one hasher, in a fixed order that runs to be
 * compared must share.
 */
#include "world/effects/EffectsStateHash.h"

#include "util/StateHash.h"
#include "world/Environment.h"
#include "world/effects/DirtKickupController.h"
#include "world/effects/GrenadeExplosionController.h"
#include "world/effects/ProjectileController.h"
#include "world/effects/SmokeController.h"

namespace {

template <class Pool>
void AddPool(QN_Util::StateHasher& hasher, const Pool* pool) {
    // The presence flag goes in first, so a missing pool still leaves its mark and is not
    // dereferenced.
    hasher.AddBool(pool != nullptr);
    if (pool != nullptr) {
        pool->AddToStateHash(hasher);
    }
}

} // namespace

void AddEffectsToStateHash(QN_Util::StateHasher& hasher) {
    AddPool(hasher, TheEnvironment.projectiles);
    AddPool(hasher, TheEnvironment.grenadeExplosions);
    AddPool(hasher, TheEnvironment.smoke);
    AddPool(hasher, TheEnvironment.dirtKickups);
}
