#include "ai/OpponentUpdates.h"

#include "ai/MapManager.h"

namespace RVI {

void OpponentUpdates::UpdateManagers() {
    maps_.Update();
}

} // namespace RVI
