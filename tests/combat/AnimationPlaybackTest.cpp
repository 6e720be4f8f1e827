/*
 * Plays soldiers' animations step by step and checks what each step leaves behind: frame times,
 * muzzle flash, shots, bone matrices and a reset record. Typically a test writes a record into the
 * global animation table, starts a soldier on it, sets the frame counter or passes elapsed time,
 * and calls one step function. Shots are seen through an effects object registered with the global
 * fireEffects, and random draws through the engine's draw counter. The table outlives a test, so
 * the fixture clears the entries it wrote.
 */
#include "combat/AnimationPlayback.h"
#include "combat/AnimationFacts.h"
#include "combat/BoneAdjustments.h"
#include "combat/FireEffects.h"
#include "combat/UnitAnimationLoad.h"
#include "engine/core/math/Matrix.h"
#include "engine/world/toolkits/Random.h"
#include "engine/world/toolkits/Spline.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "gamedata/AnimationTable.h"
#include "tests/combat/MovementFixture.h"
#include "util/RandomDraws.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace combat::test {
namespace {

// Records 24000 and on are free in the table: each test writes the ones it plays.
constexpr std::int32_t kFiring = 24000;
constexpr std::int32_t kWithoutModel = 24001;
constexpr std::int32_t kSecond = 24002;

// A shot shows as its tracer and its report.
class WatchedShots : public FireEffects {
public:
    WatchedShots() { fireEffects.Install(*this); }
    ~WatchedShots() override { fireEffects.Remove(*this); }
    // A copy would remove itself from fireEffects on destruction without having been installed, so
    // copying is ruled out.
    WatchedShots(const WatchedShots&) = delete;
    WatchedShots& operator=(const WatchedShots&) = delete;

    void add_tracer(const engine::Vector3& /*from*/, const engine::Vector3& /*to*/, float /*length*/,
                    std::int32_t /*weaponClass*/, std::int32_t /*weaponInstance*/) override {
        calls.emplace_back("tracer");
    }
    void play_sound_at(std::int32_t /*sound*/, const engine::Vector3& /*position*/, bool /*farCarrying*/) override {
        calls.emplace_back("sound");
    }

    // Kept in order of arrival, so comparing the whole list checks both how many effects came and
    // that the tracer precedes the sound.
    std::vector<std::string> calls;
};

// Starts the engine itself instead of calling the base SetUp, because the three plugins are
// attached inside the start callback. If the start fails, ASSERT_TRUE leaves SetUp before any
// record is written, and the clean-up loop in TearDown has nothing to do.
class PlaybackTest : public MovementTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice([] {
            return engine::SplinePluginAttach() && engine::RandomPluginAttach() &&
                   engine::HierarchicalAnimationPluginAttach();
        }));
        UseMap(OpenMap(8));
        // Fire frame 4, the flash for three frames, a model of its own.
        Record(kFiring, {{1, 4}, {2, 3}, {4, 15}, {5, 1}, {8, 1001}});
        // These two differ from kFiring only in slot 8, which holds 0 and 2 instead of 1001, so a
        // different outcome in the tests comes from that slot alone.
        Record(kWithoutModel, {{1, 4}, {2, 3}, {4, 15}, {5, 1}, {8, 0}});
        Record(kSecond, {{1, 4}, {2, 3}, {4, 15}, {5, 1}, {8, 2}});
    }
    void TearDown() override {
        for (const std::int32_t index : written_) {
            RV_GameSystem::AnimationTable[static_cast<std::size_t>(index)] = {};
        }
        MovementTest::TearDown();
    }
    // Replaces the whole entry first, so slots left out fall back to their defaults and keep
    // nothing from an earlier call. Writing the same index repeatedly is fine: it is noted again
    // and simply cleared more than once.
    void Record(std::int32_t index, std::initializer_list<std::pair<std::size_t, std::int32_t>> slots) {
        RV_GameSystem::AnimationEntry& entry = RV_GameSystem::AnimationTable[static_cast<std::size_t>(index)];
        entry = {};
        for (const auto& [slot, value] : slots) {
            entry[slot] = value;
        }
        written_.push_back(index);
    }
    // Adds a new soldier on each call, so cases in a loop do not inherit each other's playback
    // state. The 2.0f is the length that gets divided into frame times.
    battle::soldier& Playing(std::int32_t record, std::int32_t modelSet = 0) {
        battle::soldier& unit = Add(0, 0, 3, 3);
        unit.model_set = modelSet;
        start_playback(unit, record, 2.0f);
        return unit;
    }

    WatchedShots fire;

private:
    std::vector<std::int32_t> written_;
};

TEST_F(PlaybackTest, FrameTimeCountsTooFewFramesAsTwo) {
    struct Case {
        std::int32_t frames;
        float frameTime;
    };
    // The length of 2.0 is split over the steps between frames: 5 frames give 2.0 / 4 = 0.5.
    // Counts below 2 are taken as 2, giving 2.0 / 1, since 1 would divide by zero and smaller
    // counts would turn the time negative.
    for (const Case& c : {Case{-1, 2.0f}, Case{0, 2.0f}, Case{1, 2.0f}, Case{2, 2.0f}, Case{5, 0.5f}}) {
        Record(kFiring, {{4, c.frames}});
        battle::soldier& unit = Playing(kFiring);
        EXPECT_FLOAT_EQ(unit.animation.frame_time, c.frameTime) << c.frames;
        EXPECT_EQ(unit.animation.last_frame, -1);
        EXPECT_EQ(unit.animation.record_index, kFiring);
    }
}

// With fire frame 4 and a flash of three frames, the flash covers frames 4, 5 and 6, while the
// shot comes once, at 4. Model set 5 shows that the two are decided separately: it flashes but
// fires nothing in this step.
TEST_F(PlaybackTest, TheFlashShowsOnlyInsideTheFireWindowAndTheShotComesAtTheFireFrame) {
    struct Case {
        const char* name;
        std::int32_t record, modelSet;
        // Per frame 0-8: whether the flash shows; the frame of the shot, -1 none.
        std::string flash;
        std::int32_t shotAt;
    };
    const Case cases[] = {
        {"a rifleman", kFiring, 0, "....###..", 4},
        {"a heavy machine gun fires through its own step", kFiring, 5, "....###..", -1},
        {"a record of model 0 never fires", kWithoutModel, 0, ".........", -1},
        {"a second model never fires here", kSecond, 0, ".........", -1},
    };
    for (const Case& c : cases) {
        battle::soldier& unit = Playing(c.record, c.modelSet);
        fire.calls.clear();
        std::string flash;
        std::int32_t shotAt = -1;
        for (std::int32_t frame = 0; frame <= 8; ++frame) {
            // The half keeps the counter clear of whole numbers, so rounding cannot push it into a
            // neighbouring frame.
            unit.animation.frame_counter = static_cast<float>(frame) + 0.5f;
            // Each flashing frame costs exactly one engine draw, for a scale from 0.75 up to 1.25,
            // and other frames cost none. An extra draw would shift every later value of the
            // shared random sequence.
            const std::int32_t before = QN_Util::EngineRandDrawCount;
            bone_adjustment_step(unit);
            const bool flashes = unit.animation.muzzle_scale >= 0.75f && unit.animation.muzzle_scale < 1.25f;
            EXPECT_EQ(QN_Util::EngineRandDrawCount - before, flashes ? 1 : 0) << c.name << " frame " << frame;
            EXPECT_TRUE(flashes || unit.animation.muzzle_scale == 0.0f) << c.name;
            flash += flashes ? '#' : '.';
            // Notes the first frame with an effect. A second shot later on would not change it,
            // but would show in the count of calls below.
            if (shotAt < 0 && !fire.calls.empty()) {
                shotAt = frame;
            }
        }
        EXPECT_EQ(flash, c.flash) << c.name;
        EXPECT_EQ(shotAt, c.shotAt) << c.name;
        EXPECT_EQ(fire.calls.size(), c.shotAt >= 0 ? 2u : 0u) << c.name << ": one shot and its report";
    }
}

TEST_F(PlaybackTest, TheCycleStepFiresFiringNumbersOnceAndEndsTheBurst) {
    // Stop clears only the shooter's own engagement. Release also takes him off the target's
    // engaged_by count, which needs a tracked soldier.
    enum class End { None, Stop, Release };
    struct Case {
        const char* name;
        std::int32_t number, burstLength;
        bool tracked;
        std::vector<std::string> calls;
        End end;
        std::int32_t queuedValue;
    };
    const std::vector<std::string> shot{"tracer", "sound"};
    const Case cases[] = {
        {"a burst goes on", 1010, 3, false, shot, End::None, -1},
        {"the last of a burst at a point", 1010, 0, false, shot, End::Stop, 1000},
        {"the last of a burst at a soldier", 1010, 0, true, shot, End::Release, 1000},
        {"numbers not divisible by ten are left to the bones", 1011, 0, false, {}, End::None, -1},
    };
    for (const Case& c : cases) {
        battle::soldier& target = Add(0, 1, 6, 6);
        // One engager to begin with, so a release is visible as the count falling to 0.
        target.engaged_by = 1;
        battle::soldier& unit = Playing(kFiring);
        unit.animation.animation_number = c.number;
        unit.burst_length = c.burstLength;
        unit.tracked_enemy = c.tracked ? target.identity.soldier_index : battle::kNone;
        unit.target.target_soldier = unit.tracked_enemy;
        unit.target.engaged = 1;
        fire.calls.clear();
        // Twice in frame 3: a frame already seen is not looked at again.
        for (const std::int32_t frame : {0, 3, 3, 4}) {
            unit.animation.frame_counter = static_cast<float>(frame);
            animation_cycle_step(unit);
        }
        EXPECT_EQ(fire.calls, c.calls) << c.name;
        EXPECT_EQ(unit.target.engaged, c.end == End::None ? 1 : 0) << c.name << ": the burst ended";
        EXPECT_EQ(target.engaged_by, c.end == End::Release ? 0 : 1) << c.name << ": the target released";
        // A burst that has ended already has its follow-up queued with value 1000. The -1 stands
        // for nothing queued, which is still the case while a burst goes on.
        const std::int32_t queued = unit.find_queued_action(1);
        EXPECT_EQ(queued >= 0 ? unit.pending_actions[static_cast<std::size_t>(queued)].value : -1, c.queuedValue)
            << c.name;
        // One more step with the counter unchanged at frame 4. It must add no shot, yet by now the
        // soldier whose burst goes on has action 1 queued as well.
        animation_cycle_step(unit);
        EXPECT_EQ(fire.calls, c.calls) << c.name << ": one shot per animation";
        EXPECT_EQ(unit.find_queued_action(1) >= 0, c.number % 10 == 0) << c.name << ": after the shot he goes idle";
        EXPECT_EQ(unit.animation.fired, c.number % 10 == 0 ? 1 : 0) << c.name;
    }
}

// Five frames over the length of 2.0 make a frame time of 0.5, the boundary that the steps below
// are measured against.
TEST_F(PlaybackTest, TimeFollowsTheGroundOrTheSecondsAndTheFrameAdvances) {
    Record(kFiring, {{4, 5}, {5, 1}});
    RV_GameSystem::AnimationTable[kFiring].SetFloat(RV_GameSystem::animation_slot::kDistance, 1.5f);
    battle::soldier& unit = Playing(kFiring);
    // With a ground speed set, time comes from the distance covered: 0.75 / 1.5 = 0.5, and the 0.1
    // seconds passed in are not used.
    unit.animation.ground_speed = 1.5f;
    EXPECT_TRUE(play_animation_step(unit, 0.75f, 0.1f)) << "half a second passes the first frame of 0.5 s";
    EXPECT_FLOAT_EQ(unit.animation.time, 0.5f);
    // The two frame values run separately: the counter is time multiplied by a fixed rate, here
    // about 7.46, while frame_number has advanced by just one.
    EXPECT_FLOAT_EQ(unit.animation.frame_counter, 0.5f * 14.925373f);
    EXPECT_EQ(unit.animation.frame_number, 1);
    // Without ground speed the elapsed time counts, scaled by both factors: 0.2 * 0.5 * 1.0 adds
    // 0.1 and gives 0.6. That is short of the next boundary at 1.0, so the step returns false.
    unit.animation.ground_speed = 0.0f;
    unit.animation.speed_factor = 0.5f;
    unit.animation.step_factor = 1.0f;
    EXPECT_FALSE(play_animation_step(unit, 0.0f, 0.2f));
    EXPECT_FLOAT_EQ(unit.animation.time, 0.6f);
    unit.animation.step_factor = -1.0f;
    play_animation_step(unit, 0.0f, 0.2f);
    EXPECT_FLOAT_EQ(unit.animation.time, 0.6f) << "a negative step is none";
}

TEST_F(PlaybackTest, TheBonesOfTheWeaponAndTheFlashAreUsedOnlyWhereTheHierarchyHasThem) {
    struct Case {
        const char* name;
        std::int32_t modelSet, nodes, kind, riding;
        // The weapon bone's node (scaled to nothing once he goes down) and the flash bone's, -1 untouched.
        std::int32_t weapon, flash;
    };
    // Both bones must exist or neither is touched. A hierarchy of 21 nodes ends at node 20, so set
    // 1 leaves even its weapon node 20 alone because node 21 is missing.
    const Case cases[] = {
        {"set 0 hides node 12 and flashes node 13", 0, 22, 0, 0, 12, 13},
        {"set 1 uses nodes 20 and 21", 1, 22, 0, 0, 20, 21},
        {"a hierarchy too small for the bones", 1, 21, 0, 0, -1, -1},
        {"a set outside 0-19", 20, 30, 0, 0, -1, -1},
        {"a negative set", -1, 30, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        engine::Hierarchy* hierarchy = engine::HierarchyCreate(c.nodes, nullptr, nullptr, 0, 36);
        ASSERT_NE(hierarchy, nullptr);
        engine::Matrix* matrices = engine::HierarchyGetMatrixArray(hierarchy);
        // Starting from identity makes right.x a simple marker: 1 means untouched, 0 the hidden
        // weapon and 0.8 the muzzle scale set below.
        for (std::int32_t node = 0; node < c.nodes; ++node) {
            matrices[node] = engine::kMatrixIdentity;
        }
        battle::soldier& unit = Playing(kFiring, c.modelSet);
        unit.casualty_state = 6;
        unit.animation.muzzle_scale = 0.8f;
        apply_bone_adjustments(hierarchy, unit);
        for (std::int32_t node = 0; node < c.nodes; ++node) {
            const float expected = node == c.weapon ? 0.0f : (node == c.flash ? 0.8f : 1.0f);
            EXPECT_FLOAT_EQ(matrices[node].right.x, expected) << c.name << " node " << node;
        }
        choose_weapon_bone(hierarchy, unit);
        // The soldier holds a pointer into the hierarchy's own matrix array, so it must not be
        // used once the hierarchy is destroyed. The riding check below resets it to null before
        // that happens.
        EXPECT_EQ(unit.weapon_bone, c.weapon >= 0 ? &matrices[c.weapon] : nullptr) << c.name;
        EXPECT_EQ(unit.animation.bone_count, std::min(c.nodes, 35)) << c.name;
        unit.riding = 1;
        choose_weapon_bone(hierarchy, unit);
        EXPECT_EQ(unit.weapon_bone, nullptr) << c.name << ": riders hold no weapon bone";
        engine::HierarchyDestroy(hierarchy);
    }
}

// The number of draws stays at four whatever the face count, so a model without faces does not
// shift the random sequence for what follows.
TEST_F(PlaybackTest, ARecordResetDrawsTheLooksFromFourEngineDraws) {
    for (const std::int32_t faces : {0, 1, 7}) {
        battle::UnitAnimationRecord record;
        // Spoils a flag and one bone beforehand, so the checks below prove that reset writes them
        // rather than finding them at their defaults.
        record.fired = 1;
        record.bones[3] = {0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
        QN_Util::SeedEngineRand(77);
        record.reset(faces);
        EXPECT_EQ(QN_Util::EngineRandDrawCount, 4) << faces;
        EXPECT_GE(record.face_number, 0);
        // A face count of 0 is treated as 1, which leaves face 0 as the only choice and avoids a
        // range of nothing.
        EXPECT_LT(record.face_number, std::max(faces, 1));
        EXPECT_GE(record.factor, 0.45f);
        EXPECT_LE(record.factor, 0.84f);
        EXPECT_LT(record.variant, 6);
        EXPECT_LT(record.bone_choice, 35);
        EXPECT_EQ(record.fired, 0);
        EXPECT_EQ(record.posture, -1);
        EXPECT_EQ(record.animation_offset, -1);
        EXPECT_EQ(record.bones[3], (std::array<float, 5>{1.0f, 1.0f, 0.0f, 0.0f, 0.0f}));
        EXPECT_FLOAT_EQ(record.camera_distance, 45678.0f);
    }
}

} // namespace
} // namespace combat::test
