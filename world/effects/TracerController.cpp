/*
 * Moves, ends and draws a fixed pool of streaks. AddTracer fills a slot; Update carries the live
 * records towards their end points and hands an arriving one to EndTracer, which frees the slot
 * and asks the installed TracerLinks for dirt. Render changes no record: it turns the live ones
 * into world matrices through StreakTransform and draws one shared mesh with the texture of the
 * kind. One light can ride on a tracer, and lightCarrier_ and that record's own flag have to be
 * set and cleared together.
 */
#include "world/effects/TracerController.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/texture/Texture.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TransformState.h"
#include "shell/base/Neighbours.h"
#include "shell/base/RenderStateBracket.h"
#include "util/StateHash.h"
#include "util/VectorAngles.h"
#include "world/EnvironmentSystem.h"
#include "world/effects/EffectStates.h"
#include "world/effects/TracerLinks.h"
#include "world/terrain/SnapToGround.h"

#include <numbers>

namespace {

namespace d3d = platform::d3d;

constexpr std::int32_t kUpdatePriority = 0;
constexpr std::int32_t kRenderPriority = -889;
constexpr const char* kName = "Tracers";

struct KindTexture {
    const char* name;
    const char* mask;
};
// Indexed by tracer kind, so rows 4 and 5 have to stay the ones kAntiTank and kFlame point at.
// Kinds may repeat a name. A surplus row fails to compile, but a missing one would leave null
// names for the constructor to pass to TextureRead.
constexpr std::array<KindTexture, TracerControllerClass::kKinds> kKindTextures{{
    {"Tracer0", "Tracer0Mask"},
    {"Tracer0_rifle", "Tracer0Mask_rifle"},
    {"Tracer0_rifle", "Tracer0Mask_rifle"},
    {"Tracer0_sub", "Tracer0Mask_sub"},
    {"Tracer0_AT", "Tracer0Mask_AT"},
    {"Tracer0_flame", "Tracer0Mask_flame"},
    {"Tracer0", "Tracer0Mask"},
    {"Tracer0_mg", "Tracer0Mask_mg"},
    {"Tracer0", "Tracer0Mask"},
    {"Tracer0_Tank", "Tracer0Mask_tank"},
    {"Tracer0", "Tracer0Mask"},
    {"Tracer0_pistol", "Tracer0Mask_pistol"},
    {"Tracer0", "Tracer0Mask"},
    {"Tracer0_light_mg", "Tracer0Mask_light_mg"},
}};

// Where a tracer ends it throws up dirt: a half-size kick-up at 33 frames a second, its trail one unit along x a
// quarter second later.
constexpr float kDirtScale = 0.5f;
constexpr float kDirtFrameDuration = 0.0303030312f;
constexpr float kTrailInterval = 0.25f;
constexpr float kTrailOffsetX = 1.0f;

constexpr float kLightRange = 40.0f;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Adds half a turn and takes off a full one when the sum passes 2 pi: 4.0 becomes 7.14 and then
// 0.86, while 1.0 becomes 4.14 and stays.
float TurnedAround(float heading) {
    const float turned = heading + std::numbers::pi_v<float>;
    return turned > kTwoPi ? turned - kTwoPi : turned;
}

engine::Vector3 UnitVector(const engine::Vector3& v) {
    engine::Vector3 unit{};
    engine::Vector3Normalize(&unit, &v);
    return unit;
}

void AddVector(QN_Util::StateHasher& hasher, const engine::Vector3& v) {
    hasher.AddFloat(v.x);
    hasher.AddFloat(v.y);
    hasher.AddFloat(v.z);
}

} // namespace

RowMatrix StreakTransform(const Tracer& tracer) {
    const bool antiTank = tracer.kind == TracerControllerClass::kAntiTank;
    const bool flame = tracer.kind == TracerControllerClass::kFlame;
    const engine::Vector3 direction = engine::Vector3Sub(tracer.end, antiTank ? tracer.start : tracer.current);
    const float heading = QN_Util::VectorYaw(direction);
    const float pitch = QN_Util::VectorPitch(direction);
    engine::Vector3 at = tracer.current;
    float turn = heading;
    // Anti-tank and flame streaks are anchored on the muzzle side of the head instead of at it, so
    // their heading is reversed for the mesh to reach the other way.
    if (antiTank) {
        turn = TurnedAround(heading);
        at = tracer.start;
    } else if (flame) {
        turn = TurnedAround(heading);
        // Half the distance flown, laid off from the muzzle along the shot: a flame 12 units out
        // is placed at 6.
        const float half = engine::Vector3Length(engine::Vector3Sub(tracer.current, tracer.start)) * 0.5f;
        at = engine::Vector3Add(tracer.start,
                                engine::Vector3Scale(UnitVector(engine::Vector3Sub(tracer.end, tracer.start)), half));
    }
    RowMatrix scale, rotateX, rotateY, move, m;
    // Only z is scaled, so the width stays the same throughout the flight. Progress 0.5 leaves
    // 14.4 of the 28.8 units of length, and 7.2 for a flame.
    MakeScaleMatrix(scale, {1.0f, 1.0f, flame ? tracer.progress * 0.5f : tracer.progress});
    MakeRotationXMatrix(rotateX, pitch);
    MakeRotationYMatrix(rotateY, turn);
    MakeTranslationMatrix(move, at);
    // The factors apply from left to right. Scaling has to come before the rotations, while the
    // length still lies along z, and the move last, or the rotations would swing the position
    // about the world origin.
    Matrix4Multiply(m, scale, rotateX);
    Matrix4Multiply(m, m, rotateY);
    Matrix4Multiply(m, m, move);
    return m;
}

TracerControllerClass::TracerControllerClass()
    : Updateable(kUpdatePriority, kName), Renderable(kRenderPriority, kName),
      mesh_(MakeCrossedQuads(kStreakHalfWidth, kStreakLength)) {
    CurrentTracerController = this;
    for (std::size_t kind = 0; kind < textures_.size(); ++kind) {
        textures_[kind] = engine::TextureRead(kKindTextures[kind].name, kKindTextures[kind].mask);
    }
}

TracerControllerClass::~TracerControllerClass() {
    // A controller made later may have taken over the pointer; it is then left alone.
    if (CurrentTracerController == this) {
        CurrentTracerController = nullptr;
    }
    // One destroy for each successful read, also where several kinds share a texture name.
    for (engine::EngineTexture* texture : textures_) {
        if (texture != nullptr) {
            engine::TextureDestroy(texture);
        }
    }
}

// In world units per second, since UpdateTracer multiplies it by the step's seconds.
float TracerControllerClass::SpeedOfKind(std::int32_t kind) {
    return kind == kAntiTank ? 30.0f : kind == kFlame ? 20.0f : 75.0f;
}

std::int32_t TracerControllerClass::AddTracer(const engine::Vector3& from, const engine::Vector3& to, float /*ignored*/,
                                              std::int32_t kind, std::int32_t weapon, bool kicksDirt) {
    // Stays 0 if the search finds nothing, so a full pool overwrites the tracer in slot 0. Taking
    // the lowest free slot makes the choice depend on the pool's contents alone, which lock-step
    // machines share.
    std::int32_t slot = 0;
    for (std::int32_t i = 0; i < kPoolSize; ++i) {
        if (!pool_[static_cast<std::size_t>(i)].active) {
            slot = i;
            break;
        }
    }
    Tracer& tracer = pool_[static_cast<std::size_t>(slot)];
    tracer.active = true;
    // Start and current begin equal, so the first update measures nothing travelled yet.
    tracer.start = tracer.current = from;
    tracer.end = to;
    // Uses the kind before it is clamped, which agrees with the fallback below: a kind of 20 gets
    // 75, the same as kind 0.
    tracer.speed = SpeedOfKind(kind);
    // A kind outside the table draws as the plain one rather than reading past it.
    tracer.kind = kind >= 0 && kind < kKinds ? kind : 0;
    tracer.weapon = weapon;
    tracer.kicksDirt = kicksDirt;
    return slot;
}

void TracerControllerClass::ClearAll() {
    // Every record as new, not only let go: the next battle must start from the pool a fresh program has.
    pool_.fill(Tracer{});
    liveCount_ = 0;
    // Has to go together with the flags wiped above: with no record left to release it in
    // EndTracer, a kept pointer would make ClaimLight refuse for good.
    lightCarrier_ = nullptr;
    lightOn_ = false;
}

void TracerControllerClass::Update(float stepSeconds) {
    if (shell::Net().Stalled() || shell::Net().Paused()) {
        return;
    }
    // Recounted from zero in each step that runs. AddTracer does not raise it, so a new tracer
    // counts from its first update on.
    liveCount_ = 0;
    for (Tracer& tracer : pool_) {
        if (tracer.active) {
            UpdateTracer(tracer, stepSeconds);
            // Tested again after the move, because UpdateTracer may just have ended this tracer.
            liveCount_ += tracer.active ? 1 : 0;
        }
    }
}

void TracerControllerClass::UpdateTracer(Tracer& tracer, float stepSeconds) {
    const float total = engine::Vector3Length(engine::Vector3Sub(tracer.end, tracer.start));
    const float remaining = engine::Vector3Length(engine::Vector3Sub(tracer.end, tracer.current));
    // Measured before the move, so the drawn length lags the head by one step: at speed 75 and
    // steps of 0.1 s, a 100-unit shot has progress 0 after its first update and 0.075 after the
    // second, when the head is at 15. Equal end points would divide by zero and count as complete.
    tracer.progress = total == 0.0f ? 1.0f : (total - remaining) / total;
    float d = stepSeconds * tracer.speed;
    // The last step is cut to what is left: with 5 units to go and a step of 7.5, d becomes 5 and
    // the head lands on the end point. A step that fits exactly leaves the tracer active until the
    // next update.
    if (d > remaining) {
        d = remaining;
        EndTracer(tracer);
    } else if (tracer.lightCarrier) {
        FollowWithLight(tracer);
    }
    // The head is placed anew from the start point along the line instead of being pushed on from
    // its last position, so rounding cannot build up sideways drift.
    const float travelled = engine::Vector3Length(engine::Vector3Sub(tracer.current, tracer.start));
    tracer.current = engine::Vector3Add(
        tracer.start, engine::Vector3Scale(UnitVector(engine::Vector3Sub(tracer.end, tracer.start)), travelled + d));
    // The distance after the cut, so smaller than speed times step on the last one; it enters the
    // state hash.
    tracer.advance = d;
}

// Frees the slot by its flag alone; the other fields keep their last values until the slot is
// reused or ClearAll runs.
void TracerControllerClass::EndTracer(Tracer& tracer) {
    tracer.active = false;
    if (tracer.lightCarrier) {
        tracer.lightCarrier = false;
        lightCarrier_ = nullptr;
        lightOn_ = false;
    }
    TracerLinks* links = tracerLinks.Get();
    if (!tracer.kicksDirt || links == nullptr) {
        return;
    }
    TracerLinks::DirtKick kick;
    // Snapping works on this copy, so the tracer's own end point, which is hashed, stays as fired.
    kick.ground = tracer.end;
    SnapPointToGround(kick.ground);
    kick.scale = kDirtScale;
    kick.frameDuration = kDirtFrameDuration;
    kick.trailInterval = kTrailInterval;
    kick.trailOffsetX = kTrailOffsetX;
    // The first cartridge is the kick itself and the others form the trail: 4 cartridges per shot
    // give 3 trailing kicks, and a tracer without a weapon gives none.
    kick.trailCount = tracer.weapon != TracerLinks::kNoWeapon ? links->CartridgesPerShot(tracer.weapon) - 1 : 0;
    links->KickDirt(kick);
}

bool TracerControllerClass::ClaimLight(std::int32_t slot) {
    if (lightCarrier_ != nullptr || slot < 0 || slot >= kPoolSize) {
        return false;
    }
    // The pointer stays valid because the pool is a fixed array inside a controller that cannot be
    // copied. The claim lasts until this tracer ends or the pool is cleared, and the light comes
    // on only with the tracer's next update.
    lightCarrier_ = &pool_[static_cast<std::size_t>(slot)];
    lightCarrier_->lightCarrier = true;
    return true;
}

void TracerControllerClass::FollowWithLight(const Tracer& tracer) {
    // Linear from the start to the end colour by progress: 5.0 to 1.0 at progress 0.25 gives 4.0.
    const auto blend = [&](std::size_t i) {
        return tracer.lightColourStart[i] + tracer.progress * (tracer.lightColourEnd[i] - tracer.lightColourStart[i]);
    };
    light_ = {};
    light_.type = d3d::LightType::Point;
    light_.diffuse = {blend(0), blend(1), blend(2), 1.0f};
    light_.position = {tracer.current.x, tracer.current.y, tracer.current.z};
    light_.range = kLightRange;
    // In Direct3D's attenuation formula these two terms divide the light by 0.5 at the tracer
    // itself and by 2.1 at the 40-unit range (0.5 + 0.04 * 40).
    light_.attenuation0 = 0.5f;
    light_.attenuation1 = 0.04f;
    lightOn_ = true;
}

void TracerControllerClass::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    const EffectStates states(*device, kept::kBlending | kept::kCull | kept::kDepth | kept::kWorld);
    // Without depth writes the glowing quads cannot hide the world geometry drawn after them.
    engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
    // The crossed quads are flat and have to show from both sides.
    device->SetRenderState(d3d::RenderState::CullMode, d3d::Cull::None);
    device->SetRenderState(d3d::RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(d3d::RenderState::SrcBlend, d3d::Blend::SrcAlpha);
    for (const Tracer& tracer : pool_) {
        if (!tracer.active) {
            continue;
        }
        // Together with SrcAlpha this adds each streak to what is already there, so the order of
        // the slots does not affect the picture.
        device->SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::One);
        device->SetTransform(d3d::TransformState::World, StreakTransform(tracer));
        // The kind is not checked here; AddTracer's clamp keeps it inside the table.
        shell::SetTextureFromRaster(textures_[static_cast<std::size_t>(tracer.kind)]);
        device->DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, EffectVertex::kFormat, mesh_.vertices.data(),
                                     static_cast<std::uint32_t>(mesh_.vertices.size()), CrossedQuads::kIndices.data(),
                                     static_cast<std::uint32_t>(CrossedQuads::kIndices.size()), 0);
    }
}

// Covers free slots too, so leftovers of ended tracers count and two machines agree only if their
// pools have the same past since the last ClearAll. The light and its colours stay out.
void TracerControllerClass::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(liveCount_);
    for (const Tracer& tracer : pool_) {
        hasher.AddBool(tracer.active);
        hasher.AddBool(tracer.kicksDirt);
        hasher.AddBool(tracer.lightCarrier);
        hasher.AddFloat(tracer.progress);
        AddVector(hasher, tracer.start);
        AddVector(hasher, tracer.end);
        AddVector(hasher, tracer.current);
        hasher.AddInt32(tracer.weapon);
        hasher.AddFloat(tracer.speed);
        hasher.AddFloat(tracer.advance);
        hasher.AddInt32(tracer.kind);
    }
}
