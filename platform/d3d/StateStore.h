#pragma once

#include "platform/d3d/Lighting.h"
#include "platform/d3d/Math.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "platform/d3d/Viewport.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace platform::d3d {

// Counters that grow with every change of their part of the state, so that the drawing side knows what to send
// again. `pipeline` covers what decides the shader and the fixed switches: render and stage states, textures,
// which lights are on and their kinds, and the render target.
struct StateVersions {
    uint64_t pipeline = 0;
    uint64_t world = 0;
    uint64_t view = 0;
    uint64_t projection = 0;
    uint64_t lights = 0;
    uint64_t material = 0;
    uint64_t viewport = 0;
};

// The device's own state: every render state, stage state, texture, transform, the viewport, the material and the
// lights. It is the one record of what the device draws with; Get returns what Set stored. Numbers and stages are
// checked by the device before they arrive here.
class StateStore {
public:
    // The state of a new device, whose render target has (or lacks) a depth buffer.
    explicit StateStore(bool hasDepth);

    uint32_t RenderStateValue(uint32_t state) const { return renderStates_[state]; }
    float RenderStateFloat(uint32_t state) const;
    void SetRenderState(uint32_t state, uint32_t value);

    uint32_t StageStateValue(uint32_t stage, uint32_t type) const { return stageStates_[stage][type]; }
    float StageStateFloat(uint32_t stage, uint32_t type) const;
    // Address also sets AddressU and AddressV.
    void SetStageState(uint32_t stage, uint32_t type, uint32_t value);

    ddraw::Surface* Texture(uint32_t stage) const { return textures_[stage].Get(); }
    void SetTexture(uint32_t stage, ddraw::Surface* texture);

    const Matrix& Transform(uint32_t type) const { return transforms_[type]; }
    void SetTransform(uint32_t type, const Matrix& matrix);

    const Viewport& GetViewport() const { return viewport_; }
    void SetViewport(const Viewport& viewport);

    const Material& GetMaterial() const { return material_; }
    void SetMaterial(const Material& material);

    // Null for an index never set.
    const Light* FindLight(uint32_t index) const;
    void SetLight(uint32_t index, const Light& light);
    bool IsLightEnabled(uint32_t index) const;
    // Enabling an index never set gives it a white directional light shining along +z first.
    void EnableLight(uint32_t index, bool enable);
    // The indices of the enabled lights, ascending.
    const std::vector<uint32_t>& EnabledLights() const { return enabled_; }

    // For a change that the stored values do not show, such as a new render target.
    void TouchPipeline() { versions_.pipeline = ++counter_; }
    const StateVersions& Versions() const { return versions_; }

private:
    struct LightSlot {
        Light light;
        bool enabled = false;
    };

    std::array<uint32_t, RenderState::Count> renderStates_{};
    std::array<std::array<uint32_t, TextureStageState::Count>, kMaxTextureStages> stageStates_{};
    std::array<ddraw::Ref<ddraw::Surface>, kMaxTextureStages> textures_;
    std::array<Matrix, TransformState::Count> transforms_;
    Viewport viewport_;
    Material material_;
    std::map<uint32_t, LightSlot> lights_;
    std::vector<uint32_t> enabled_;
    StateVersions versions_;
    uint64_t counter_ = 0;
};

} // namespace platform::d3d
