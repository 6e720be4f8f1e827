#pragma once

#include "util/StateHash.h"

// The battlefield world's share of the battle-state hash: the land's heights, the terrain-logic grid, every placed
// model's position and angles, the dividers' digests taken at load, the cover map's digest, the tracers, the muzzle
// flashes, the victory flags, the debris and the other effect pools, in that order. The environment installs it in the
// world's place while it runs.
//
// A finished battle's world moves no more, and each machine takes it down as its battle screen closes, at a step of
// its own: from the battle's finish to the next battle the share is the digest the finished world gave.
class WorldStateShare : public QN_Util::StateHashContributor {
public:
    void AddToStateHash(QN_Util::StateHasher& hasher) const override;

private:
    mutable QN_Util::StateHashCache finishedWorld_;
};

void InstallWorldStateShare();
void RemoveWorldStateShare();
