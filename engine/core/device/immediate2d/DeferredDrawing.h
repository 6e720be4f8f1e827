#pragma once

#include "engine/core/base/ScreenVertex.h"
#include "engine/core/device/states/RenderStateSnapshot.h"
#include "platform/d3d/Fvf.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// Position with reciprocal w, diffuse, specular, one set of texture coordinates: the layout of ScreenVertex.
constexpr std::uint32_t kScreenVertexFormat =
    platform::d3d::Fvf::XyzRhw | platform::d3d::Fvf::Diffuse | platform::d3d::Fvf::Specular | platform::d3d::Fvf::Tex1;

// A deferred line (2 corners) or triangle (3 corners) with its state.
template <std::size_t Corners>
struct DeferredCorners {
    RenderStateSnapshot snapshot;
    ScreenVertex vertices[Corners];
};

// The replay of each kind of deferred entry.
template <std::size_t Corners>
void ReplayCorners(void* payload);
void ReplayPrimitive(void* payload);

} // namespace engine
