/*
 * Keeps the burn and blast marks of a battle in a fixed array and draws them as flat quads on the
 * ground. AddHole fills the slots from the front and picks a decal, in some cases by a random
 * draw; Render and AddToStateHash then walk the same slots in order. The decal number links it
 * all: it is chosen in AddHole, hashed, and used to bind the texture.
 */
#include "world/effects/ShellHole.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"
#include "shell/base/SharedState.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"
#include "world/EnvironmentSystem.h"
#include "world/effects/EffectStates.h"
#include "world/effects/GroundQuad.h"

namespace {

namespace d3d = platform::d3d;

// Indexed by HoleRecord::decal. The two burns share their pictures, so the draw between them
// changes only the stored number, which is still hashed.
constexpr std::array<PictureAndMask, ShellHole::kDecals> kDecalFiles = {{
    {"Blast_A", "Blast_A_Mask"},
    {"Blast_B", "Blast_B_Mask"},
    {"Blast_C", "Blast_C_Mask"},
    {"Burn_a", "burn_a_Mask"},
    {"Burn_a", "burn_a_Mask"},
}};

// Positions in kDecalFiles, to be changed along with it. kFirstBurn plus a draw of 0 or 1 gives 3
// or 4, the end of the table.
constexpr std::int32_t kScorchedBlast = 2;
constexpr std::int32_t kFirstBurn = 3;

// 0 or 1 from one draw of the engine's generator.
std::int32_t DrawOneOfTwo() {
    return static_cast<std::int32_t>(QN_Util::CountedEngineRand() % 2u);
}

} // namespace

ShellHole::ShellHole() : Renderable(kPriority, kName) {
    textures_.ReadAll(kDecalFiles);
}

ShellHole::~ShellHole() = default;

std::int32_t ShellHole::AddHole(const engine::Vector3& position, std::int32_t effectType, float angle, float size,
                                bool scorched) {
    // Refused before any draw, so a full array leaves the random generator untouched.
    if (count_ >= kSlots) {
        return -1;
    }
    const std::int32_t slot = nextFree_;
    HoleRecord& hole = holes_[static_cast<std::size_t>(slot)];
    hole.position = position;
    hole.angle = angle;
    // A size of 4.7 is stored as about 1.0.
    hole.size = size * kSizeFactor;
    hole.inUse = true;
    if (!scorched) {
        hole.decal = DrawOneOfTwo();
    } else {
        // Only burns take a draw here; the scorched blast is fixed. Adding or dropping a draw
        // would shift the generator for whatever draws next.
        hole.decal = effectType == kFireEffect ? kFirstBurn + DrawOneOfTwo() : kScorchedBlast;
    }
    // Marks are never removed, so the slots fill in order.
    nextFree_ = count_ == kSlots - 1 ? 0 : slot + 1;
    ++count_;
    return slot;
}

void ShellHole::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr || !shell::BattleCreated || count_ <= 0) {
        return;
    }
    EffectStates states(*device, kept::kGroundQuads);
    SetGroundQuadStates(*device);
    device->SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::InvSrcAlpha);
    // With no depth test or write, order alone decides what covers what: a later mark lies over an
    // earlier one.
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
    engine::RenderStateSet(engine::RenderStateZTestEnable, 0);
    const std::array<SpriteVertex, 4> quad = GroundQuad();
    for (std::size_t slot = 0; slot < holes_.size(); ++slot) {
        const HoleRecord& hole = holes_[slot];
        if (!hole.inUse) {
            continue;
        }
        device->SetTransform(d3d::TransformState::World,
                             GroundQuadWorld({hole.size, 1.0f, hole.size}, 0.0f, hole.angle, hole.position));
        textures_.Bind(static_cast<std::size_t>(hole.decal));
        DrawSpriteQuad(*device, quad);
    }
}

void ShellHole::AddToStateHash(QN_Util::StateHasher& hasher) const {
    if (count_ == 0) {
        return;
    }
    hasher.AddInt32(count_);
    hasher.AddInt32(nextFree_);
    // Slots fill from 0 and are never freed, so the first count_ are exactly those in use and
    // inUse needs no hashing.
    for (std::int32_t slot = 0; slot < count_; ++slot) {
        const HoleRecord& hole = holes_[static_cast<std::size_t>(slot)];
        AddVectorToStateHash(hasher, hole.position);
        hasher.AddInt32(hole.decal);
        hasher.AddFloat(hole.size);
        hasher.AddFloat(hole.angle);
    }
}
