/*
 * Keeps the camera's world, null included, and clears its unwanted flag.
 */
#include "battleview/CameraClass.h"

#include "engine/world/sectors/World.h"

void CameraClass::SetWorld(engine::EngineWorld* world) {
    world_ = world;
    if (world != nullptr) {
        world->flags &= ~kClearedWorldFlag;
    }
}
