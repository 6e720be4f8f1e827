/*
 * Flies thrown grenades as points on ballistic arcs and draws each as a small turning model. A
 * throw enters through Launch, which works out a velocity and passes it to Add, or through Add
 * directly. Update then moves it step by step until its flight time has passed and its slot goes
 * idle. Render only reads the pool, with the models and textures the constructor loaded per side.
 * A slot is reused without a full reset, so what an idle one holds still counts as state until
 * ClearAll.
 */
#include "world/effects/ProjectileController.h"

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/world/toolkits/names/ClumpHelpers.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/TransformState.h"
#include "util/StateHash.h"
#include "world/EnvironmentSystem.h"
#include "world/collide/MeshSnapshot.h"
#include "world/collide/RowMatrix.h"
#include "world/effects/EffectPool.h"
#include "world/effects/EffectStates.h"
#include "world/models/ClumpWrapper.h"
#include "world/terrain/TerrainHeight.h"

#include <cmath>

namespace {

namespace d3d = platform::d3d;

constexpr std::int32_t kRenderPriority = 0;
constexpr std::int32_t kUpdatePriority = 2;
constexpr const char* kName = "Projectiles";
constexpr float kModelScale = 0.3f;
constexpr std::int32_t kTextureFlags = 2;

struct SideAssets {
    const char* model;
    const char* texture;
};

// Indexed by Projectile::side, so the order here decides which side gets which model.
constexpr std::array<SideAssets, ProjectileController::kSides> kAssets = {{
    {"models\\qn_us_grenade_qz.dff", "qn_us_grenade_qz.bmp"},
    {"models\\qn_ge_grenade_qz.dff", "qn_ge_grenade_qz.bmp"},
}};

} // namespace

ProjectileController::ProjectileController() : Renderable(kRenderPriority, kName), Updateable(kUpdatePriority, kName) {
    for (std::size_t side = 0; side < kAssets.size(); ++side) {
        auto wrapper = std::make_unique<ClumpWrapperClass>();
        // A model that fails to load leaves its entry in models_ null, and DrawRecord then draws
        // nothing for that side.
        if (wrapper->LoadClump(kAssets[side].model, -1) != 0) {
            wrapper->AddToWorld();
            // Scaled before the snapshot is taken, since DrawRecord applies no scale of its own.
            engine::ScaleClumpAtomics(wrapper->GetClump(), kModelScale);
            models_[side] = MeshSnapshot::FromClump(wrapper->GetClump());
        }
        wrapper.reset();
        textures_[side] =
            QN_Util::Texture::Load(QN_Util::String(kAssets[side].texture), kTextureFlags, QN_Util::String());
    }
}

// Defaulted here because the header only declares MeshSnapshot, and unique_ptr needs the complete
// type to delete it.
ProjectileController::~ProjectileController() = default;

// The top of the arc is the higher of the target and the start plus arc, and the flight lasts for
// the climb and an equal fall. With arc 4.9 on level ground the rise is sqrt(2 * 9.8 * 4.9) = 9.8,
// the flight takes 2 seconds, and a target 30 away in x gives a speed of 15.
Projectile& ProjectileController::Launch(std::int32_t side, float arc, float fromX, float fromY, float fromZ, float toX,
                                         float toY, float toZ) {
    const float top = toY > fromY + arc ? toY : fromY + arc;
    const float rise = std::sqrt(2.0f * kGravity * (top - fromY));
    const float flightTime = rise * -2.0f * -0.10204081f;
    // With no rise there is no flight to spread the way over: the throw lands where it starts.
    const bool flies = flightTime > 0.0f;
    // A top below the start, from a negative arc, makes the square root NaN; that fails the flies
    // test too, so no NaN reaches the record.
    const engine::Vector3 velocity{flies ? (toX - fromX) / flightTime : 0.0f, flies ? rise : 0.0f,
                                   flies ? (toZ - fromZ) / flightTime : 0.0f};
    Projectile& record = Add(side, {fromX, fromY, fromZ}, velocity, flies ? flightTime : 0.0f);
    record.destination = {toX, toY, toZ};
    return record;
}

// Leaves destination, spinRate and spinAngle as the slot last held them. Launch fills in the
// destination afterwards; the spin stays unless the caller sets it through the returned reference,
// which points into the pool and so shows another throw once the slot is reused.
Projectile& ProjectileController::Add(std::int32_t side, const engine::Vector3& position,
                                      const engine::Vector3& velocity, float flightTime) {
    Projectile& record = pool_[static_cast<std::size_t>(FreeSlotOrFirst<Projectile>(pool_))];
    record.side = side;
    record.position = position;
    record.velocity = velocity;
    record.flightTime = flightTime;
    record.elapsed = 0.0f;
    record.active = true;
    return record;
}

void ProjectileController::ClearAll() {
    // Every record as new: an idle record's values carry into the next use of its slot, and the next battle must
    // start from the pool a fresh program has.
    pool_.fill(Projectile{});
}

void ProjectileController::Update(float stepSeconds) {
    if (EffectsFrozen()) {
        return;
    }
    for (Projectile& record : pool_) {
        if (!record.active) {
            continue;
        }
        // The third axis is held still: its rate is cleared before the angles advance, whatever
        // was set on the record.
        record.spinRate[2] = 0.0f;
        for (std::size_t axis = 0; axis < record.spinAngle.size(); ++axis) {
            record.spinAngle[axis] += stepSeconds * record.spinRate[axis];
        }
        // Velocity changes before position, so each step already moves with the new speed.
        // Swapping the two would alter every path and the state hash with it.
        record.velocity.y -= stepSeconds * kGravity;
        record.position.x += stepSeconds * record.velocity.x;
        record.position.y += stepSeconds * record.velocity.y;
        record.position.z += stepSeconds * record.velocity.z;
        const float ground = TerrainHeight(record.position.x, record.position.z, record.position.y);
        // Only a falling grenade is held at the ground, so one starting at or below it can still
        // climb. The velocity is kept, so it slides on in x and z until its time is up.
        if (record.position.y <= ground && record.velocity.y < 0.0f) {
            record.position.y = ground;
        }
        record.elapsed += stepSeconds;
        // Time alone ends a flight, not touching the ground. A flight time of 0 ends at the first
        // update with a positive step.
        if (record.elapsed > record.flightTime) {
            record.active = false;
        }
    }
}

void ProjectileController::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    EffectStates states(*device, kept::kBlending | kept::kStageAlpha | kept::kMaterial | kept::kWorld);
    BeginLitPass();
    for (const Projectile& record : pool_) {
        if (record.active) {
            DrawRecord(*device, record);
        }
    }
    EndLitPass();
    states.Restore();
}

void ProjectileController::DrawRecord(d3d::Device& device, const Projectile& record) const {
    d3d::Material material = material_;
    // Alpha climbs from 0 at the throw to 0.5 at the end, so 1 second into a 2 second flight it is
    // 0.25. The test keeps a zero flight time out of the division.
    material.diffuse.a = record.flightTime > 0.0f ? 0.5f * record.elapsed / record.flightTime : 0.0f;
    device.SetMaterial(material);
    if (record.side < 0 || record.side >= kSides) {
        return;
    }
    const MeshSnapshot* model = models_[static_cast<std::size_t>(record.side)].get();
    if (model == nullptr) {
        return;
    }
    engine::Matrix matrix = engine::kMatrixIdentity;
    const engine::Vector3 up{0.0f, 1.0f, 0.0f};
    const engine::Vector3 back{0.0f, 0.0f, -1.0f};
    // Angles are kept in radians and turned into degrees for the engine. Only the first two axes
    // are drawn.
    engine::MatrixRotate(&matrix, &up, record.spinAngle[1] * engine::kDegreesPerRadian,
                         engine::MatrixCombinePostConcat);
    engine::MatrixRotate(&matrix, &back, record.spinAngle[0] * engine::kDegreesPerRadian,
                         engine::MatrixCombinePostConcat);
    // Moved last, so that the turns are about the model's own origin and not the world's.
    engine::MatrixTranslate(&matrix, &record.position, engine::MatrixCombinePostConcat);
    RowMatrix world;
    CopyEngineMatrix(matrix, world);
    device.SetTransform(d3d::TransformState::World, world);
    QN_Util::Texture* texture = textures_[static_cast<std::size_t>(record.side)].Get();
    device.SetTexture(0, texture != nullptr ? texture->GetSurface() : nullptr);
    const std::vector<MeshSnapshot::Vertex>& vertices = model->Vertices();
    for (const MeshSnapshot::MaterialGroup& group : model->Groups()) {
        device.DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, MeshSnapshot::kVertexFormat, vertices.data(),
                                    static_cast<std::uint32_t>(vertices.size()), group.indices.data(),
                                    static_cast<std::uint32_t>(group.indices.size()), 0);
    }
}

// Takes all the slots in pool order, so the same throw in a different slot counts as a different
// state. A new field of Projectile that affects the flight belongs here too.
void ProjectileController::AddToStateHash(QN_Util::StateHasher& hasher) const {
    for (const Projectile& record : pool_) {
        hasher.AddBool(record.active);
        // Idle records too: a new throw keeps the spin its slot last held.
        hasher.AddInt32(record.side);
        AddVectorToStateHash(hasher, record.position);
        AddVectorToStateHash(hasher, record.velocity);
        AddVectorToStateHash(hasher, record.destination);
        for (std::size_t axis = 0; axis < record.spinRate.size(); ++axis) {
            hasher.AddFloat(record.spinRate[axis]);
            hasher.AddFloat(record.spinAngle[axis]);
        }
        hasher.AddFloat(record.elapsed);
        hasher.AddFloat(record.flightTime);
    }
}
