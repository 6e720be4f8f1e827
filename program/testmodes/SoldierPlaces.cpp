#include "program/testmodes/SoldierPlaces.h"

#include "battle/records/BattleTables.h"
#include "battle/records/Soldier.h"
#include "engine/core/camera/Camera.h"
#include "engine/core/raster/Raster.h"
#include "shell/MainCamera.h"

#include <cmath>
#include <sstream>

namespace {

// The place in the view, as the frame's rasteriser put it: the camera's view matrix takes the world onto its window,
// x and y over the depth running from 0 to 1 across the frame buffer.
std::string ScreenPlace(const engine::Camera& camera, const engine::Vector3& place) {
    engine::Vector3 view{};
    engine::Vector3TransformPoints(&view, &place, 1, &camera.viewMatrix);
    if (view.z <= camera.nearPlane) {
        return "behind";
    }
    const engine::Raster* frame = camera.frameBuffer;
    std::ostringstream text;
    text << "at " << std::lround(view.x / view.z * static_cast<float>(frame->width)) << ' '
         << std::lround(view.y / view.z * static_cast<float>(frame->height));
    return text.str();
}

} // namespace

std::string SoldierPlaces() {
    const engine::Camera* camera = shell::TheCamera().GetEngineCamera();
    if (camera == nullptr || camera->frameBuffer == nullptr) {
        return {};
    }
    std::ostringstream lines;
    for (std::size_t index = 0; index < battle::soldier_table.size(); ++index) {
        const battle::soldier* man = battle::soldier_table[index];
        if (man != nullptr) {
            lines << "soldier " << index << " side " << man->identity.side << " life " << man->life_state << " posture "
                  << man->animation.posture << ' ' << ScreenPlace(*camera, man->position) << '\n';
        }
    }
    return lines.str();
}
