/*
 * Plays keyframe animations on a two-frame clump and checks where its frames end up. An animation
 * is added under a name that some frame's sequences carry, waits in the clump's stopped list,
 * moves to the playing list when started and back when stopped; adding time to the clump advances
 * the playing ones and writes the frames' modelling matrices. The tests cover this order of calls,
 * both directions, priorities, end callbacks, sequences of unequal or zero length, streaming,
 * cloning and the merging of keys.
 */
#include "engine/world/toolkits/keyframe/ClumpAnimationList.h"

#include "engine/world/toolkits/keyframe/FrameSequences.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/toolkits/support/KeyframeTest.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using engine::Clump;
using engine::ClumpAnimation;
using engine::EngineFrame;
using engine::Vector3;

constexpr std::int32_t kForward = 1;
constexpr std::int32_t kBackward = 0;

// The time starts at -1 so that a callback that never ran cannot pass for one told a real time
// past the end.
struct Ending {
    std::int32_t calls = 0;
    float time = -1.0f;
};

// An end callback that only counts: the animation stays stopped.
void CountEnding(Clump*, ClumpAnimation*, float time, void* data) {
    // The animation keeps only the pointer, so the Ending given with the callback must outlive its
    // use.
    auto* ending = static_cast<Ending*>(data);
    ++ending->calls;
    ending->time = time;
}

class ClumpAnimationTest : public KeyframeTest {
protected:
    void TearDown() override {
        // The pointer stays null if a test stops before making its clump.
        if (clump_ != nullptr) {
            engine::ClumpDestroy(clump_);
        }
        KeyframeTest::TearDown();
    }

    // A clump whose child frame walks "walk" through three points, a second apart.
    void MakeWalker() {
        auto [clump, child] = MakeTwoFrameClump();
        // Three keys make two interpolators of one second each, so "walk" lasts 2 seconds: along x
        // in the first and along y in the second.
        clump_ = clump;
        child_ = child;
        Give(child_, MakeTranslations("walk", {{0, 0, 0}, {2, 0, 0}, {2, 4, 0}}));
    }

    // The names of the clump's animations, playing ones marked with a star.
    std::vector<std::string> Animations() const {
        std::vector<std::string> names;
        engine::ClumpForAllAnimations(
            clump_,
            [](ClumpAnimation* animation, std::int32_t playing, void* data) {
                static_cast<std::vector<std::string>*>(data)->push_back(
                    std::string(engine::ClumpAnimationGetName(animation)) + (playing != 0 ? "*" : ""));
                // A nonzero return keeps the walk going, so both stopped and playing animations
                // are gathered.
                return 1;
            },
            &names);
        return names;
    }

    // Compares the position in the frame's own modelling matrix, relative to its parent, within a
    // small tolerance for rounding.
    static void ExpectAt(const EngineFrame* frame, const Vector3& expected, const char* what) {
        EXPECT_NEAR(frame->modelling.position.x, expected.x, 1e-5f) << what;
        EXPECT_NEAR(frame->modelling.position.y, expected.y, 1e-5f) << what;
        EXPECT_NEAR(frame->modelling.position.z, expected.z, 1e-5f) << what;
    }

    Clump* clump_ = nullptr;
    EngineFrame* child_ = nullptr;
};

TEST_F(ClumpAnimationTest, AnAnimationIsAddedOncePerNameAndOnlyWhereAFrameCarriesIt) {
    MakeWalker();
    EXPECT_EQ(engine::ClumpAddAnimation(clump_, "walk", nullptr, nullptr), clump_);
    EXPECT_EQ(engine::ClumpAddAnimation(clump_, "walk", nullptr, nullptr), nullptr);
    EXPECT_EQ(engine::ClumpAddAnimation(clump_, "run", nullptr, nullptr), nullptr);
    EXPECT_EQ(Animations(), std::vector<std::string>{"walk"});
    EXPECT_EQ(engine::ClumpAnimationsOf(clump_)->count, 1);
    // The stopped list starts with a dummy element, checked by name below, so real animations
    // begin at its next.
    const ClumpAnimation* walk = engine::ClumpAnimationsOf(clump_)->stopped->next;
    // The sum of the two one-second interpolators.
    EXPECT_EQ(walk->duration, 2.0f);
    EXPECT_EQ(walk->direction, kForward);
    EXPECT_EQ(walk->frames->frame, child_);
    EXPECT_STREQ(engine::ClumpAnimationsOf(clump_)->stopped->name, "_dummy_");

    // Only a stopped animation is removed, only a playing one stopped.
    EXPECT_EQ(engine::ClumpStopAnimation(clump_, "walk"), nullptr);
    EXPECT_EQ(engine::ClumpStartAnimation(clump_, "walk", kForward, 0, 0.0f), clump_);
    EXPECT_EQ(Animations(), std::vector<std::string>{"walk*"});
    // Starting an animation that already plays is refused, which is why the other tests stop it
    // before starting it again.
    EXPECT_EQ(engine::ClumpStartAnimation(clump_, "walk", kForward, 0, 0.0f), nullptr);
    // A playing animation has to be stopped before it can be removed.
    EXPECT_EQ(engine::ClumpRemoveAnimation(clump_, "walk"), nullptr);
    EXPECT_EQ(engine::ClumpStopAnimation(clump_, "walk"), clump_);
    EXPECT_EQ(engine::ClumpRemoveAnimation(clump_, "walk"), clump_);
    EXPECT_EQ(Animations(), std::vector<std::string>{});
    EXPECT_EQ(engine::ClumpAnimationsOf(clump_)->count, 0);
}

TEST_F(ClumpAnimationTest, TranslationsFollowTheKeysBothWays) {
    MakeWalker();
    engine::ClumpAddAnimation(clump_, "walk", nullptr, nullptr);
    // The position expected after starting at one time and adding another. Forward, 0.5 + 1.0 =
    // 1.5 lies halfway along the second leg, at (2, 2, 0). Backward, time is counted from the end,
    // so the same 1.5 is 0.5 from the beginning, at (1, 0, 0). A sum of exactly 2.0 stays on the
    // last key reached and does not wrap to the other end.
    struct Step {
        std::int32_t direction;
        float start;
        float delta;
        Vector3 position;
    };
    for (const Step& step : {Step{kForward, 0.0f, 0.0f, {0, 0, 0}}, Step{kForward, 0.0f, 0.5f, {1, 0, 0}},
                             Step{kForward, 0.5f, 1.0f, {2, 2, 0}}, Step{kForward, 1.0f, 1.0f, {2, 4, 0}},
                             Step{kBackward, 0.0f, 0.0f, {2, 4, 0}}, Step{kBackward, 0.0f, 0.5f, {2, 2, 0}},
                             Step{kBackward, 0.5f, 1.0f, {1, 0, 0}}, Step{kBackward, 0.0f, 2.0f, {0, 0, 0}}}) {
        engine::ClumpStartAnimation(clump_, "walk", step.direction, 0, step.start);
        engine::ClumpAddAnimationTime(clump_, step.delta);
        ExpectAt(child_, step.position, step.direction == kForward ? "forward" : "backward");
        // Without this the next round's start would be refused and the old direction would go on.
        engine::ClumpStopAnimation(clump_, "walk");
    }
}

TEST_F(ClumpAnimationTest, RotationsTurnTheFrameAndKeepItsPosition) {
    MakeWalker();
    const float half = std::sqrt(0.5f);
    // Both parts are the sine and cosine of 45 degrees, half the angle turned, so the second key
    // is a quarter turn about y.
    Give(child_, MakeRotations("turn", {{0, 0, 0, 1}, {0, half, 0, half}}));
    const Vector3 place{5, 6, 7};
    engine::FrameTranslate(child_, &place, engine::MatrixCombineReplace);
    engine::ClumpAddAnimation(clump_, "turn", nullptr, nullptr);
    // Starting at 0.5 already puts the frame in its pose; no time has to be added first.
    engine::ClumpStartAnimation(clump_, "turn", kForward, 0, 0.5f);
    // Half of a quarter turn about y.
    EXPECT_NEAR(child_->modelling.right.x, std::cos(0.78539816f), 1e-5f);
    EXPECT_NEAR(child_->modelling.right.z, -std::sin(0.78539816f), 1e-5f);
    EXPECT_NEAR(child_->modelling.up.y, 1.0f, 1e-6f);
    // A rotation sequence changes only the axes of the matrix, so the place set before must
    // survive.
    ExpectAt(child_, place, "kept");
    engine::ClumpAddAnimationTime(clump_, 0.25f);
    // At 0.75 of the second the turn is 0.75 * 90 = 67.5 degrees, or 1.1780972 radians.
    EXPECT_NEAR(child_->modelling.right.x, std::cos(1.1780972f), 1e-5f);
}

TEST_F(ClumpAnimationTest, TheHigherPriorityDrivesASharedFrame) {
    MakeWalker();
    // All keys are the same far-off point, so the position tells at once which animation drove the
    // frame.
    Give(child_, MakeTranslations("wave", {{9, 9, 9}, {9, 9, 9}}));
    engine::ClumpAddAnimation(clump_, "walk", nullptr, nullptr);
    engine::ClumpAddAnimation(clump_, "wave", nullptr, nullptr);
    struct Case {
        std::int32_t walk;
        std::int32_t wave;
        Vector3 position; // after a half-second step
    };
    // The walk starts first, so with equal priorities it comes later in the playing list and drives last.
    for (const Case& c : {Case{2, 1, {1, 0, 0}}, Case{1, 2, {9, 9, 9}}, Case{1, 1, {1, 0, 0}}}) {
        engine::ClumpStartAnimation(clump_, "walk", kForward, c.walk, 0.0f);
        engine::ClumpStartAnimation(clump_, "wave", kForward, c.wave, 0.0f);
        engine::ClumpAddAnimationTime(clump_, 0.5f);
        ExpectAt(child_, c.position, "priorities");
        // The frame remembers the highest priority playing on it. The last case expects 1 after a
        // round that reached 2, so stopping has to let the old value go.
        EXPECT_EQ(engine::FrameSequencesOf(child_)->priority, std::max(c.walk, c.wave));
        engine::ClumpStopAnimation(clump_, "walk");
        engine::ClumpStopAnimation(clump_, "wave");
    }
}

TEST_F(ClumpAnimationTest, RunningPastTheEndStopsAndLoopsByDefault) {
    MakeWalker();
    Ending ending;
    engine::ClumpAddAnimation(clump_, "walk", CountEnding, &ending);
    // Started beyond its duration it stops at once, told the time beyond it.
    engine::ClumpStartAnimation(clump_, "walk", kForward, 0, 2.5f);
    // The callback gets 2.5 - 2.0 = 0.5, the time run past the end, and since it does not restart
    // the animation, that stays stopped.
    EXPECT_EQ(ending.calls, 1);
    EXPECT_FLOAT_EQ(ending.time, 0.5f);
    EXPECT_EQ(Animations(), std::vector<std::string>{"walk"});

    // The default callback starts it again where the time wrapped to.
    engine::ClumpSetAnimationCallBack(clump_, "walk", nullptr, nullptr);
    // Two whole rounds of 2 seconds fit into 4.5, which leaves 0.5 and so the middle of the first
    // leg. A null callback selects the default one.
    engine::ClumpStartAnimation(clump_, "walk", kForward, 0, 4.5f);
    EXPECT_EQ(Animations(), std::vector<std::string>{"walk*"});
    ExpectAt(child_, {1, 0, 0}, "restarted");
    // Exactly one more duration brings the animation back to the same time and place.
    engine::ClumpAddAnimationTime(clump_, 2.0f);
    ExpectAt(child_, {1, 0, 0}, "looped");
    EXPECT_FLOAT_EQ(engine::ClumpAnimationsOf(clump_)->playing->next->time, 0.5f);
}

TEST_F(ClumpAnimationTest, AShortSequenceWaitsAtItsLastKeyForTheLongestOne) {
    MakeWalker();
    EngineFrame* root = engine::ClumpGetFrame(clump_);
    // The root's part lasts 1 second and the child's 2, so the animation as a whole takes 2.
    Give(root, MakeTranslations("walk", {{0, 0, 0}, {0, 0, 3}}));
    engine::ClumpAddAnimation(clump_, "walk", nullptr, nullptr);
    engine::ClumpStartAnimation(clump_, "walk", kForward, 0, 0.0f);
    // The times reached are 1.0, 1.5 and 1.75. The root has used up its keys at the first, while
    // the child is three quarters along its second leg at the last, at y = 3.
    for (float step : {1.0f, 0.5f, 0.25f}) {
        engine::ClumpAddAnimationTime(clump_, step);
        ExpectAt(root, {0, 0, 3}, "held");
    }
    ExpectAt(child_, {2, 3, 0}, "still walking");
}

TEST_F(ClumpAnimationTest, ZeroDurationsNeitherHangNorGiveNaN) {
    auto [clump, child] = MakeTwoFrameClump();
    clump_ = clump;
    child_ = child;
    // With no duration, dividing time by it would give NaN, and taking it off again and again to
    // wrap the time would never end. Both kinds of sequence are given because each interpolates in
    // its own way.
    Give(child_, MakeTranslations("blink", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, 0.0f));
    engine::Sequence* turn = MakeRotations("blink", {{0, 0, 0, 1}, {0, 1, 0, 0}}, 0.0f);
    Give(child_, turn);
    engine::ClumpAddAnimation(clump_, "blink", nullptr, nullptr);
    EXPECT_EQ(engine::ClumpAnimationsOf(clump_)->stopped->next->duration, 0.0f);
    for (std::int32_t direction : {kForward, kBackward}) {
        engine::ClumpStartAnimation(clump_, "blink", direction, 0, 0.0f);
        // No time, a little time and a huge time all have to settle on the last key in the
        // direction of play.
        for (float step : {0.0f, 0.1f, 1e30f}) {
            engine::ClumpAddAnimationTime(clump_, step);
            const engine::Matrix& m = child_->modelling;
            for (float value : {m.position.x, m.right.x, m.right.z, m.up.y}) {
                EXPECT_FALSE(std::isnan(value)) << direction << " " << step;
            }
        }
        ExpectAt(child_, direction == kForward ? Vector3{2, 2, 2} : Vector3{0, 0, 0}, "no length");
        engine::ClumpStopAnimation(clump_, "blink");
    }
}

TEST_F(ClumpAnimationTest, AClumpWritesItsSubChunkOnlyWithAnimationsAndReadsThemBack) {
    MakeWalker();
    Give(engine::ClumpGetFrame(clump_), MakeRotations("turn", {{0, 0, 0, 1}, {0, 1, 0, 0}}));
    std::string bytes = Written(clump_);
    for (const ChunkAt& chunk : ChunkTree(bytes)) {
        // The clump's sub-chunk has a body of 4 bytes, while a frame's has at least 8, so the
        // length tells them apart.
        EXPECT_FALSE(chunk.type == engine::kKeyframeAnimationPluginId && chunk.length == 4);
    }
    engine::ClumpAddAnimation(clump_, "walk", nullptr, nullptr);
    bytes = Written(clump_);
    const std::vector<ChunkAt> chunks = ChunkTree(bytes);
    // The two frames' sub-chunks, then the clump's.
    ASSERT_EQ(std::count_if(chunks.begin(), chunks.end(),
                            [](const ChunkAt& c) { return c.type == engine::kKeyframeAnimationPluginId; }),
              3);
    // Index 2 is the third of these sub-chunks, the clump's. Its length word lies 8 bytes before
    // the body.
    const std::size_t body = ChunkBody(bytes, engine::kKeyframeAnimationPluginId, 2);
    EXPECT_EQ(WordAt(bytes, body - 8), 4u);
    EXPECT_EQ(WordAt(bytes, body), 1u);

    // Reading makes an animation of every name the frames carry, stopped.
    Clump* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    // Animations() looks at clump_, so the clump read takes its place for a moment. It is swapped
    // back before the destroy, which leaves the original for TearDown.
    std::swap(read, clump_);
    // Only "walk" had been added before writing, yet "turn" appears too, because the reader goes
    // by the names on the frames.
    EXPECT_EQ(Animations(), (std::vector<std::string>{"walk", "turn"}));
    std::swap(read, clump_);
    engine::ClumpDestroy(read);
}

TEST_F(ClumpAnimationTest, ACopiedClumpHasTheSameAnimationsAllStopped) {
    MakeWalker();
    Give(child_, MakeRotations("turn", {{0, 0, 0, 1}, {0, 1, 0, 0}}));
    engine::ClumpAddAnimation(clump_, "walk", nullptr, nullptr);
    engine::ClumpAddAnimation(clump_, "turn", nullptr, nullptr);
    engine::ClumpStartAnimation(clump_, "walk", kForward, 3, 0.5f);
    Clump* copy = engine::ClumpClone(clump_);
    ASSERT_NE(copy, nullptr);
    std::swap(copy, clump_);
    // No star on "walk", although it was playing in the original when the copy was made.
    EXPECT_EQ(Animations(), (std::vector<std::string>{"walk", "turn"}));
    // The copy's animation has to drive the copy's own frames and not those of the original.
    EXPECT_NE(engine::ClumpAnimationsOf(clump_)->stopped->next->frames->frame, child_);
    std::swap(copy, clump_);
    engine::ClumpDestroy(copy);
}

TEST_F(ClumpAnimationTest, OptimisingMergesStraightRunsAndDropsTheirInnerKeys) {
    MakeWalker();
    // The first four points lie on a straight line but for 0.001 in y, which is within the
    // tolerance of 0.01 used below; the fifth turns a corner.
    engine::Sequence* line = MakeTranslations("line", {{0, 0, 0}, {1, 0, 0}, {2, 0.001f, 0}, {3, 0, 0}, {3, 5, 0}});
    Give(child_, line);
    const float half = std::sqrt(0.5f);
    engine::Sequence* turn =
        MakeRotations("line", {{0, 0, 0, 1}, {0, std::sin(0.3926991f), 0, std::cos(0.3926991f)}, {0, half, 0, half}});
    Give(child_, turn);
    engine::ClumpAddAnimation(clump_, "line", nullptr, nullptr);
    EXPECT_EQ(engine::ClumpAnimationOptimize(clump_, "none", 0.01f), nullptr);
    EXPECT_EQ(engine::ClumpAnimationOptimize(clump_, "line", 0.01f), clump_);
    // Four interpolators become two and five keys three. The first lasts 1 + 1 + 1 = 3 seconds,
    // and the keys that remain are renumbered 0, 1 and 2. The sequence is changed in place, so the
    // pointer kept from before still shows it.
    ASSERT_EQ(engine::SequenceGetNumInterpolators(line), 2);
    EXPECT_EQ(engine::SequenceGetNumKeys(line), 3);
    EXPECT_EQ(line->interpolators[0].startKey, 0);
    EXPECT_EQ(line->interpolators[0].endKey, 1);
    EXPECT_EQ(line->interpolators[0].duration, 3.0f);
    EXPECT_EQ(line->interpolators[1].endKey, 2);
    EXPECT_EQ(engine::SequenceGetTranslateKey(line, 1)->x, 3.0f);
    EXPECT_EQ(engine::SequenceGetTranslateKey(line, 2)->y, 5.0f);
    // The middle rotation, 45 degrees, lies exactly between 0 and 90, so one interpolator of 2
    // seconds does for both.
    ASSERT_EQ(engine::SequenceGetNumInterpolators(turn), 1);
    EXPECT_EQ(engine::SequenceGetNumKeys(turn), 2);
    EXPECT_EQ(turn->interpolators[0].duration, 2.0f);

    // The merged animation still plays the same path.
    engine::ClumpStartAnimation(clump_, "line", kForward, 0, 1.5f);
    ExpectAt(child_, {1.5f, 0, 0}, "merged");
    // 1.5 + 2.0 = 3.5 is half a second into the second interpolator, which begins at 3, so y is
    // half of 5.
    engine::ClumpAddAnimationTime(clump_, 2.0f);
    ExpectAt(child_, {3, 2.5f, 0}, "kept");
}

} // namespace
} // namespace enginetest
