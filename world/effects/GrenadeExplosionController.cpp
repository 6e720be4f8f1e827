/*
 * Runs a fixed pool of explosions from landing to the last wisp of smoke. `Add` fills a slot,
 * `Update` advances its frames, lifts the smoke, throws the debris and asks for the shell hole,
 * and `Render` draws the flash and the puff from what `Update` left. Debris and hole go to pools
 * that may not be installed, and a flag for each lets it happen once per explosion. Drawing
 * changes only the puff's picture and the shared material, which is why neither is hashed.
 */
#include "world/effects/GrenadeExplosionController.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"
#include "util/CheckedTruncation.h"
#include "util/StateHash.h"
#include "world/EnvironmentSystem.h"
#include "world/buildings/Buildings.h"
#include "world/effects/EffectPool.h"
#include "world/effects/EffectStates.h"
#include "world/effects/ExplosionAftermath.h"
#include "world/effects/ShellHole.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

namespace {

namespace d3d = platform::d3d;

constexpr std::int32_t kRenderPriority = 123;
constexpr std::int32_t kUpdatePriority = -890;
constexpr const char* kName = "GrenadeExplosions";

// Beginnings of texture names; the constructor adds the sequence number and the first frame's
// digits, as in "AP_exp\\exp_ap1_00".
struct KindPaths {
    const char* flash;
    const char* smoke;
};

// Indexed by a record's `kind`, so the order must follow the kind numbers.
constexpr std::array<KindPaths, GrenadeExplosionController::kKinds> kPaths = {{
    {"AP_exp\\exp_ap", "AP_exp\\smk_ap1_"},
    {"HE_exp\\exp_he", "HE_exp\\smk_he1_"},
    {"fire_exp\\exp_fe", "fire_exp\\smk_fe2_"},
    {"SM_exp\\exp_he", "SM_exp\\smk_he1_"},
}};

// No shell hole is made on these ground elements.
bool HoleRefused(std::uint8_t element) {
    return element == 11 || element == 12;
}

} // namespace

GrenadeExplosionController::GrenadeExplosionController()
    : Renderable(kRenderPriority, kName), Updateable(kUpdatePriority, kName) {
    for (std::size_t kind = 0; kind < kPaths.size(); ++kind) {
        // A kind owns 135 entries: 0 to 44 the first flash, 45 to 89 the second, 90 to 105 the
        // smoke, the rest unused. Kind 2 therefore starts at 270. `Render` computes its indices
        // from the same layout.
        const std::size_t base = kind * kKindEntries;
        const std::string first = std::string(kPaths[kind].flash) + "1_00";
        const std::string second = std::string(kPaths[kind].flash) + "2_00";
        const std::string smoke = std::string(kPaths[kind].smoke) + "00";
        textures_.ReadSequence(base, kSequenceFrames, first, first, "Mask");
        textures_.ReadSequence(base + kSequenceFrames, kSequenceFrames, second, second, "Mask");
        textures_.ReadSequence(base + 2 * kSequenceFrames, kSmokeFrames, smoke, smoke, "Mask");
    }
}

GrenadeExplosionController::~GrenadeExplosionController() = default;

void GrenadeExplosionController::Add(std::int32_t weapon, float x, float y, float z, float scale, std::int32_t kind,
                                     float heading, std::uint8_t scorch, float frameDuration) {
    // All fields of the record are written below, so nothing of an earlier explosion survives in a
    // reused slot. `kind` must lie between 0 and 3, since `Render` multiplies it into a texture
    // index.
    GrenadeExplosion& record = pool_[static_cast<std::size_t>(FreeSlotOrFirst<GrenadeExplosion>(pool_))];
    // Two draws in a fixed order: the variant becomes 0 or 1, the smoke picture 0 to 15. Swapping
    // or dropping one would change the values that later draws get.
    record.variant = EffectDraw() & 1;
    record.smokeFrame = EffectDraw() & 15;
    record.position = record.smokePosition = {x, y, z};
    record.scale = scale;
    record.kind = kind;
    record.frame = 0;
    record.frameTimer = 0.0f;
    record.frameDuration = frameDuration;
    // The fraction is cut off: a heading of 37.9 is kept as 37 and reaches the shell hole as 37.0.
    record.rotation = static_cast<std::int32_t>(heading);
    record.scorch = scorch;
    record.weapon = weapon;
    record.holePlaced = false;
    record.debrisSpawned = false;
    record.active = true;
}

void GrenadeExplosionController::ClearAll() {
    for (GrenadeExplosion& record : pool_) {
        // Clearing the flag is enough, because `Add` rewrites the other fields before the slot is
        // used again.
        record.active = false;
    }
}

void GrenadeExplosionController::Update(float stepSeconds) {
    if (EffectsFrozen() || EnvironmentTerrainLogic == nullptr) {
        return;
    }
    for (GrenadeExplosion& record : pool_) {
        if (record.active) {
            UpdateRecord(record, stepSeconds);
        }
    }
}

void GrenadeExplosionController::UpdateRecord(GrenadeExplosion& record, float stepSeconds) {
    const std::int32_t passed = AdvanceFrames(record, stepSeconds, kFrames);
    // The rise is added frame by frame, so three frames lift the puff by about 0.6 and the
    // rounding is the same whether they pass in one step or in three.
    for (std::int32_t frame = 0; frame < passed; ++frame) {
        record.smokePosition.y += kSmokeRise;
    }
    // Tested with at least 1, not exactly 1, so a long step that jumps over the frame still throws
    // the debris. The flag is set even with no pool installed, so there is no second try.
    if (record.frame >= 1 && !record.debrisSpawned) {
        if (ExplosionDebris* debris = explosionDebris.Get()) {
            debris->Spawn(record.position, record.scale, record.kind, record.variant);
        }
        record.debrisSpawned = true;
    }
    const TerrainLogicGrid& grid = *EnvironmentTerrainLogic;
    const std::int32_t column =
        QN_Util::SaturatedTruncation((record.position.x - grid.Origin().x) * TerrainLogicGrid::kCellsPerUnit);
    const std::int32_t row =
        QN_Util::SaturatedTruncation((record.position.z - grid.Origin().z) * TerrainLogicGrid::kCellsPerUnit);
    const TerrainCell* cell = grid.GetCell(column, row);
    // Off the grid or on a refused element the step ends here: no floor height is taken, and
    // `holePlaced` stays false.
    if (cell == nullptr || HoleRefused(cell->bytes[0])) {
        return;
    }
    if (IsBuildingCell(cell)) {
        if (const Building* building = BuildingAt(BuildingIndexAtPoint(record.position))) {
            // Done before the hole is placed, so the hole lies on the floor too. Only the flash's
            // point moves; the smoke keeps its own height.
            record.position.y = building->floorHeight;
        }
    }
    if (record.frame >= kHoleFrame && !record.holePlaced) {
        if (ShellHole* holes = shellHoles.Get()) {
            // Any nonzero scorch is passed on as 1.
            holes->AddHole(record.position, record.kind, static_cast<float>(record.rotation), record.scale,
                           record.scorch != 0);
        }
        record.holePlaced = true;
    }
}

float GrenadeExplosionController::SmokeAlpha(std::int32_t frame) {
    // Frame 45 gives 0.5 and still full alpha, frame 60 about 0.67, and frame 90 would give 0.
    const float f = static_cast<float>(frame) / static_cast<float>(kFrames);
    return f < 0.5f ? 1.0f : 1.0f - (f - 0.5f) * 2.0f;
}

void GrenadeExplosionController::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    EffectStates states(*device, kept::kSprites);
    SetSpriteBlending(*device, false);
    for (GrenadeExplosion& record : pool_) {
        if (!record.active) {
            continue;
        }
        const std::size_t base = static_cast<std::size_t>(record.kind * kKindEntries);
        // One material serves the whole pool, and the previous record's smoke left its faded alpha
        // in it.
        material_.diffuse.a = 1.0f;
        if (record.frame < kSequenceFrames) {
            device->SetMaterial(material_);
            device->SetTransform(d3d::TransformState::World,
                                 BillboardMatrix(record.position, {record.scale, record.scale, record.scale}));
            // Variant 1 at frame 10 binds entry 55 of its kind.
            textures_.Bind(base + static_cast<std::size_t>(record.variant * kSequenceFrames + record.frame));
            // Set for each flash, because the smoke drawn before it leaves the destination blend
            // at one.
            device->SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::InvSrcAlpha);
            DrawSpriteQuad(*device, quad_);
        }
        material_.diffuse.a = SmokeAlpha(record.frame);
        device->SetMaterial(material_);
        const float puff = 2.0f * record.scale;
        device->SetTransform(d3d::TransformState::World, BillboardMatrix(record.smokePosition, {puff, puff, puff}));
        textures_.Bind(base + static_cast<std::size_t>(2 * kSequenceFrames + record.smokeFrame));
        // The puff turns with each drawing, not with the step.
        record.smokeFrame = (record.smokeFrame + 1) % kSmokeFrames;
        device->SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::One);
        DrawSpriteQuad(*device, quad_);
    }
    states.Restore();
}

void GrenadeExplosionController::AddToStateHash(QN_Util::StateHasher& hasher) const {
    for (const GrenadeExplosion& record : pool_) {
        // An idle slot adds only its flag, since its stale fields cannot affect a later explosion.
        // `smokeFrame` is left out because it moves with the drawing rate.
        hasher.AddBool(record.active);
        if (!record.active) {
            continue;
        }
        hasher.AddFloat(record.scale);
        hasher.AddFloat(record.frameTimer);
        AddVectorToStateHash(hasher, record.position);
        hasher.AddInt32(record.frame);
        AddVectorToStateHash(hasher, record.smokePosition);
        hasher.AddFloat(record.frameDuration);
        hasher.AddInt32(record.kind);
        hasher.AddInt32(record.variant);
        hasher.AddInt32(record.rotation);
        hasher.AddUInt32(record.scorch);
        hasher.AddBool(record.holePlaced);
        hasher.AddBool(record.debrisSpawned);
        hasher.AddInt32(record.weapon);
    }
}
