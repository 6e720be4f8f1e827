/*
 * Keeps a sparse copy of device state: recording creates the map entries and optionals, and those
 * that exist decide what Capture reads from a store and what Apply writes back. Capture refreshes
 * values in place and adds no entries, so a block with nothing recorded captures and applies
 * nothing.
 */
#include "platform/d3d/StateBlock.h"

namespace platform::d3d {

void StateBlock::RecordStageState(uint32_t stage, uint32_t type, uint32_t value) {
    stageStates_[{stage, type}] = value;
    if (type == TextureStageState::Address) {
        stageStates_[{stage, TextureStageState::AddressU}] = value;
        stageStates_[{stage, TextureStageState::AddressV}] = value;
    }
}

void StateBlock::Capture(const StateStore& store) {
    for (auto& [state, value] : renderStates_) {
        value = store.RenderStateValue(state);
    }
    for (auto& [key, value] : stageStates_) {
        value = store.StageStateValue(key.first, key.second);
    }
    for (auto& [stage, texture] : textures_) {
        texture = ddraw::Ref(store.Texture(stage));
    }
    for (auto& [type, matrix] : transforms_) {
        matrix = store.Transform(type);
    }
    if (viewport_) {
        viewport_ = store.GetViewport();
    }
    if (material_) {
        material_ = store.GetMaterial();
    }
    for (auto& [index, light] : lights_) {
        if (const Light* current = store.FindLight(index)) {
            light = *current;
        }
    }
    for (auto& [index, enable] : lightEnables_) {
        enable = store.IsLightEnabled(index);
    }
}

void StateBlock::Apply(StateStore& store) const {
    for (const auto& [state, value] : renderStates_) {
        store.SetRenderState(state, value);
    }
    // Map order puts Address (12) before AddressU (13) and AddressV (14) of the same stage. After
    // recording Address = 1 and then AddressU = 3, setting 12 writes 1 to both axes and setting 13
    // then restores 3.
    for (const auto& [key, value] : stageStates_) {
        store.SetStageState(key.first, key.second, value);
    }
    for (const auto& [stage, texture] : textures_) {
        store.SetTexture(stage, texture.Get());
    }
    for (const auto& [type, matrix] : transforms_) {
        store.SetTransform(type, matrix);
    }
    if (viewport_) {
        store.SetViewport(*viewport_);
    }
    if (material_) {
        store.SetMaterial(*material_);
    }
    // Lights precede their enables, so that enabling finds the recorded light instead of first
    // creating the default one.
    for (const auto& [index, light] : lights_) {
        store.SetLight(index, light);
    }
    for (const auto& [index, enable] : lightEnables_) {
        store.EnableLight(index, enable);
    }
}

} // namespace platform::d3d
