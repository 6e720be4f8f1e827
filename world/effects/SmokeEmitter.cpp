/*
 * Emits, moves and draws the particles of one smoke screen or fire. Begin sets up a pool of
 * particles and a number of emissions, Update ages the particles and refills dead ones at a fixed
 * interval, and the emitter is finished once no emission and no live particle is left. The set
 * number chooses the pictures, motion, alpha and shape together. A fire also flags its area on the
 * battle grid from Begin until Stop. The pictures are shared by all emitters.
 */
#include "world/effects/SmokeEmitter.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "util/StateHash.h"
#include "world/EnvironmentSystem.h"
#include "world/FireAreaEffects.h"
#include "world/buildings/Buildings.h"
#include "world/effects/EffectStates.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

namespace d3d = platform::d3d;

constexpr std::int32_t kTableFrames = 16;
// Frames actually played per set, each at most kTableFrames, since every set owns a run of 16
// places in the texture table.
constexpr std::array<std::int32_t, SmokeEmitter::kSets> kSetFrames = {8, 16, 8, 16, 16};
constexpr std::int32_t kWhiteSet = 1;
constexpr std::int32_t kScreenSet = 4;
// kRise and kDrift are scaled by the step time, except in the fire's sway. kWhiteRisePerUpdate and
// kFireSway are applied once per update, so a different step length would change those motions.
constexpr float kRise = 0.35f;
constexpr float kDrift = 0.04f;
constexpr float kDriftCeiling = 60.0f;
constexpr float kWhiteRisePerUpdate = 0.006f;
constexpr float kFireSway = 0.0291f;
constexpr std::int32_t kFireMarker = 1;

// The sprite sets every emitter draws from: read by the first emitter made, let go by the first one destroyed and
// read again by the next one made.
std::unique_ptr<EffectTextures> spriteSets;

// Set s starts at place s * 16. The screen set has no pictures read for it, because DrawParticle
// sends it to those of the white set.
void ReadSpriteSets() {
    spriteSets = std::make_unique<EffectTextures>(static_cast<std::size_t>(SmokeEmitter::kSets * kTableFrames));
    const std::string grey = "qn_us_greysmokenew_qz00";
    spriteSets->ReadSequence(0, kSetFrames[0], "qn_us_brownsmoke_qz00", grey, "mask");
    spriteSets->ReadSequence(kTableFrames, kSetFrames[1], "qn_us_whitesmoke_qz00", grey, "mask");
    spriteSets->ReadSequence(2 * kTableFrames, kSetFrames[2], "qn_us_brownsmoke_qz00", grey, "mask");
    spriteSets->ReadSequence(3 * kTableFrames, kSetFrames[3], "fire_wy00", "fire_wy00", "mask");
}

void FireDamage(const engine::Vector3& point, float radius) {
    FindNearestBuilding(point, radius, kFireMarker);
}

FireAreaEffects* Grid() {
    return fireAreaEffects.Get();
}

} // namespace

SmokeEmitter::SmokeEmitter() {
    if (spriteSets == nullptr) {
        ReadSpriteSets();
    }
}

SmokeEmitter::~SmokeEmitter() {
    spriteSets.reset();
}

// An unknown set counts as one frame, so the remainders taken by this number never divide by zero.
std::int32_t SmokeEmitter::SetFrames(std::int32_t set) {
    return set >= 0 && set < kSets ? kSetFrames[static_cast<std::size_t>(set)] : 1;
}

// A live emitter must be stopped first: this overwrites the position and size that Stop needs to
// clear a fire's flag. The count is the size of the particle pool, while emissions is how many
// particles come out in total.
void SmokeEmitter::Begin(const Start& start) {
    const std::int32_t count = std::max(start.count, 0);
    lifetime_ = start.lifetime;
    // Nothing to emit into: the emitter ends at its first update instead of waiting for ever.
    remaining_ = count > 0 ? start.emissions : 0;
    particles_.assign(static_cast<std::size_t>(count), SmokeParticle{});
    for (SmokeParticle& particle : particles_) {
        particle.set = start.set;
    }
    // None lives yet, whatever the slot's last emitter left.
    liveCount_ = 0;
    position_ = start.position;
    startSize_ = start.startSize;
    endSize_ = start.endSize;
    timer_ = 0.0f;
    set_ = start.set;
    // One lifetime is spread over the whole pool: 10 particles living 5 seconds come out every 0.5
    // seconds, so places free up about as fast as they are needed.
    interval_ = count > 0 ? start.lifetime / static_cast<float>(count) : 0.0f;
    if (set_ == kFireSet) {
        FireDamage(position_, endSize_);
        if (FireAreaEffects* grid = Grid()) {
            grid->apply_area_effect(position_, endSize_);
            grid->set_area_flag(position_, endSize_, true);
        }
    }
    active_ = true;
    finished_ = false;
}

// The particles stay in the vector, but an inactive emitter is neither drawn nor updated by the
// controller, and the next Begin replaces them.
void SmokeEmitter::Stop() {
    remaining_ = 0;
    if (set_ == kFireSet) {
        if (FireAreaEffects* grid = Grid()) {
            grid->set_area_flag(position_, endSize_, false);
        }
    }
    active_ = false;
    finished_ = false;
}

void SmokeEmitter::Update(float stepSeconds) {
    // Counted afresh from the survivors; Emit then adds the new ones. Because ageing comes first,
    // a new particle is not aged in the step that emits it.
    liveCount_ = 0;
    for (SmokeParticle& particle : particles_) {
        if (!particle.dead) {
            UpdateParticle(particle, stepSeconds);
            liveCount_ += particle.dead ? 0 : 1;
        }
    }
    if (remaining_ > 0) {
        timer_ += stepSeconds;
        // A long step catches up: with an interval of 0.5, a timer at 1.2 emits twice and keeps
        // 0.2. The test on remaining_ ends the loop when a zero lifetime makes the interval 0.
        while (interval_ < timer_ && remaining_ > 0) {
            --remaining_;
            timer_ -= interval_;
            const auto free = std::find_if(particles_.begin(), particles_.end(),
                                           [](const SmokeParticle& particle) { return particle.dead; });
            // With no dead particle to reuse, the emission is still spent, so a crowded pool
            // cannot hold the emitter open.
            if (free != particles_.end()) {
                Emit(*free);
            }
        }
    }
    if (remaining_ < 1 && liveCount_ < 1) {
        finished_ = true;
    }
}

// The drawn values end up in the state hash, so the number and order of draws matter: one for a
// fire, three for the rest.
void SmokeEmitter::Emit(SmokeParticle& particle) {
    const std::int32_t frames = SetFrames(set_);
    particle.position = position_;
    if (set_ == kFireSet) {
        particle.frame = EffectDraw() % frames;
        particle.targetFrame = particle.frame;
        particle.frameTimer = 0.0f;
        particle.anchor = position_;
        particle.sway = kFireSway;
        // Repeated for every particle, so a burning fire goes on calling this after the first time
        // in Begin.
        FireDamage(particle.position, endSize_);
    } else {
        if (set_ != kWhiteSet) {
            particle.position.y += 0.5f;
        }
        // Shifts the start by 0 to 1.98 along x, so the particles do not rise in one column.
        particle.position.x += 2.0f * static_cast<float>(EffectDraw() % 100) * 0.01f;
        particle.frame = EffectDraw() % frames;
        particle.targetFrame = particle.frame;
        // Starts part of the way through a frame, so the particles do not all change picture
        // together.
        particle.frameTimer = static_cast<float>(EffectDraw() % 100) * 0.01f * kFrameSeconds;
    }
    particle.dead = false;
    particle.age = 0.0f;
    particle.lifetime = lifetime_;
    ++liveCount_;
}

void SmokeEmitter::UpdateParticle(SmokeParticle& particle, float stepSeconds) const {
    particle.frameTimer += stepSeconds;
    particle.age += stepSeconds;
    const std::int32_t frames = SetFrames(particle.set);
    if (particle.age > particle.lifetime) {
        particle.dead = true;
    } else {
        while (particle.frameTimer >= kFrameSeconds) {
            particle.frameTimer -= kFrameSeconds;
            // With 8 frames, 7 steps to 8 and becomes -6, drawn as 6; it then counts up through 0
            // to 7 again. The end pictures are not shown twice in a row.
            if (++particle.frame >= frames) {
                // Drawn by its absolute value, the sequence runs back down from here.
                particle.frame = particle.set == kFireSet ? particle.frame - frames : 2 - particle.frame;
            }
        }
        // While the two are equal, each update jumps to a random frame. Once a frame step parts
        // them, the sequence plays forward and wraps round until it meets the target again.
        if (particle.set == kFireSet && particle.frame == particle.targetFrame) {
            particle.frame = particle.targetFrame = EffectDraw() % frames;
        }
    }
    switch (particle.set) {
        case kWhiteSet:
            particle.position.x += kRise * stepSeconds;
            particle.position.y += kWhiteRisePerUpdate;
            break;
        case kFireSet:
            // The cast drops the fraction, so the flame turns back only when a full unit from its
            // anchor. It moves about 0.0102 per update, or some 99 updates from the anchor to the
            // first turn.
            if (std::abs(static_cast<std::int32_t>(particle.anchor.x - particle.position.x)) >= 1) {
                particle.sway = -particle.sway;
            }
            particle.position.x += kRise * particle.sway;
            break;
        default:
            // The wind grows with height up to 60: about 0.28 per second at a y of 20 and 0.84
            // from 60 upwards.
            particle.position.x += kRise * kDrift * std::min(particle.position.y, kDriftCeiling) * stepSeconds;
            particle.position.y += kRise * stepSeconds;
            break;
    }
}

float SmokeEmitter::ParticleAlpha(float f) const {
    switch (set_) {
        case kWhiteSet:
            return 1.0f;
        case kFireSet:
            return 0.5f;
        default:
            return f <= 0.25f ? 4.0f * f : 1.0f - (f - 0.25f) * 1.3333334f;
    }
}

// The size runs from start to end over the life. From 10 to 20 at f = 0.5 it is 15, which gives
// set 0 a height of 25, the white set a width of 47 and the default sets a height of 47.5.
engine::Vector3 SmokeEmitter::ParticleScale(float f) const {
    const float size = startSize_ + (endSize_ - startSize_) * f;
    switch (set_) {
        case 0:
            return {size, 1.5f * size + 5.0f * f, size};
        case kWhiteSet:
            return {4.0f * f + 3.0f * size, size, size};
        case kFireSet:
            return {size, size, size};
        default:
            return {size, 1.5f * size + 50.0f * f, size};
    }
}

void SmokeEmitter::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    EffectStates states(*device, kept::kSprites);
    BeginLitPass();
    SetSpriteBlending(*device, false);
    for (const SmokeParticle& particle : particles_) {
        if (!particle.dead) {
            DrawParticle(*device, particle);
        }
    }
    EndLitPass();
    states.Restore();
}

void SmokeEmitter::DrawParticle(d3d::Device& device, const SmokeParticle& particle) {
    // A zero lifetime counts as the end of life and avoids the division.
    const float f = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
    material_.diffuse.a = ParticleAlpha(f);
    device.SetMaterial(material_);
    device.SetTransform(d3d::TransformState::World, BillboardMatrix(particle.position, ParticleScale(f)));
    // The screen borrows only the white set's pictures; its motion, alpha and scale are still
    // those of its own number.
    const std::int32_t set = particle.set == kScreenSet ? kWhiteSet : particle.set;
    if (spriteSets != nullptr && set >= 0) {
        // The frame is negative on the way back down: set 1 at frame -5 binds place 16 + 5 = 21.
        spriteSets->Bind(static_cast<std::size_t>(set * kTableFrames + std::abs(particle.frame)));
    }
    device.SetTextureStageState(0, d3d::TextureStageState::AlphaOp, d3d::TextureOp::Modulate);
    DrawSpriteQuad(device, quad_);
}

void SmokeEmitter::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddBool(active_);
    hasher.AddBool(finished_);
    // An idle emitter's leftovers cannot affect play, because Begin sets every one of these fields
    // anew.
    if (!active_) {
        return;
    }
    AddVectorToStateHash(hasher, position_);
    hasher.AddInt32(remaining_);
    hasher.AddFloat(timer_);
    hasher.AddFloat(interval_);
    hasher.AddFloat(lifetime_);
    hasher.AddFloat(startSize_);
    hasher.AddFloat(endSize_);
    hasher.AddInt32(set_);
    hasher.AddInt32(liveCount_);
    hasher.AddUInt32(static_cast<std::uint32_t>(particles_.size()));
    for (const SmokeParticle& particle : particles_) {
        hasher.AddBool(particle.dead);
        if (particle.dead) {
            continue;
        }
        hasher.AddFloat(particle.age);
        hasher.AddFloat(particle.frameTimer);
        hasher.AddFloat(particle.lifetime);
        AddVectorToStateHash(hasher, particle.position);
        AddVectorToStateHash(hasher, particle.anchor);
        hasher.AddFloat(particle.sway);
        hasher.AddInt32(particle.targetFrame);
        hasher.AddInt32(particle.frame);
        hasher.AddInt32(particle.set);
    }
}
