#pragma once

#include "platform/d3d/Lighting.h"
#include "platform/d3d/Math.h"
#include "platform/d3d/StateStore.h"
#include "platform/d3d/Viewport.h"
#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace platform::d3d {

// A recorded set of states with their values. Recording notes which states a caller set and to what; capturing
// takes the device's current values of exactly those states; applying sets them on the device again.
class StateBlock {
public:
    void RecordRenderState(uint32_t state, uint32_t value) { renderStates_[state] = value; }
    // Address is kept as AddressU and AddressV as well, so that the last of them recorded wins, as on the device.
    void RecordStageState(uint32_t stage, uint32_t type, uint32_t value);
    void RecordTexture(uint32_t stage, ddraw::Surface* texture) { textures_[stage] = ddraw::Ref(texture); }
    void RecordTransform(uint32_t type, const Matrix& matrix) { transforms_[type] = matrix; }
    void RecordViewport(const Viewport& viewport) { viewport_ = viewport; }
    void RecordMaterial(const Material& material) { material_ = material; }
    void RecordLight(uint32_t index, const Light& light) { lights_[index] = light; }
    void RecordLightEnable(uint32_t index, bool enable) { lightEnables_[index] = enable; }

    // Lights the store does not know keep the recorded record.
    void Capture(const StateStore& store);
    // Applies in a fixed order: render states, stage states, textures, transforms, viewport, material, lights.
    void Apply(StateStore& store) const;

private:
    std::map<uint32_t, uint32_t> renderStates_;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> stageStates_;
    std::map<uint32_t, ddraw::Ref<ddraw::Surface>> textures_;
    std::map<uint32_t, Matrix> transforms_;
    std::optional<Viewport> viewport_;
    std::optional<Material> material_;
    std::map<uint32_t, Light> lights_;
    std::map<uint32_t, bool> lightEnables_;
};

} // namespace platform::d3d
