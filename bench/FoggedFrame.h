// What both battlefield frame benches do as the game's start-up and as the battle screen's frame begins.
#pragma once

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "shell/EnginePlugins.h"
#include "shell/base/Renderable.h"
#include "tests/engine/core/device/support/CameraRig.h"

#include <cstdint>

namespace benchframe {

inline bool AttachGamePlugins() {
    return shell::AttachEnginePlugins() != 0;
}

// The frame cleared to the sky, linear fog of the sky's colour, what comes before the world (land, sky), then depth
// testing on for the world's models.
inline void BeginFoggedFrame(enginetest::CameraRig& rig, std::uint32_t sky) {
    rig.Begin(sky);
    engine::RenderStateSet(engine::RenderStateFogEnable, 1);
    engine::RenderStateSet(engine::RenderStateFogColor, sky);
    engine::RenderStateSet(engine::RenderStateFogType, engine::FogTypeLinear);
    shell::Renderable::RenderBeforeWorld();
    engine::RenderStateSet(engine::RenderStateZTestEnable, 1);
}

} // namespace benchframe
