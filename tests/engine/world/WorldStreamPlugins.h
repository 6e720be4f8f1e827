#pragma once

#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/toolkits/collision/Collision.h"
#include "engine/world/toolkits/userdata/UserData.h"

namespace enginetest {

// The plugins whose data a world's sectors carry in their extensions: collision trees and user data, attached after
// the world plugin as the game attaches them.
inline bool AttachWorldStreamPlugins() {
    return engine::WorldPluginAttach() != 0 && engine::CollisionPluginAttach() && engine::UserDataPluginAttach() != 0;
}

} // namespace enginetest
