/*
 * Checks how a hierarchy plays an animation, how poses are combined and how they become node
 * matrices. The playback tests share a three-node animation and compare each pose with an
 * interpolation worked out separately from the same tracks, while counting callbacks record what a
 * move passed. The pose tests skip playback and write interpolated keyframes straight into small
 * hierarchies, so blends and matrices have simple exact results. Two tests at the end put the
 * parts together on the soldier, one through files and frames and one through the matrix array
 * alone.
 */
#include "engine/world/toolkits/animation/HierarchyPlayback.h"

#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameList.h"
#include "tests/engine/world/toolkits/animation/support/AnimationTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/units/SoldierSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using datakit::AnimationKey;
using datakit::NodeTrack;

// A track whose keys stand at x = time², so that each pair of keys gives its own line.
NodeTrack Curve(const std::vector<float>& times) {
    NodeTrack track;
    for (const float time : times) {
        track.push_back(TurnKey(time, 0.0f, time * time));
    }
    return track;
}

// Where the track stands at the time: between the keys around it.
float Expected(const NodeTrack& track, float time) {
    // Finds the first pair whose later key is not before the time, so a time on a key belongs to
    // the pair that ends there. On the first track of the fixture, 0.65 lies between 0.5 (x 0.25)
    // and 1 (x 1) and gives 0.25 + 0.3 * 0.75 = 0.475.
    for (std::size_t i = 1; i < track.size(); ++i) {
        if (time <= track[i].time) {
            const AnimationKey& a = track[i - 1];
            const AnimationKey& b = track[i];
            return a.translation[0] + (time - a.time) / (b.time - a.time) * (b.translation[0] - a.translation[0]);
        }
    }
    // After the last key the track stays where it ended.
    return track.back().translation[0];
}

// What a callback shares with its test: how often it ran, and what it is to answer. The default 1
// keeps the callback installed.
struct Counter {
    std::int32_t calls = 0;
    std::int32_t result = 1;
};

// The data pointer must lead to a Counter that lives as long as the callback can still run.
std::int32_t Count(Hierarchy*, void* data) {
    auto* counter = static_cast<Counter*>(data);
    ++counter->calls;
    return counter->result;
}

// Holds a hierarchy that already plays the animation of the three tracks when a test begins. The
// fixture owns both, and the tests leave them to TearDown.
class HierarchyPlaybackTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // The nodes have different numbers of keys at mostly different times, so they move on to
        // their next keyframes at different moments. All of them start at 0 and end at the
        // duration 1.
        tracks_ = {Curve({0.0f, 0.25f, 0.5f, 1.0f}), Curve({0.0f, 0.6f, 1.0f}), Curve({0.0f, 0.1f, 0.2f, 0.3f, 1.0f})};
        animation_ = ReadTracks(tracks_, 1.0f);
        ASSERT_NE(animation_, nullptr);
        hierarchy_ = HierarchyCreate(3, nullptr, nullptr, 0, kStdKeyFrameSize);
        ASSERT_EQ(HierarchySetCurrentAnimation(hierarchy_, animation_), 1);
    }
    void TearDown() override {
        // The hierarchy goes first because it still refers to the animation.
        HierarchyDestroy(hierarchy_);
        AnimationDestroy(animation_);
    }

    // The expected pose is taken at the hierarchy's own time, after that time has been compared
    // with the wanted one. Rounding in the time therefore does not count again as an error in the
    // pose.
    void ExpectPoseAt(float time) {
        EXPECT_NEAR(hierarchy_->currentTime, time, 1e-5f);
        for (std::int32_t node = 0; node < 3; ++node) {
            SCOPED_TRACE(node);
            EXPECT_NEAR(Pose(hierarchy_, node).translation.x,
                        Expected(tracks_[static_cast<std::size_t>(node)], hierarchy_->currentTime), 1e-5f);
        }
    }

    std::vector<NodeTrack> tracks_;
    Animation* animation_ = nullptr;
    Hierarchy* hierarchy_ = nullptr;
};

enum class Move { Add, Sub, Set };

// One move, starting from the time the step before it reached. The counts belong to this move
// alone.
struct Step {
    Move move;
    float amount;
    float time;          // the time after the move
    std::int32_t loops;  // loop callbacks it runs
    std::int32_t passes; // runs of the callback at 0.1
};

// A run of steps from a start time. Reaching the start is not counted, as the counting callbacks
// are installed after it.
struct Play {
    const char* what;
    float start;
    std::vector<Step> steps;
};

TEST_F(HierarchyPlaybackTest, TimeMovesForwardBackwardAndLoops) {
    // The duration is 1, so 0.9 + 2.5 = 3.4 ends at 0.4, with one loop callback for the three
    // durations passed. A move that starts at 0.1 does not count as passing 0.1. From 0.05 to 0.15
    // after a backward move the callback runs twice, once for the step itself and once for the
    // replay from 0. Landing on 1.0 exactly does not wrap.
    const Play plays[] = {
        {"forward through every keyframe",
         0.0f,
         {{Move::Add, 0.05f, 0.05f, 0, 0},
          {Move::Add, 0.1f, 0.15f, 0, 1},
          {Move::Add, 0.5f, 0.65f, 0, 0},
          {Move::Add, 0.3f, 0.95f, 0, 0}}},
        {"a wrap runs the loop callback once and passes the callback time again",
         0.9f,
         {{Move::Add, 0.3f, 0.2f, 1, 1}}},
        {"a step of several durations wraps once", 0.9f, {{Move::Add, 2.5f, 0.4f, 1, 1}}},
        {"no step, or a negative one, changes nothing",
         0.3f,
         {{Move::Add, 0.0f, 0.3f, 0, 0}, {Move::Add, -0.2f, 0.3f, 0, 0}}},
        {"landing on a keyframe gives it exactly", 0.1f, {{Move::Add, 0.15f, 0.25f, 0, 0}}},
        {"backward along the links",
         0.95f,
         {{Move::Sub, 0.3f, 0.65f, 0, 0}, {Move::Sub, 0.5f, 0.15f, 0, 0}, {Move::Sub, 0.1f, 0.05f, 0, 1}}},
        // Going back past 0 replays from the start, which passes the callback time as well.
        {"backward past 0 wraps to the end", 0.2f, {{Move::Sub, 0.5f, 0.7f, 1, 2}}},
        {"back by setting, then forward replaying from the start",
         0.8f,
         {{Move::Set, 0.3f, 0.3f, 0, 0},
          {Move::Add, 0.4f, 0.7f, 0, 1},
          {Move::Set, 0.05f, 0.05f, 0, 1},
          {Move::Add, 0.1f, 0.15f, 0, 2}}},
        {"setting forward steps like adding", 0.0f, {{Move::Set, 0.55f, 0.55f, 0, 1}, {Move::Set, 1.0f, 1.0f, 0, 0}}},
    };
    for (const Play& play : plays) {
        SCOPED_TRACE(play.what);
        // Setting the animation again rewinds it, so no play depends on where the one before it
        // ended.
        HierarchySetCurrentAnimation(hierarchy_, animation_);
        // The callbacks left from the play before point to counters that went out of scope with
        // its last step. They must be removed before the move to the start time could run them.
        HierarchySetAnimCallBack(hierarchy_, nullptr, -1.0f, nullptr);
        HierarchySetAnimLoopCallBack(hierarchy_, nullptr, nullptr);
        HierarchySetAnimationTime(hierarchy_, play.start);
        ExpectPoseAt(play.start);
        for (const Step& step : play.steps) {
            SCOPED_TRACE(step.time);
            // New counters for each step keep the counts apart, and they are installed before the
            // move that they measure.
            Counter loops;
            Counter passes;
            HierarchySetAnimLoopCallBack(hierarchy_, Count, &loops);
            HierarchySetAnimCallBack(hierarchy_, Count, 0.1f, &passes);
            switch (step.move) {
                case Move::Add:
                    HierarchyAddAnimationTime(hierarchy_, step.amount);
                    break;
                case Move::Sub:
                    HierarchySubAnimationTime(hierarchy_, step.amount);
                    break;
                case Move::Set:
                    HierarchySetAnimationTime(hierarchy_, step.amount);
                    break;
            }
            ExpectPoseAt(step.time);
            EXPECT_EQ(loops.calls, step.loops);
            EXPECT_EQ(passes.calls, step.passes);
        }
    }
}

TEST_F(HierarchyPlaybackTest, AKeyFrameAtTheCurrentTimeIsNotSteppedPast) {
    HierarchySetAnimationTime(hierarchy_, 0.25f);
    // The keyframe at 0.25 is still the next one when the time is exactly 0.25. The pose is then
    // interpolated all the way to it, which gives x = 0.25 * 0.25 = 0.0625 without rounding.
    EXPECT_EQ(HierarchyKeyFrame(hierarchy_, HierarchyNext, 0)->time, 0.25f);
    EXPECT_EQ(HierarchyKeyFrame(hierarchy_, HierarchyPrevious, 0)->time, 0.0f);
    EXPECT_EQ(Pose(hierarchy_, 0).translation.x, 0.0625f);
}

TEST_F(HierarchyPlaybackTest, ABackwardMoveLeavesTheNextForwardMoveToReplayFromTheStart) {
    HierarchySetAnimationTime(hierarchy_, 0.8f);
    EXPECT_NE(hierarchy_->nextKeyFrame, nullptr);
    HierarchySetAnimationTime(hierarchy_, 0.4f);
    // A backward move follows the links of single nodes and loses the place in play order. The
    // null pointer records this, and the next forward move finds the place again.
    EXPECT_EQ(hierarchy_->nextKeyFrame, nullptr);
    HierarchyAddAnimationTime(hierarchy_, 0.01f);
    EXPECT_NE(hierarchy_->nextKeyFrame, nullptr);
    ExpectPoseAt(0.41f);
}

TEST_F(HierarchyPlaybackTest, ACallBackThatAnswers0RunsOnce) {
    for (const std::int32_t result : {0, 1}) {
        SCOPED_TRACE(result);
        Counter passes{0, result};
        // Rewinds to 0, without which the second round would start at 0.4 and pass 0.5 a third
        // time.
        HierarchySetCurrentAnimation(hierarchy_, animation_);
        HierarchySetAnimCallBack(hierarchy_, Count, 0.5f, &passes);
        // The times reached are about 0.4, 0.8, 0.2, 0.6, 1.0 and 0.4.
        for (std::int32_t step = 0; step < 6; ++step) {
            HierarchyStdKeyFrameAddAnimationTime(hierarchy_, 0.4f);
        }
        // 0.4 to 0.8 and, after the wrap, 0.2 to 0.6 pass 0.5.
        EXPECT_EQ(passes.calls, result == 0 ? 1 : 2);
        // An answer of 0 takes the callback off the hierarchy, while 1 leaves it in place.
        EXPECT_EQ(hierarchy_->animCallBack, result == 0 ? nullptr : Count);
    }
}

TEST_F(HierarchyPlaybackTest, HugeOrEndlessStepsCannotKeepPlaybackLooping) {
    // Near 3.5e7 neighbouring floats are 4 apart, so taking away the duration 1 changes nothing
    // and a loop that subtracts it would never end. The same holds for 1e30 and infinity.
    // Comparisons with a value that is no number are false, so it needs handling of its own.
    for (const float step : {1e30f, 3.5e7f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        SCOPED_TRACE(step);
        HierarchySetAnimationTime(hierarchy_, 0.5f);
        HierarchyAddAnimationTime(hierarchy_, step);
        HierarchySubAnimationTime(hierarchy_, step);
        HierarchySetAnimationTime(hierarchy_, step);
        // Both range checks would also fail for a time that is no number.
        EXPECT_GE(hierarchy_->currentTime, 0.0f);
        EXPECT_LE(hierarchy_->currentTime, 1.0f);
        ExpectPoseAt(hierarchy_->currentTime);
    }
}

TEST_F(HierarchyPlaybackTest, AnAnimationNeedsTwoKeyFramesPerNodeAndRoomForThem) {
    Animation* small = ReadTracks({Curve({0.0f, 1.0f}), Curve({0.0f, 1.0f})}, 1.0f);
    Hierarchy* four = HierarchyCreate(4, nullptr, nullptr, 0, kStdKeyFrameSize);
    // Four nodes need eight keyframes to begin with, two each, and this animation has four. The
    // refusal leaves the hierarchy without an animation.
    EXPECT_EQ(HierarchySetCurrentAnimation(four, small), 0);
    EXPECT_EQ(four->currentAnimation, nullptr);
    EXPECT_EQ(HierarchySetCurrentAnimation(four, nullptr), 0);
    // The node count fits here, but the room for each keyframe is 8 bytes short.
    Hierarchy* cramped = HierarchyCreate(2, nullptr, nullptr, 0, kStdKeyFrameSize - 8);
    EXPECT_EQ(HierarchySetCurrentAnimation(cramped, small), 0);
    // A hierarchy without an animation stays where it is.
    EXPECT_EQ(HierarchyAddAnimationTime(four, 0.5f), 1);
    EXPECT_EQ(four->currentTime, 0.0f);
    HierarchyDestroy(cramped);
    HierarchyDestroy(four);
    AnimationDestroy(small);
}

TEST_F(HierarchyPlaybackTest, SteppingStopsAtTheEndOfTheKeyFrames) {
    // The node ends before the duration, so playback runs out of keyframes for it.
    Animation* shortOne = ReadTracks({Curve({0.0f, 0.2f, 0.4f})}, 1.0f);
    ASSERT_NE(shortOne, nullptr);
    Hierarchy* one = HierarchyCreate(1, nullptr, nullptr, 0, kStdKeyFrameSize);
    ASSERT_EQ(HierarchySetCurrentAnimation(one, shortOne), 1);
    HierarchyAddAnimationTime(one, 0.9f);
    // The next keyframe stands one past the last, which is the end mark and must not be read as a
    // keyframe.
    EXPECT_EQ(one->nextKeyFrame, reinterpret_cast<std::byte*>(AnimationKeyFrame(shortOne, shortOne->keyFrameCount)));
    EXPECT_FALSE(std::isnan(Pose(one, 0).translation.x));
    HierarchyDestroy(one);
    AnimationDestroy(shortOne);
}

// Poses written straight into hierarchies of the same four nodes: node 1 has two leaf children.
class HierarchyPoseTest : public AnimationTest {
protected:
    // Sets the scheme by hand, as no animation does it here, and gives each node the identity
    // rotation. All nodes share x, while y is the node's index and shows which nodes were
    // combined. It returns the hierarchy it was given, so it can be wrapped around a create call.
    static Hierarchy* WithPose(Hierarchy* hierarchy, float x) {
        HierarchySetKeyFrameScheme(hierarchy, kStdKeyFrameSchemeId);
        for (std::int32_t i = 0; i < hierarchy->nodeCount; ++i) {
            auto* key = reinterpret_cast<StdKeyFrame*>(HierarchyKeyFrame(hierarchy, HierarchyInterpolated, i));
            *key = {nullptr, 0.0f, {0, 0, 0, 1}, {x, static_cast<float>(i), 0}};
        }
        return hierarchy;
    }
    static std::vector<float> Xs(const Hierarchy* hierarchy) {
        std::vector<float> xs;
        for (std::int32_t i = 0; i < hierarchy->nodeCount; ++i) {
            xs.push_back(Pose(hierarchy, i).translation.x);
        }
        return xs;
    }
    // A node without flags is the parent of the node after it, so 0 leads to 1 and 1 leads to 2.
    // Push on node 2 keeps node 1's matrix for the sibling that follows. Pop marks a node without
    // children and goes back to the kept matrix, so node 3 hangs on node 1 as well.
    const std::int32_t flags_[4] = {0, 0, HierarchyPushParentMatrix | HierarchyPopParentMatrix,
                                    HierarchyPopParentMatrix};
    // The test that calls this owns the result and destroys it.
    Hierarchy* Whole(float x) const { return WithPose(HierarchyCreate(4, flags_, nullptr, 0, kStdKeyFrameSize), x); }
};

TEST_F(HierarchyPoseTest, SubHierarchiesBlendAndAddOverTheirBranch) {
    Hierarchy* whole = Whole(10.0f);
    Hierarchy* out = Whole(0.0f);
    Hierarchy* branch = WithPose(HierarchyCreateSubHierarchy(whole, 1, 0, -1), 20.0f);
    Hierarchy* branchOut = WithPose(HierarchyCreateSubHierarchy(whole, 1, 0, -1), 0.0f);
    // The branch is node 1 with its two leaves, so its nodes 0 to 2 are the whole's nodes 1 to 3.
    ASSERT_EQ(branch->nodeCount, 3);

    EXPECT_EQ(HierarchyBlendSubHierarchy(out, whole, branch, 0.25f), 1);
    // Node 0 lies outside the branch and is copied from the whole. The others are 10 + 0.25 * (20
    // - 10) = 12.5.
    EXPECT_EQ(Xs(out), (std::vector<float>{10.0f, 12.5f, 12.5f, 12.5f}));
    Hierarchy* other = Whole(30.0f);
    EXPECT_EQ(HierarchyBlendSubHierarchy(out, branch, other, 0.25f), 1);
    // With the branch as first input the blend is 20 + 0.25 * (30 - 20) = 22.5, and node 0 comes
    // from the second input, the only one that has it.
    EXPECT_EQ(Xs(out), (std::vector<float>{30.0f, 22.5f, 22.5f, 22.5f}));
    EXPECT_EQ(HierarchyBlendSubHierarchy(branchOut, whole, branch, 0.5f), 1);
    EXPECT_EQ(Xs(branchOut), (std::vector<float>{15.0f, 15.0f, 15.0f}));
    // Node i's y is i in every pose: the branch's node 0 met the whole's node 1.
    EXPECT_EQ(Pose(branchOut, 0).translation.y, 0.5f);

    EXPECT_EQ(HierarchyAddSubHierarchy(branchOut, whole, branch), 1);
    EXPECT_EQ(Xs(branchOut), (std::vector<float>{30.0f, 30.0f, 30.0f}));
    // A top-level output would be indexed past the branch: refused.
    EXPECT_EQ(HierarchyAddSubHierarchy(out, whole, branch), 0);

    EXPECT_EQ(HierarchyBlend(out, whole, other, 0.5f), 1);
    EXPECT_EQ(Xs(out), (std::vector<float>{20.0f, 20.0f, 20.0f, 20.0f}));
    EXPECT_EQ(HierarchyAddTogether(out, whole, other), 1);
    EXPECT_EQ(Xs(out), (std::vector<float>{40.0f, 40.0f, 40.0f, 40.0f}));
    EXPECT_EQ(HierarchyCopyKeyFrames(out, whole), 1);
    EXPECT_EQ(Xs(out), Xs(whole));
    // The branches are destroyed before the whole they were made from.
    for (Hierarchy* hierarchy : {branchOut, branch, other, out, whole}) {
        HierarchyDestroy(hierarchy);
    }
}

TEST_F(HierarchyPoseTest, NodeMatricesFollowTheTreeIntoTheArrayAndTheFrames) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        bool arrayWritten;
        float rootZ; // the root frame's parent stands at z = 5
    };
    const Case cases[] = {
        {"world matrices", 0, true, 5.0f},
        {"relative to the root frame's parent", HierarchyLocalSpaceMatrices, true, 0.0f},
        {"frames only", HierarchyNoMatrices | HierarchyUpdateModellingMatrices | HierarchyUpdateWorldMatrices, false,
         5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This frame is above the hierarchy and not one of its nodes. Its z = 5 shows whether the
        // matrices include what lies over the root.
        EngineFrame* top = FrameCreate();
        const Vector3 up{0.0f, 0.0f, 5.0f};
        FrameTranslate(top, &up, MatrixCombineReplace);
        std::vector<EngineFrame*> frames;
        Hierarchy* hierarchy = WithPose(HierarchyCreate(4, flags_, nullptr, c.flags, kStdKeyFrameSize), 1.0f);
        for (std::int32_t i = 0; i < 4; ++i) {
            frames.push_back(FrameCreate());
            // The frames get the same tree as the flags: frame 0 under the top, frame 1 under
            // frame 0, and frames 2 and 3 under frame 1.
            FrameAddChild(i == 0 ? top : frames[i < 2 ? 0 : 1], frames.back());
            // The nodes are tied to their frames by hand, as these frames carry no node ids to
            // match.
            hierarchy->nodes[i].frame = frames.back();
        }
        FrameSetHierarchy(frames[0], hierarchy);
        // Brings the top's world matrix up to date before the hierarchy builds on it. It also
        // settles the changes made while building the tree, so the flags checked later come from
        // the matrix update.
        FrameSyncDirty();
        ASSERT_EQ(HierarchyUpdateMatrices(hierarchy), 1);
        // Node 1 hangs on node 0 and nodes 2 and 3 both on node 1: x adds up along the tree, y = the node indices'.
        const Vector3 expected[] = {{1, 0, c.rootZ}, {2, 1, c.rootZ}, {3, 3, c.rootZ}, {3, 4, c.rootZ}};
        for (std::int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const std::size_t at = static_cast<std::size_t>(i);
            // The frames-only case is told not to write the array, so its contents are not looked
            // at.
            if (c.arrayWritten) {
                EXPECT_EQ(hierarchy->matrixArray[i].position.x, expected[at].x);
                EXPECT_EQ(hierarchy->matrixArray[i].position.y, expected[at].y);
                EXPECT_EQ(hierarchy->matrixArray[i].position.z, expected[at].z);
            }
            const bool framesWritten = (c.flags & HierarchyUpdateWorldMatrices) != 0;
            if (framesWritten) {
                EXPECT_EQ(frames[at]->world.position.y, expected[at].y);
                // The modelling matrix is relative to the parent, so x is 1 at each node, while
                // the world positions add up along the tree.
                EXPECT_EQ(frames[at]->modelling.position.x, 1.0f);
                EXPECT_NE(frames[at]->privateFlags & FrameChangedObjects, 0);
            }
        }
        if ((c.flags & HierarchyUpdateWorldMatrices) != 0) {
            // The world matrices were written directly and need no new pass, so only the objects
            // on the frames are still marked for updating.
            EXPECT_EQ(top->privateFlags & (FrameDirtyWorld | FrameDirtyObjects), FrameDirtyObjects);
        }
        // The hierarchy was hung on frames[0] and the test does not destroy it separately.
        FrameDestroyHierarchy(top);
    }
    EXPECT_EQ(HierarchyUpdateMatrices(nullptr), 0);
}

TEST_F(HierarchyPlaybackTest, TheDefaultSoldierWalksItsFramesFromItsFiles) {
    testsupport::FixtureFolder folder;
    folder.WriteDefaultDataSet();
    testsupport::ScopedCurrentFolder inFolder(folder.Path());
    Animation* walk = AnimationRead("Models\\Units\\Soldier_Walk.anm");
    ASSERT_NE(walk, nullptr);
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessRead, "Models\\Units\\Soldier.frl");
    ASSERT_NE(stream, nullptr);
    FrameList list{};
    ASSERT_NE(StreamFindChunk(stream, ChunkTypeFrameList, nullptr, nullptr), 0);
    ASSERT_NE(FrameListStreamRead(stream, &list), nullptr);
    StreamClose(stream, nullptr);
    // The frame pointers are taken out before the list is released. The frames themselves live on
    // until the tree under the pelvis is destroyed.
    EngineFrame* pelvis = list.frames[0];
    EngineFrame* leftFoot = list.frames[16];
    FrameListDeinitialize(&list);
    Hierarchy* soldier = FrameGetHierarchy(pelvis);
    ASSERT_NE(soldier, nullptr);
    // Ties the nodes to the frames that were read, so the matrix update below can reach the foot's
    // frame.
    HierarchyAttach(soldier);
    ASSERT_EQ(HierarchySetCurrentAnimation(soldier, walk), 1);
    // A quarter of the cycle in, the left thigh has turned its full 30 degrees about x and the calf none: the calf
    // (0.45 below the thigh) and the foot (0.45 below the calf and 0.05 ahead) turn with it.
    HierarchyAddAnimationTime(soldier, datakit::kSoldierWalkDuration / 4.0f);
    ASSERT_EQ(HierarchyUpdateMatrices(soldier), 1);
    // The frame and the matrix array must agree exactly, as both come from the same update.
    EXPECT_EQ(leftFoot->world.position.z, soldier->matrixArray[16].position.z);
    const float sin30 = 0.5f;
    const float cos30 = std::sqrt(3.0f) / 2.0f;
    // Node 14 is the thigh. The foot is 0.9 below and 0.05 ahead of it, and 30 degrees about x
    // turn that into about -0.407 in z and -0.804 in y.
    EXPECT_NEAR(leftFoot->world.position.z - soldier->matrixArray[14].position.z, -0.9f * sin30 + 0.05f * cos30, 1e-5f);
    EXPECT_NEAR(leftFoot->world.position.y - soldier->matrixArray[14].position.y, -0.9f * cos30 - 0.05f * sin30, 1e-5f);
    // Node ids are not indices: the foot has index 16 and id 17.
    EXPECT_EQ(FrameGetNodeId(leftFoot), 17);
    FrameDestroyHierarchy(pelvis);
    AnimationDestroy(walk);
}

TEST_F(HierarchyPlaybackTest, TheSoldierWalksThroughItsCycle) {
    Animation* walk = ReadTracks(datakit::SoldierWalk(), datakit::kSoldierWalkDuration);
    ASSERT_NE(walk, nullptr);
    // The tree comes from the skeleton's flags alone. No frames are needed, because the results
    // are read from the matrix array.
    const std::vector<std::int32_t> flags = datakit::SkeletonNodeFlags(datakit::SoldierSkeleton());
    Hierarchy* soldier =
        HierarchyCreate(static_cast<std::int32_t>(flags.size()), flags.data(), nullptr, 0, kStdKeyFrameSize);
    ASSERT_EQ(HierarchySetCurrentAnimation(soldier, walk), 1);
    Counter loops;
    HierarchySetAnimLoopCallBack(soldier, Count, &loops);
    // The steps do not divide the cycle evenly, so the wraps fall inside a step. The last one ends
    // near 3.5 - 2 * 1.2 = 1.1.
    for (std::int32_t step = 0; step < 100; ++step) {
        HierarchyAddAnimationTime(soldier, 0.035f);
        HierarchyUpdateMatrices(soldier);
    }
    EXPECT_EQ(loops.calls, 2); // 3.5 s of a 1.2 s cycle
    // The feet stay below the pelvis whatever the legs do.
    EXPECT_LT(soldier->matrixArray[16].position.y, soldier->matrixArray[0].position.y - 0.5f);
    // Node 19 is the other foot and node 0 the pelvis. Both feet are checked in the pose after the
    // last step.
    EXPECT_LT(soldier->matrixArray[19].position.y, soldier->matrixArray[0].position.y - 0.5f);
    HierarchyDestroy(soldier);
    AnimationDestroy(walk);
}

} // namespace
} // namespace enginetest
