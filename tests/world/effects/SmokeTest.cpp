/*
 * Runs smoke emitters through SmokeController and checks both their particles and what they do to
 * the battle grid. AddSmoke starts an emitter and marks its area, Update emits and ages particles,
 * and removal or natural expiry takes the area off again. A GridLog stands in for the grid and
 * keeps the calls in order, so the tests compare whole sequences. Particle references point into
 * the emitter's own list and are read again after each Update.
 */
#include "tests/world/effects/EffectFixture.h"
#include "tests/world/support/FrozenNet.h"
#include "world/FireAreaEffects.h"
#include "world/effects/SmokeController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace worldtest {
namespace {

// Writes down what the smoke does to the battle grid and the units on it.
class GridLog : public FireAreaEffects {
public:
    void apply_area_effect(const engine::Vector3& centre, float radius) override { Log("hit", centre, radius); }
    void mark_area(const engine::Vector3& centre, std::int32_t radius) override { Log("mark", centre, radius); }
    void unmark_area(const engine::Vector3& centre, std::int32_t radius) override { Log("unmark", centre, radius); }
    void set_area_flag(const engine::Vector3& centre, float radius, bool on) override {
        Log(on ? "flag" : "unflag", centre, radius);
    }
    std::vector<std::string> calls;

private:
    // Both radius types widen to double, which holds 2147483647 exactly where a float would round
    // it up. Printing drops the fraction, so a radius of 7.5 reads as 7, and z is left out of the
    // text.
    void Log(const char* what, const engine::Vector3& centre, double radius) {
        calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(centre.x)) + " " +
                        std::to_string(static_cast<long long>(radius)));
    }
};

// Member order matters: the log exists before it is installed, and the controller is destroyed
// first, while the log is still in place to take its calls.
class SmokeTest : public EffectTest {
protected:
    GridLog grid_;
    QN_Util::ScopedInstall<decltype(fireAreaEffects)> useGrid_{fireAreaEffects, grid_};
    SmokeController smoke_;
};

TEST_F(SmokeTest, AScreenEmitsEveryThreeQuartersOfASecondForFifteenAndIsGoneFifteenLater) {
    // Fifteen seconds over 20 particles give the interval of 0.75 s. The last particle leaves at
    // 20 * 0.75 = 15 s and lives 15 s more, so the emitter ends near 30 s.
    smoke_.AddSmoke(20, 100.0f, 0.0f, 100.0f, 15.0f, 20, 5.0f, 10.0f, 4);
    const SmokeEmitter& screen = smoke_.Emitter(0);
    EXPECT_FLOAT_EQ(screen.EmissionInterval(), 0.75f);
    EXPECT_EQ(grid_.calls, std::vector<std::string>{"mark 100 10"});
    float lastEmission = -1.0f;
    float seconds = 0.0f;
    int emitted = 0;
    // The bound of 40 s ends the loop even if the emitter never finishes.
    while (smoke_.ActiveCount() > 0 && seconds < 40.0f) {
        const int remaining = screen.Remaining();
        smoke_.Update(0.05f);
        seconds += 0.05f;
        if (screen.Remaining() < remaining) {
            emitted += remaining - screen.Remaining();
            lastEmission = seconds;
        }
    }
    EXPECT_EQ(emitted, 20);
    // The tolerances allow for the 0.05 s step: one step for the emission, two for the end, plus
    // rounding.
    EXPECT_NEAR(lastEmission, 15.0f, 0.06f);
    EXPECT_NEAR(seconds, 30.0f, 0.11f) << "the last particle lives its 15 s";
    EXPECT_FALSE(screen.Active());
    EXPECT_EQ(grid_.calls.back(), "unmark 100 10") << "removed: its area is taken off and not put back";
    // Each particle takes three draws at its emission and none later.
    EXPECT_EQ(QN_Util::CRandDrawCount, 3 * 20);
}

// A table's size becomes the emitter's; the grid takes its whole cells, as many as an int holds.
TEST_F(SmokeTest, AnEndSizeNoIntHoldsMarksTheGridAsFarAsOneReaches) {
    // The end size is clamped before it becomes an integer radius, and unmarking must use the same
    // clamped value as marking or cells would stay marked.
    smoke_.AddSmoke(20, 100.0f, 0.0f, 100.0f, 15.0f, 20, 5.0f, 1e30f, 4);
    smoke_.Remove(0);
    EXPECT_EQ(grid_.calls, (std::vector<std::string>{"mark 100 2147483647", "unmark 100 2147483647"}));
}

TEST_F(SmokeTest, BrownSmokeRunsItsFramesForwardAndBackAndDriftsWithHeight) {
    smoke_.AddSmoke(1, 0.0f, 99.5f, 0.0f, 10.0f, 1, 1.0f, 2.0f, 0);
    const SmokeEmitter& brown = smoke_.Emitter(0);
    // The one particle is due after the full 10 s, so the step goes just past it.
    smoke_.Update(10.0f + 0.001f);
    const SmokeParticle& particle = brown.Particles()[0];
    ASSERT_FALSE(particle.dead);
    std::vector<int> shown;
    const int first = particle.frame;
    const float x = particle.position.x;
    // Whole frames only: one frame each update.
    for (int k = 0; k < 16; ++k) {
        smoke_.Update(SmokeEmitter::kFrameSeconds);
        shown.push_back(std::abs(particle.frame));
    }
    std::vector<int> expected;
    int frame = first;
    for (int k = 0; k < 16; ++k) {
        // The frame is signed: after 7 it jumps to 2 - 8 = -6 and counts up through zero, so the
        // magnitudes shown run 7, 6, 5 down to 0 and up again. That cycle has 14 steps, so 16
        // updates cover it from whichever frame the particle starts on.
        frame = frame + 1 >= 8 ? 2 - (frame + 1) : frame + 1;
        expected.push_back(std::abs(frame));
    }
    EXPECT_EQ(shown, expected);
    const float drift = (particle.position.x - x) / (16 * SmokeEmitter::kFrameSeconds);
    EXPECT_NEAR(drift, 0.84f, 1e-3f) << "above 60 the drift grows no more";

    smoke_.AddSmoke(1, 0.0f, 19.5f, 0.0f, 10.0f, 1, 1.0f, 2.0f, 2);
    smoke_.Update(10.0f + 0.001f);
    const SmokeParticle& low = smoke_.Emitter(1).Particles()[0];
    // The particle starts half a unit above its emitter. At height 20 the drift is 0.28, or 0.014
    // a unit, and the same rate at 60 gives the 0.84 the high puff was held to.
    ASSERT_EQ(low.position.y, 20.0f);
    const float lowX = low.position.x;
    smoke_.Update(0.01f);
    EXPECT_NEAR((low.position.x - lowX) / 0.01f, 0.28f, 1e-3f);
}

TEST_F(SmokeTest, AlphaAndScaleOverTheParticlesLife) {
    struct Case {
        int set;
        float f;
        float alpha;
        engine::Vector3 scale;
    };
    // Sizes 2 growing to 6.
    const Case cases[] = {
        {0, 0.125f, 0.5f, {2.5f, 4.375f, 2.5f}},    {0, 0.25f, 1.0f, {3.0f, 5.75f, 3.0f}},
        {0, 1.0f, 0.0f, {6.0f, 14.0f, 6.0f}},       {1, 0.5f, 1.0f, {14.0f, 4.0f, 4.0f}},
        {2, 0.5f, 0.6666667f, {4.0f, 31.0f, 4.0f}}, {3, 0.5f, 0.5f, {4.0f, 4.0f, 4.0f}},
        {4, 0.625f, 0.5f, {4.5f, 38.0f, 4.5f}},
    };
    for (const Case& c : cases) {
        SmokeController smoke;
        smoke.AddSmoke(1, 0.0f, 0.0f, 0.0f, 1.0f, 1, 2.0f, 6.0f, c.set);
        const SmokeEmitter& emitter = smoke.Emitter(0);
        // Alpha and scale depend on the life fraction passed in, so no Update is needed to have a
        // particle.
        EXPECT_NEAR(emitter.ParticleAlpha(c.f), c.alpha, 1e-5f) << c.set << " " << c.f;
        const engine::Vector3 scale = emitter.ParticleScale(c.f);
        EXPECT_NEAR(scale.x, c.scale.x, 1e-5f) << c.set;
        EXPECT_NEAR(scale.y, c.scale.y, 1e-5f) << c.set;
        EXPECT_NEAR(scale.z, c.scale.z, 1e-5f) << c.set;
    }
}

TEST_F(SmokeTest, AFireHurtsAndFlagsItsGroundAndItsRemovalClearsTheFlags) {
    smoke_.AddSmoke(15, 40.0f, 0.0f, 40.0f, 60.0f, 15, 3.0f, 7.5f, 3);
    EXPECT_EQ(grid_.calls, (std::vector<std::string>{"hit 40 7", "flag 40 7", "mark 40 7"}));
    // Particles come every 60 / 15 = 4 s, so one step of 5 s brings the first flame.
    smoke_.Update(5.0f);
    const SmokeParticle& flame = smoke_.Emitter(0).Particles()[0];
    ASSERT_FALSE(flame.dead);
    EXPECT_EQ(flame.anchor.x, 40.0f);
    const float start = flame.position.x;
    smoke_.Update(0.01f);
    EXPECT_NEAR(std::abs(flame.position.x - start), 0.35f * 0.0291f, 1e-5f) << "a sway a step, whatever the step";
    grid_.calls.clear();
    smoke_.Remove(0);
    EXPECT_EQ(grid_.calls, (std::vector<std::string>{"unmark 40 7", "unflag 40 7"}));
    EXPECT_EQ(smoke_.ActiveCount(), 0);
    grid_.calls.clear();
    // Slots run from 0 to 24, so -1 and 25 fall just outside at either end and must leave the grid
    // alone.
    smoke_.Remove(-1);
    smoke_.Remove(25);
    EXPECT_TRUE(grid_.calls.empty());
}

TEST_F(SmokeTest, AFullControllerStopsSlotZeroBeforeReusingItAndKeepsItsCountExact) {
    smoke_.AddSmoke(15, 40.0f, 0.0f, 40.0f, 60.0f, 15, 3.0f, 7.5f, 3);
    for (int k = 1; k < SmokeController::kEmitters; ++k) {
        smoke_.AddSmoke(20, 100.0f + static_cast<float>(k), 0.0f, 100.0f, 15.0f, 20, 5.0f, 10.0f, 4);
    }
    ASSERT_EQ(smoke_.ActiveCount(), 25);
    grid_.calls.clear();
    // The new screen takes over slot zero, so the old fire has to be removed first or its flags
    // would stay on the ground. One emitter goes and one comes, which keeps the count at 25.
    EXPECT_EQ(smoke_.AddSmoke(20, 300.0f, 0.0f, 300.0f, 15.0f, 20, 5.0f, 10.0f, 1), 0);
    EXPECT_EQ(smoke_.ActiveCount(), 25);
    EXPECT_EQ(std::count(grid_.calls.begin(), grid_.calls.end(), "unflag 40 7"), 1) << "the fire's cells cleared";
    EXPECT_EQ(smoke_.Emitter(0).Position().x, 300.0f);
    smoke_.ClearAll();
    EXPECT_EQ(smoke_.ActiveCount(), 0);
}

TEST_F(SmokeTest, ACountOfNoneEmitsNothingAndEndsAtItsFirstUpdate) {
    smoke_.AddSmoke(0, 10.0f, 0.0f, 10.0f, 15.0f, 20, 5.0f, 10.0f, 4);
    EXPECT_EQ(smoke_.ActiveCount(), 1);
    // An emitter with nothing to emit still occupies its slot until an Update finds it finished.
    smoke_.Update(1.0f);
    EXPECT_EQ(smoke_.ActiveCount(), 0);
    EXPECT_EQ(QN_Util::CRandDrawCount, 0);
}

TEST_F(SmokeTest, NothingMovesWhileFrozen) {
    smoke_.AddSmoke(20, 10.0f, 0.0f, 10.0f, 15.0f, 20, 5.0f, 10.0f, 4);
    for (const bool stalled : {true, false}) {
        FrozenNet frozen(stalled);
        QN_Util::ScopedInstall<decltype(shell::netServices)> useNet(shell::netServices, frozen);
        // Unfrozen, 5 s would pass several intervals of 0.75 s and lower the remaining count.
        smoke_.Update(5.0f);
        EXPECT_EQ(smoke_.Emitter(0).Remaining(), 20);
    }
}

} // namespace
} // namespace worldtest
