/*
 * Checks two rules for each effect pool: its drawing puts back the device and engine states it
 * changes, and its picture stands still while the network holds. A table of cases supplies, for
 * each effect, a function that adds one in front of the camera and returns the pool to render.
 * Both tests walk the table, setting known states after the rig begins a frame and reading the
 * pixels before it ends. Only the returned pool is rendered, so effects left by earlier cases in
 * other pools don't show.
 */
#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/frame/Frame.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "tests/world/effects/SpritePoolsGlFixture.h"
#include "tests/world/support/FrozenNet.h"
#include "world/effects/BloodMistController.h"
#include "world/effects/DirtKickupController.h"
#include "world/effects/GrenadeExplosionController.h"
#include "world/effects/MuzzleFlashController.h"
#include "world/effects/ProjectileController.h"
#include "world/effects/SmokeController.h"
#include "world/effects/TracerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace worldtest {
namespace {

namespace d3d = platform::d3d;
using d3d::RenderState;
using TS = d3d::TextureStageState;

// Every state an effect's drawing sets or keeps, read back from the device and the engine.
struct DrawingStates {
    std::uint32_t srcBlend = 0;
    std::uint32_t destBlend = 0;
    std::uint32_t alphaBlend = 0;
    std::uint32_t cull = 0;
    std::uint32_t lighting = 0;
    // The two depth states are read and set through the engine, not the device, and its getter
    // writes a pointer-sized value.
    std::uintptr_t zWrite = 0;
    std::uintptr_t zTest = 0;
    std::uint32_t alphaArg1 = 0;
    std::uint32_t alphaArg2 = 0;
    std::uint32_t alphaOp = 0;
    d3d::Material material;
    d3d::Matrix world;

    // Compares every member exactly, floats included. A state added to the struct must also be
    // added to ReadStates, UnusualStates and SetStates, or the check of it means nothing.
    bool operator==(const DrawingStates&) const = default;
};

// Takes the snapshot compared before and after a pool draws. It must read the same states that
// SetStates writes, by the same routes.
DrawingStates ReadStates(const d3d::Device& device) {
    DrawingStates s;
    device.GetRenderState(RenderState::SrcBlend, s.srcBlend);
    device.GetRenderState(RenderState::DestBlend, s.destBlend);
    device.GetRenderState(RenderState::AlphaBlendEnable, s.alphaBlend);
    device.GetRenderState(RenderState::CullMode, s.cull);
    device.GetRenderState(RenderState::Lighting, s.lighting);
    engine::RenderStateGet(engine::RenderStateZWriteEnable, &s.zWrite);
    engine::RenderStateGet(engine::RenderStateZTestEnable, &s.zTest);
    device.GetTextureStageState(0, TS::AlphaArg1, s.alphaArg1);
    device.GetTextureStageState(0, TS::AlphaArg2, s.alphaArg2);
    device.GetTextureStageState(0, TS::AlphaOp, s.alphaOp);
    device.GetMaterial(s.material);
    device.GetTransform(d3d::TransformState::World, s.world);
    return s;
}

// Values no effect sets, so that each one put back shows.
DrawingStates UnusualStates() {
    DrawingStates s;
    s.srcBlend = d3d::Blend::One;
    s.destBlend = d3d::Blend::Zero;
    s.alphaBlend = 0;
    // The opposite of what the sprite pools leave behind, so a pool that changes culling can't go
    // unnoticed.
    s.cull = d3d::Cull::CounterClockwise;
    s.lighting = 1;
    s.zWrite = 1;
    s.zTest = 1;
    s.alphaArg1 = d3d::TextureArg::Current;
    s.alphaArg2 = d3d::TextureArg::Diffuse;
    s.alphaOp = d3d::TextureOp::SelectArg1;
    s.material.diffuse = {0.9f, 0.8f, 0.7f, 1.0f};
    s.material.ambient = {0.9f, 0.8f, 0.7f, 1.0f};
    s.material.emissive = {0.1f, 0.2f, 0.3f, 0.0f};
    s.material.power = 3.0f;
    s.world = d3d::Matrix::Identity();
    // A move by (1, 2, 3) in the matrix's last row tells a world transform that was put back from
    // one merely reset to identity.
    s.world.m[3][0] = 1.0f;
    s.world.m[3][1] = 2.0f;
    s.world.m[3][2] = 3.0f;
    return s;
}

// Writes a whole snapshot to the device and the engine. Both tests call it after the rig's Begin,
// so nothing done at the start of the frame replaces these values.
void SetStates(d3d::Device& device, const DrawingStates& s) {
    device.SetRenderState(RenderState::SrcBlend, s.srcBlend);
    device.SetRenderState(RenderState::DestBlend, s.destBlend);
    device.SetRenderState(RenderState::AlphaBlendEnable, s.alphaBlend);
    device.SetRenderState(RenderState::CullMode, s.cull);
    device.SetRenderState(RenderState::Lighting, s.lighting);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, s.zWrite);
    engine::RenderStateSet(engine::RenderStateZTestEnable, s.zTest);
    device.SetTextureStageState(0, TS::AlphaArg1, s.alphaArg1);
    device.SetTextureStageState(0, TS::AlphaArg2, s.alphaArg2);
    device.SetTextureStageState(0, TS::AlphaOp, s.alphaOp);
    device.SetMaterial(s.material);
    device.SetTransform(d3d::TransformState::World, s.world);
}

struct EffectCase {
    const char* effect;
    // Adds one effect in view and answers the pool that draws it.
    std::function<shell::Renderable*()> add;
    // The sprite pools leave culling clockwise; the others put back what they found.
    bool clockwiseAfter;
    // False means the picture must stay black in the states test, and the case is skipped in the
    // network test, where there would be nothing to compare.
    bool draws;
};

// One of each effect in view of the camera, added by a table of cases.
class EachEffectGlTest : public SpritePoolsGlTest {
protected:
    // Frees what the cases made before the base class takes down its own set-up. The barrel exists
    // only if the flash case ran, which a failed assertion in an earlier case can prevent.
    void TearDown() override {
        if (barrel_ != nullptr) {
            engine::FrameDestroy(barrel_);
        }
        blood_.reset();
        SpritePoolsGlTest::TearDown();
    }

    std::vector<EffectCase> Cases() {
        // Copied into each function by value, because they run after Cases has returned and this
        // local is gone.
        const engine::Vector3 t = kTarget;
        return {
            {"dirt",
             [t] {
                 TheEnvironment.dirtKickups->Add(t.x, t.y, t.z, 4.0f, 0, DirtKickup::kDefaultFrameDuration);
                 return TheEnvironment.dirtKickups;
             },
             true, true},
            {"explosion",
             [t] {
                 TheEnvironment.grenadeExplosions->Add(1, t.x, t.y, t.z, 4.0f, 1, 0.0f, 1,
                                                       GrenadeExplosion::kDefaultFrameDuration);
                 return TheEnvironment.grenadeExplosions;
             },
             true, true},
            {"blood",
             [this, t] {
                 // This pool belongs to the fixture, not to TheEnvironment; the raw pointer
                 // returned below stays good until TearDown resets it.
                 blood_ = std::make_unique<BloodMistController>();
                 blood_->Add(t.x, t.y, t.z, 4.0f);
                 return blood_.get();
             },
             true, true},
            {"smoke",
             [t] {
                 TheEnvironment.smoke->AddSmoke(20, t.x, t.y, t.z, 1.5f, 20, 5.0f, 10.0f, 1);
                 // A tenth of a second passes first, so that the emitter has particles to draw.
                 TheEnvironment.smoke->Update(0.1f);
                 return TheEnvironment.smoke;
             },
             true, true},
            {"tracer",
             [t] {
                 const std::int32_t slot = TheEnvironment.tracers->AddTracer(
                     {t.x - 10.0f, 2.0f, t.z}, {t.x + 10.0f, 2.0f, t.z}, 0.0f, 1, -1, false);
                 // The streak grows with the progress measured at the update after a move.
                 TheEnvironment.tracers->Update(0.1f);
                 // Adds no time, so the tracer stays where the first update moved it while its
                 // streak is measured.
                 TheEnvironment.tracers->Update(0.0f);
                 // Checks the set-up: a tracer already at its end would leave nothing to draw.
                 EXPECT_TRUE(TheEnvironment.tracers->Record(slot).active);
                 return TheEnvironment.tracers;
             },
             false, true},
            {"flash",
             [this] {
                 barrel_ = engine::FrameCreate();
                 const engine::Vector3 up{0.0f, 1.0f, 0.0f};
                 // Replace discards whatever the frame held, leaving a pure half turn about the
                 // vertical that faces the barrel back towards the camera.
                 engine::FrameRotate(barrel_, &up, 180.0f, engine::MatrixCombineReplace);
                 const engine::Vector3 at{kTarget.x, 2.0f, kTarget.z};
                 // Applied after the turn, so the barrel ends exactly at this point. Applied
                 // before it, the turn would carry (x, 2, z) round to (-x, 2, -z).
                 engine::FrameTranslate(barrel_, &at, engine::MatrixCombinePostConcat);
                 const std::int32_t slot = TheEnvironment.muzzleFlashes->AddFlashOnObject(barrel_, barrel_, true, 10);
                 // A flash just added is not shown until its slot is marked visible.
                 TheEnvironment.muzzleFlashes->Slot(slot).visible = true;
                 return TheEnvironment.muzzleFlashes;
             },
             false, true},
            // The grenades' models are not in this folder: the pass keeps its states though nothing shows.
            {"grenade",
             [t] {
                 TheEnvironment.projectiles->Launch(0, 8.0f, t.x - 5.0f, 1.0f, t.z, t.x + 5.0f, 1.0f, t.z);
                 return TheEnvironment.projectiles;
             },
             false, false},
        };
    }

    // Made by the flash case and owned here. The table has one such case and each test gets a new
    // fixture, so there is at most one frame to destroy.
    engine::EngineFrame* barrel_ = nullptr;
    std::unique_ptr<BloodMistController> blood_;
};

// Each effect drawn once between unusual states finds them put back afterwards (culling as its pool leaves it), and
// has drawn something over the black.
TEST_F(EachEffectGlTest, EachEffectPutsBackTheStatesItsDrawingChanges) {
    d3d::Device& device = *TheEnvironment.device;
    for (const EffectCase& c : Cases()) {
        SCOPED_TRACE(c.effect);
        // Added before the states are set, so anything that adding or updating the effect changes
        // doesn't count as a change made by its drawing.
        shell::Renderable* pool = c.add();
        ASSERT_TRUE(rig_.Begin(0xFF000000));
        const DrawingStates before = UnusualStates();
        SetStates(device, before);
        // Shows that every value really took; otherwise a state that was refused could later pass
        // for one put back.
        ASSERT_EQ(ReadStates(device), before);
        // So that what draws lit shows over the black.
        device.SetRenderState(RenderState::Ambient, 0xFFFFFFFF);
        // The ambient colour set just before is not among the compared states, so it cannot upset
        // the check below.
        pool->Render();
        DrawingStates expected = before;
        if (c.clockwiseAfter) {
            expected.cull = d3d::Cull::Clockwise;
        }
        // Compared straight after the drawing, before reading the pixels or ending the frame can
        // touch any state.
        EXPECT_EQ(ReadStates(device), expected);
        const std::vector<std::uint32_t> pixels = rig_.Pixels();
        ASSERT_TRUE(rig_.End());
        const bool drawn = std::any_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return Brightness(p) > 0; });
        // Works both ways: the grenade case, which has no model to show, fails if any pixel is
        // brighter than black.
        EXPECT_EQ(drawn, c.draws);
    }
}

// Held by a paused or a stalled network, each effect is drawn at every frame exactly as before the hold.
TEST_F(EachEffectGlTest, EachEffectIsDrawnButHeldWhileTheNetworkHolds) {
    // Draws one frame from the same starting states each time, so that pictures differ only if the
    // effect itself has changed. It uses EXPECT throughout, since ASSERT cannot be used in a
    // function that returns a value.
    const auto draw = [this](shell::Renderable& pool) {
        EXPECT_TRUE(rig_.Begin(0xFF000000));
        // The tracers draw with the material they find.
        SetStates(*TheEnvironment.device, UnusualStates());
        TheEnvironment.device->SetRenderState(RenderState::Ambient, 0xFFFFFFFF);
        pool.Render();
        std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        return pixels;
    };
    // Flipped before each drawn case, so the two kinds of hold take turns: dirt is stalled,
    // explosion paused, blood stalled, and so on to a paused flash.
    bool stalled = false;
    for (const EffectCase& c : Cases()) {
        SCOPED_TRACE(c.effect);
        shell::Renderable* pool = c.add();
        if (!c.draws) {
            continue;
        }
        const std::vector<std::uint32_t> before = draw(*pool);
        // Without this, an effect that never showed would pass, black matching black at every
        // step.
        EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](std::uint32_t p) { return Brightness(p) > 0; }));
        stalled = !stalled;
        FrozenNet frozen(stalled);
        // Declared after frozen, so it is undone first and the services never point at a destroyed
        // object. Both end with the case, so the next effect is added under the usual services and
        // its updates can move it.
        QN_Util::ScopedInstall<decltype(shell::netServices)> useNet(shell::netServices, frozen);
        // Two seconds: long enough for every effect to have changed its picture had it moved.
        for (int step = 0; step < 20; ++step) {
            shell::Updateable::UpdateAll(0.1f, 1);
            // The pictures must match pixel for pixel at every step, so a change that later
            // reverts is caught too. Comparing inside EXPECT_TRUE keeps the pixel values out of
            // the failure message.
            EXPECT_TRUE(draw(*pool) == before) << "step " << step << (stalled ? " stalled" : " paused");
        }
    }
}

} // namespace
} // namespace worldtest
