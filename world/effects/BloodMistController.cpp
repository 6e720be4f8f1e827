/*
 * Runs a fixed pool of short blood sprites that face the viewer. Add fills a slot, Update steps
 * each live record through its frames until AdvanceFrames ends it, and Render draws whatever is
 * still live. A frozen network stops the ageing but not the drawing, so the mists then hang in
 * place.
 */
#include "world/effects/BloodMistController.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/TransformState.h"
#include "world/EnvironmentSystem.h"
#include "world/effects/EffectPool.h"
#include "world/effects/EffectStates.h"

namespace {

constexpr std::int32_t kRenderPriority = 1;
constexpr std::int32_t kUpdatePriority = -890;
constexpr const char* kName = "BloodMists";

} // namespace

BloodMistController::BloodMistController() : Renderable(kRenderPriority, kName), Updateable(kUpdatePriority, kName) {
    textures_.ReadSequence(0, kFrames, "qn_us_Blood1_qz00", "qn_us_Blood1_qz00", "mask");
}

BloodMistController::~BloodMistController() = default;

std::int32_t BloodMistController::Add(float x, float y, float z, float scale) {
    const std::int32_t slot = FreeSlotOrFirst<BloodMist>(pool_);
    BloodMist& record = pool_[static_cast<std::size_t>(slot)];
    record.position = {x, y, z};
    record.scale = scale;
    record.frame = 0;
    record.frameTimer = 0.0f;
    record.active = true;
    return slot;
}

void BloodMistController::ClearAll() {
    for (BloodMist& record : pool_) {
        // Clearing the flag is enough: Add rewrites the other fields except the frame duration,
        // which keeps its default here.
        record.active = false;
    }
}

void BloodMistController::Update(float stepSeconds) {
    if (EffectsFrozen()) {
        return;
    }
    for (BloodMist& record : pool_) {
        if (record.active) {
            AdvanceFrames(record, stepSeconds, kFrames);
        }
    }
}

float BloodMistController::Alpha(std::int32_t frame) {
    // With 31 frames, frame 23 gives 0.74 and stays at 1, frame 24 gives 0.77 and so alpha 0.90,
    // and frame 30, the last one drawn, gives about 0.13.
    const float f = static_cast<float>(frame) / static_cast<float>(kFrames);
    return f < 0.75f ? 1.0f : (1.0f - f) * 4.0f;
}

void BloodMistController::Render() {
    platform::d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    EffectStates states(*device, kept::kSprites);
    SetSpriteBlending(*device, true);
    for (const BloodMist& record : pool_) {
        if (!record.active) {
            continue;
        }
        // The one material is shared by the whole pool, so its alpha must be set again before each
        // draw.
        material_.diffuse.a = Alpha(record.frame);
        device->SetMaterial(material_);
        device->SetTransform(platform::d3d::TransformState::World,
                             BillboardMatrix(record.position, {record.scale, record.scale, record.scale}));
        textures_.Bind(static_cast<std::size_t>(record.frame));
        DrawSpriteQuad(*device, quad_);
    }
    states.Restore();
}
