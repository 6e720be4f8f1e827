/*
 * Keeps a pool of muzzle flashes and draws the visible ones as a crossed mesh with a glow in
 * front. The three add methods claim a slot for a frame, an object or a model wrapper and return
 * its index, or `kRefused`. `Update` then takes the record through phase 0, phase 1 and, for a
 * repeating flash, a wait before phase 0 again; a one-shot flash gives its slot back instead.
 * Adding leaves `visible`, `timer` and `phase` as the slot had them, and both `Update` and
 * `Render` pass over a record that is not visible.
 */
#include "world/effects/MuzzleFlashController.h"

#include "engine/core/frame/Frame.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/atomic/Atomic.h"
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
#include "world/models/ClumpWrapper.h"

namespace {

namespace d3d = platform::d3d;

constexpr std::int32_t kRenderPriority = 1;
constexpr std::int32_t kUpdatePriority = -890;
constexpr const char* kName = "MuzzleFlashes";
// Sizes before scaling: at size 20 the scale is 10, so the crossed mesh is 0.5 wide and 3 long.
constexpr float kFlashHalfWidth = 0.025f;
constexpr float kFlashLength = 0.3f;
constexpr float kFrontHalfSide = 0.075f;
// The wrapper form places its flash as a size that is no size at all.
constexpr std::int32_t kWrapperSize = -1;
// The muzzle stands a little above the barrel's axis.
constexpr float kMuzzleRise = 0.05f;

} // namespace

MuzzleFlashController::MuzzleFlashController()
    : Renderable(kRenderPriority, kName), Updateable(kUpdatePriority, kName),
      mesh_(MakeCrossedQuads(kFlashHalfWidth, kFlashLength)), front_(MakeFrontQuad(kFrontHalfSide)) {
    CurrentMuzzleFlashController = this;
    smallFlash_ = engine::TextureRead("qn_us_muzzleflashsmall_qz.bmp", "qn_us_muzzleflashsmall_qzmask.bmp");
    largeFlash_ = engine::TextureRead("qn_us_muzzleflash_qz.bmp", "qn_us_muzzleflash_qzmask.bmp");
    frontFlash_ = engine::TextureRead("qn_us_muzzleflashfront_qz.bmp", "qn_us_muzzleflashfront_qzmask.bmp");
}

// The textures stay with the engine's dictionary, which lets them go with the rest.
MuzzleFlashController::~MuzzleFlashController() {
    // Only the controller still registered clears the pointer, so destroying an older one does not
    // unhook its successor.
    if (CurrentMuzzleFlashController == this) {
        CurrentMuzzleFlashController = nullptr;
    }
}

float MuzzleFlashController::ScaleOfSize(std::int32_t size) {
    // The factor drops above 20, so scale does not grow evenly: 20 gives 10, 21 gives about 6 and
    // 35 about 10 again. The wrapper form's -1 gives -0.5, which mirrors the mesh; it is still
    // drawn because `Render` turns culling off.
    return static_cast<float>(size) * (size <= 20 ? 0.5f : 0.2857143f);
}

RowMatrix MuzzleFlashController::FlashTransform(engine::EngineFrame* frame, float muzzleOffset, bool offsetFromFrame,
                                                std::int32_t size) {
    const float s = ScaleOfSize(size);
    const engine::Matrix* placed = engine::FrameGetWorldMatrix(frame);
    // Copied by value, with a default matrix standing in when the frame has none.
    const engine::Matrix m = placed != nullptr ? *placed : engine::Matrix{};
    // The mesh is turned to face against the frame's `at` axis, while the muzzle offset below runs
    // along it.
    const engine::Vector3 direction = engine::Vector3Negate(m.at);
    engine::Vector3 at = m.position;
    if (offsetFromFrame) {
        // An offset of 1.2 puts the flash 1.2 along the frame's `at` axis and 0.05 along its `up`
        // axis, so both follow the weapon's tilt.
        at = engine::Vector3Add(
            at, engine::Vector3Add(engine::Vector3Scale(m.at, muzzleOffset), engine::Vector3Scale(m.up, kMuzzleRise)));
    }
    RowMatrix scale, rotateX, rotateY, move, result;
    MakeScaleMatrix(scale, {s, s, s});
    MakeRotationXMatrix(rotateX, QN_Util::VectorPitch(direction));
    MakeRotationYMatrix(rotateY, QN_Util::VectorYaw(direction));
    MakeTranslationMatrix(move, at);
    // Scale, pitch, yaw and move act in that order. Moving last keeps the position from being
    // scaled or turned.
    Matrix4Multiply(result, scale, rotateX);
    Matrix4Multiply(result, result, rotateY);
    Matrix4Multiply(result, result, move);
    return result;
}

std::int32_t MuzzleFlashController::FreeSlot() const {
    // The lowest free index wins, and a full pool refuses the flash rather than replacing one in
    // use.
    for (std::int32_t i = 0; i < kPoolSize; ++i) {
        if (!pool_[static_cast<std::size_t>(i)].inUse) {
            return i;
        }
    }
    return kRefused;
}

std::int32_t MuzzleFlashController::AddFlash(engine::EngineFrame* sourceFrame, float muzzleOffset, std::int32_t size,
                                             bool oneShot) {
    const std::int32_t slot = sourceFrame != nullptr ? FreeSlot() : kRefused;
    if (slot == kRefused) {
        return kRefused;
    }
    MuzzleFlash& flash = Slot(slot);
    flash.inUse = true;
    flash.sourceFrame = sourceFrame;
    flash.oneShot = oneShot;
    flash.muzzleOffset = muzzleOffset;
    if (oneShot) {
        // Worked out once, at the moment of adding: the flash stays where the muzzle was even if
        // the frame moves on. `size` has no other use, so a repeating flash ignores it.
        flash.transform = FlashTransform(sourceFrame, muzzleOffset, true, size);
    }
    return slot;
}

std::int32_t MuzzleFlashController::AddFlashOnObject(engine::EngineFrame* sourceFrame, const void* sourceObject,
                                                     bool oneShot, std::int32_t size) {
    const std::int32_t slot = sourceFrame != nullptr && sourceObject != nullptr ? FreeSlot() : kRefused;
    if (slot == kRefused) {
        return kRefused;
    }
    MuzzleFlash& flash = Slot(slot);
    flash.inUse = true;
    flash.sourceFrame = sourceFrame;
    flash.sourceObject = sourceObject;
    flash.oneShot = oneShot;
    if (oneShot) {
        // Without the offset the flash sits exactly at the frame's own position.
        flash.transform = FlashTransform(sourceFrame, 0.0f, false, size);
    }
    return slot;
}

std::int32_t MuzzleFlashController::AddFlashOnWrapper(const ClumpWrapperClass* wrapper, bool oneShot) {
    // The clump is needed as well as the wrapper, because the flash's frame is taken from it.
    if (wrapper == nullptr || wrapper->GetClump() == nullptr) {
        return kRefused;
    }
    // Searched before a free slot is taken, so one wrapper does not fill several records. A match
    // returns its index and leaves the record as it is.
    for (std::int32_t i = 0; i < kPoolSize; ++i) {
        if (pool_[static_cast<std::size_t>(i)].sourceWrapper == wrapper) {
            return i;
        }
    }
    const std::int32_t slot = FreeSlot();
    if (slot == kRefused) {
        return kRefused;
    }
    MuzzleFlash& flash = Slot(slot);
    flash.inUse = true;
    flash.sourceWrapper = wrapper;
    flash.sourceFrame = engine::ClumpGetFrame(wrapper->GetClump());
    flash.oneShot = oneShot;
    if (oneShot) {
        flash.transform = FlashTransform(flash.sourceFrame, 0.0f, false, kWrapperSize);
    }
    return slot;
}

void MuzzleFlashController::ClearAll() {
    // Every record as new: an idle record's values carry into the next use of its slot, and the next battle must
    // start from the pool a fresh program has.
    pool_.fill(MuzzleFlash{});
}

void MuzzleFlashController::Update(float stepSeconds) {
    // No timer runs while the session is stalled or paused, so a flash holds its phase.
    if (shell::Net().Stalled() || shell::Net().Paused()) {
        return;
    }
    for (MuzzleFlash& flash : pool_) {
        if (!flash.inUse || !flash.visible) {
            continue;
        }
        flash.timer += stepSeconds;
        if (flash.phase == MuzzleFlash::kWaiting) {
            if (flash.timer >= flash.repeatPeriod) {
                // The timer restarts from zero and drops any excess, so one call moves a record on
                // by one phase at the most, however long the step.
                flash.timer = 0.0f;
                flash.phase = 0;
            }
            continue;
        }
        if (flash.timer < kFlashFramePeriod) {
            continue;
        }
        flash.timer = 0.0f;
        // Phase 0 goes to 1 and the flash carries on; phase 1 goes to 2, which ends it and is
        // replaced below before `Render` can see it.
        if (++flash.phase < 2) {
            continue;
        }
        if (flash.oneShot) {
            flash.visible = false;
            flash.inUse = false;
            // Reset here because the add methods do not do it; the next flash in this slot starts
            // at the small picture.
            flash.phase = 0;
        } else {
            flash.phase = MuzzleFlash::kWaiting;
        }
    }
}

void MuzzleFlashController::Draw(const EffectVertex* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
                                 std::uint32_t indexCount) const {
    // The device is used unchecked: `Render`, which calls this, has already returned when there is
    // none.
    EnvironmentDevice()->DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, EffectVertex::kFormat, vertices,
                                              vertexCount, indices, indexCount, 0);
}

void MuzzleFlashController::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    // Covers the states this pass sets, and the destructor puts them back at the end of the
    // function. A new state set below needs its group added here.
    const EffectStates states(*device, kept::kBlending | kept::kCull | kept::kWorld | kept::kLighting);
    // The flash is its picture's light added onto the scene: the lit pass of the grenades before it must not shade it.
    device->SetRenderState(d3d::RenderState::Lighting, 0);
    // The crossed squares must be visible from both sides.
    device->SetRenderState(d3d::RenderState::CullMode, d3d::Cull::None);
    device->SetRenderState(d3d::RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(d3d::RenderState::SrcBlend, d3d::Blend::SrcAlpha);
    for (const MuzzleFlash& flash : pool_) {
        if (!flash.inUse || !flash.visible || (flash.phase != 0 && flash.phase != 1)) {
            continue;
        }
        // Needed for each flash, since the front square of the one before leaves the destination
        // blend at one.
        device->SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::InvSrcAlpha);
        if (flash.oneShot) {
            device->SetTransform(d3d::TransformState::World, flash.transform);
        }
        shell::SetTextureFromRaster(flash.phase == 0 ? smallFlash_ : largeFlash_);
        Draw(mesh_.vertices.data(), static_cast<std::uint32_t>(mesh_.vertices.size()), CrossedQuads::kIndices.data(),
             static_cast<std::uint32_t>(CrossedQuads::kIndices.size()));
        // The front square is added to the scene and uses the world matrix still set for the
        // crossed mesh.
        device->SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::One);
        shell::SetTextureFromRaster(frontFlash_);
        Draw(front_.vertices.data(), static_cast<std::uint32_t>(front_.vertices.size()), FrontQuad::kIndices.data(),
             static_cast<std::uint32_t>(FrontQuad::kIndices.size()));
    }
}

void MuzzleFlashController::AddToStateHash(QN_Util::StateHasher& hasher) const {
    for (const MuzzleFlash& flash : pool_) {
        // Idle records are hashed in full, because their timer, phase and visibility carry over
        // into the slot's next use. The source pointers stay out, as addresses can differ between
        // runs.
        hasher.AddBool(flash.inUse);
        hasher.AddBool(flash.visible);
        hasher.AddBool(flash.oneShot);
        hasher.AddFloat(flash.timer);
        hasher.AddFloat(flash.repeatPeriod);
        hasher.AddInt32(flash.phase);
        hasher.AddFloat(flash.muzzleOffset);
    }
}
