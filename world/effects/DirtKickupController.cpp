/*
 * Runs the pool of dirt puffs, some of which throw further puffs as they play. Add starts a puff
 * in a slot, Update steps the frames and lets records with a trail call Add again, and Render
 * draws the live ones facing the viewer. Slot order matters: it decides which record a new puff
 * takes and the order of the random draws, and the whole pool, idle records included, goes into
 * the battle hash.
 */
#include "world/effects/DirtKickupController.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/TransformState.h"
#include "util/StateHash.h"
#include "world/EnvironmentSystem.h"
#include "world/effects/EffectPool.h"
#include "world/effects/EffectStates.h"
#include "world/terrain/TerrainHeight.h"

namespace {

constexpr std::int32_t kRenderPriority = 1;
constexpr std::int32_t kUpdatePriority = -890;
constexpr const char* kName = "DirtKickups";
// A trail puff is up to 9 per cent larger or smaller than its parent.
constexpr float kTrailSpread = 0.18f;

} // namespace

DirtKickupController::DirtKickupController() : Renderable(kRenderPriority, kName), Updateable(kUpdatePriority, kName) {
    textures_.ReadSequence(0, kFrames, "DirtKick\\Dirt_a_00", "DirtKick\\Dirt_a_00", "mask");
}

DirtKickupController::~DirtKickupController() = default;

std::int32_t DirtKickupController::Add(float x, float y, float z, float scale, std::int32_t sequenceSet,
                                       float frameDuration) {
    // The record type is named because a std::array argument does not let the template deduce it
    // through the span.
    const std::int32_t slot = FreeSlotOrFirst<DirtKickup>(pool_);
    DirtKickup& record = Record(slot);
    record.scale = scale;
    record.position = {x, y, z};
    record.sequenceSet = sequenceSet;
    record.frameDuration = frameDuration;
    record.frame = 0;
    record.frameTimer = 0.0f;
    record.active = true;
    return slot;
}

void DirtKickupController::ClearAll() {
    // Every record as new: an idle record's values carry into the next use of its slot, and the next battle must
    // start from the pool a fresh program has.
    pool_.fill(DirtKickup{});
}

void DirtKickupController::Update(float stepSeconds) {
    if (EffectsFrozen()) {
        return;
    }
    // A trail puff placed in a later slot is reached by this same pass and ages at once; one
    // placed in an earlier slot waits for the next update.
    for (std::size_t slot = 0; slot < pool_.size(); ++slot) {
        if (pool_[slot].active) {
            UpdateRecord(slot, stepSeconds);
        }
    }
}

void DirtKickupController::UpdateRecord(std::size_t slot, float stepSeconds) {
    DirtKickup& record = pool_[slot];
    // This may end the record, yet the trail below still runs for that step. The slot is then
    // idle, so the new puff can land in it.
    AdvanceFrames(record, stepSeconds, kFrames);
    if (record.trailCount < 1) {
        return;
    }
    record.trailTimer += stepSeconds;
    // The timer is not reset after a throw, so once the interval has passed a puff follows on each
    // update while the record lives. The default interval of -1 means from the first one.
    if (record.trailTimer < record.trailInterval) {
        return;
    }
    engine::Vector3 point{record.position.x + record.trailOffset.x, record.position.y + record.trailOffset.y,
                          record.position.z + record.trailOffset.z};
    // The offset moves the point sideways, and the terrain then sets its height.
    point.y = TerrainHeight(point.x, point.z, point.y);
    const std::int32_t r = EffectDraw() % 100;
    // A draw of 0 gives 0.91 of the parent's scale, 50 gives 1.0 and 99 gives about 1.088.
    const float scale = (static_cast<float>(r) * 0.01f * kTrailSpread - kTrailSpread / 2.0f + 1.0f) * record.scale;
    // The parent may be the slot the new puff replaces; its trail is read before the add.
    const DirtKickup parent = record;
    DirtKickup& trail = Record(Add(point.x, point.y, point.z, scale, parent.sequenceSet, parent.frameDuration));
    // Add leaves the slot's old trail in place, so the count is cleared here; otherwise the new
    // puff could throw puffs of its own.
    trail.trailCount = 0;
    // Unused while the count is 0, but these values enter the hash and pass to the slot's next
    // puff.
    trail.trailInterval = parent.trailInterval;
    trail.trailTimer = 0.0f;
    trail.trailOffset = parent.trailOffset;
}

void DirtKickupController::Render() {
    platform::d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    EffectStates states(*device, kept::kSprites);
    SetSpriteBlending(*device, true);
    for (const DirtKickup& record : pool_) {
        if (!record.active) {
            continue;
        }
        material_.diffuse.a = 1.0f;
        device->SetMaterial(material_);
        device->SetTransform(platform::d3d::TransformState::World,
                             BillboardMatrix(record.position, {record.scale, record.scale, record.scale}));
        // Each set takes 15 entries in a row, so set 0, frame 7 is entry 7. An index past the
        // table binds no texture.
        textures_.Bind(static_cast<std::size_t>(record.sequenceSet * kFrames + record.frame));
        DrawSpriteQuad(*device, quad_);
    }
    states.Restore();
}

void DirtKickupController::AddToStateHash(QN_Util::StateHasher& hasher) const {
    // Idle records too: a new puff keeps the trail its slot last held.
    for (const DirtKickup& record : pool_) {
        hasher.AddBool(record.active);
        hasher.AddFloat(record.scale);
        hasher.AddFloat(record.frameTimer);
        AddVectorToStateHash(hasher, record.position);
        hasher.AddInt32(record.frame);
        hasher.AddFloat(record.frameDuration);
        hasher.AddInt32(record.sequenceSet);
        hasher.AddInt32(record.trailCount);
        hasher.AddFloat(record.trailInterval);
        hasher.AddFloat(record.trailTimer);
        AddVectorToStateHash(hasher, record.trailOffset);
    }
}
