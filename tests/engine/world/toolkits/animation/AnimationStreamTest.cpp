/*
 * Checks how animation chunks are read, refused, written back and turned into deltas. The tests
 * describe a chunk as fields, turn the fields into bytes and give those to the engine's reader, so
 * a single field can be spoiled before reading. What was read is then compared by its fields, by
 * the links between its keyframes or by the bytes it writes. A test that reads an animation
 * successfully also destroys it.
 */
#include "engine/world/toolkits/animation/Animation.h"

#include "engine/core/stream/Endian.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "tests/engine/world/toolkits/animation/support/AnimationTestSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/formats/ChunkBytes.h"
#include "tools/datakit/units/SoldierSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace enginetest {
namespace {

using namespace engine;
using datakit::AnimationChunk;
using datakit::AnimationChunkFields;
using datakit::PlayOrderedAnimation;
using testsupport::FixtureFolder;
using testsupport::ScopedCurrentFolder;

// Two nodes: node 0 with keys at 0, 1, 2 and 4, node 1 at 0, 3 and 4.
AnimationChunkFields TwoNodes() {
    return PlayOrderedAnimation({Slide({0, 1, 2, 4}), Slide({0, 3, 4})}, 4.0f);
}

class AnimationStreamTest : public AnimationTest {};

// The samples run from one node with two keyframes to whole soldier cycles. Comparing the written
// bytes also covers the links, which have to become offsets again on the way out.
TEST_F(AnimationStreamTest, FilesComeBackByteForByte) {
    const AnimationChunkFields samples[] = {
        PlayOrderedAnimation({Slide({0, 2})}, 2.0f),
        TwoNodes(),
        PlayOrderedAnimation(datakit::SoldierWalk(), datakit::kSoldierWalkDuration, 7),
        PlayOrderedAnimation(datakit::SoldierIdle(), datakit::kSoldierIdleDuration),
    };
    for (const AnimationChunkFields& fields : samples) {
        const std::string bytes = AnimationChunk(fields);
        Animation* animation = ReadAnimation(bytes);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->keyFrameCount, fields.keyCount);
        EXPECT_EQ(animation->flags, fields.flags);
        EXPECT_EQ(animation->duration, fields.duration);
        // The size is 20 bytes plus 36 for each keyframe: the seven keyframes of the two nodes
        // give 20 + 252 = 272.
        EXPECT_EQ(AnimationStreamGetSize(animation), 20 + 36 * fields.keyCount);
        EXPECT_EQ(Written(animation), bytes);
        AnimationDestroy(animation);
    }
}

TEST_F(AnimationStreamTest, KeyFramesAreLinkedToTheirNodesKeyFrameBefore) {
    // In play order: 0:n0@0 1:n1@0 2:n0@1 3:n1@3 4:n0@2 (after n0@1) 5:n0@4 (after n0@2) 6:n1@4 (after n1@3).
    Animation* animation = ReadAnimation(AnimationChunk(TwoNodes()));
    ASSERT_NE(animation, nullptr);
    // The index of the keyframe each one must point back to, with -1 for none. Only the first
    // keyframe of each node has none.
    const std::int32_t expected[] = {-1, -1, 0, 1, 2, 4, 3};
    for (std::int32_t k = 0; k < animation->keyFrameCount; ++k) {
        SCOPED_TRACE(k);
        // The chunk stores this link as a byte offset into the keyframes, and reading turns it
        // into a pointer.
        const KeyFrameHeader* previous = AnimationKeyFrame(animation, k)->previous;
        EXPECT_EQ(previous, expected[k] < 0 ? nullptr : AnimationKeyFrame(animation, expected[k]));
    }
    AnimationDestroy(animation);
}

TEST_F(AnimationStreamTest, AnOffsetBetweenKeyFramesNamesTheOneItFallsIn) {
    AnimationChunkFields fields = TwoNodes();
    // Keyframe 1 covers the offsets 36 to 71, so 37 divided by 36 and rounded down gives 1.
    fields.keys[3].link = 37; // keyframe 1, node 1's first
    Animation* animation = ReadAnimation(AnimationChunk(fields));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(AnimationKeyFrame(animation, 3)->previous, AnimationKeyFrame(animation, 1));
    AnimationDestroy(animation);
}

TEST_F(AnimationStreamTest, BrokenChunksAreRefused) {
    struct Broken {
        const char* what;
        void (*spoil)(AnimationChunkFields&);
    };
    // Links are byte offsets, so 36 * k names keyframe k. Keyframe 4 is node 0's at time 2, and
    // offset 36 * 3 would tie it to node 1. Keyframe 5 must follow keyframe 4, so 36 * 2 skips
    // one. Moving keyframe 5 to time 2 leaves no time between it and keyframe 4 to interpolate
    // over. The count 0x7FFFFFFF times 36 does not fit in 32 bits.
    const Broken cases[] = {
        {"another marker", [](AnimationChunkFields& f) { f.marker = 0x101; }},
        {"an unknown scheme", [](AnimationChunkFields& f) { f.schemeId = 2; }},
        {"no keyframes", [](AnimationChunkFields& f) { f.keyCount = 0; }},
        {"a negative count", [](AnimationChunkFields& f) { f.keyCount = -5; }},
        {"more keyframes than the chunk holds", [](AnimationChunkFields& f) { f.keyCount = 0x7FFFFFFF; }},
        {"a duration of 0", [](AnimationChunkFields& f) { f.duration = 0.0f; }},
        {"a negative duration", [](AnimationChunkFields& f) { f.duration = -4.0f; }},
        {"a duration that is no number", [](AnimationChunkFields& f) { f.duration = std::nanf(""); }},
        {"an endless duration", [](AnimationChunkFields& f) { f.duration = std::numeric_limits<float>::infinity(); }},
        {"a link to a later keyframe", [](AnimationChunkFields& f) { f.keys[2].link = 36 * 5; }},
        {"a link to itself", [](AnimationChunkFields& f) { f.keys[4].link = 36 * 4; }},
        {"a link beyond the array", [](AnimationChunkFields& f) { f.keys[5].link = 36 * 1000; }},
        {"a negative link", [](AnimationChunkFields& f) { f.keys[5].link = -36; }},
        {"a link to another node's keyframe", [](AnimationChunkFields& f) { f.keys[4].link = 36 * 3; }},
        {"a link to an older keyframe of the node", [](AnimationChunkFields& f) { f.keys[5].link = 36 * 2; }},
        {"a second keyframe at the first one's time", [](AnimationChunkFields& f) { f.keys[5].key.time = 2.0f; }},
        {"no keyframe at time 0", [](AnimationChunkFields& f) { f.keys[0].key.time = 0.5f; }},
        // Node 0 would end at 2, so playback would hand node 1's keyframe at 4 to node 0.
        {"a node that ends before the others",
         [](AnimationChunkFields& f) {
             f = PlayOrderedAnimation({Slide({0, 1, 2}), Slide({0, 3, 4})}, 4.0f);
         }},
    };
    for (const Broken& broken : cases) {
        SCOPED_TRACE(broken.what);
        // Each case starts from a fresh, valid description, so the refusal comes from what this
        // case spoiled and not from an earlier one.
        AnimationChunkFields fields = TwoNodes();
        broken.spoil(fields);
        EXPECT_EQ(ReadAnimation(AnimationChunk(fields)), nullptr);
    }
    const std::string whole = AnimationChunk(TwoNodes());
    // Cuts the chunk at several places, down to a single missing byte at the end of the last
    // keyframe.
    for (const std::size_t length : {std::size_t{12}, std::size_t{20}, std::size_t{32}, whole.size() - 1}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(ReadAnimation(whole.substr(0, length)), nullptr);
    }
}

TEST_F(AnimationStreamTest, AnUnknownSchemeIsReportedAsSuch) {
    AnimationChunkFields fields = TwoNodes();
    fields.schemeId = 9;
    // Called before the read so that the error fetched below belongs to this refusal.
    PendingError();
    EXPECT_EQ(ReadAnimation(AnimationChunk(fields)), nullptr);
    EngineError error{};
    ErrorGet(error);
    EXPECT_EQ(error.pluginId, 0x11E);
    EXPECT_EQ(error.code, HierarchyErrorNoSuchScheme);
    EXPECT_EQ(AnimationCreate(9, 4, 0, 1.0f), nullptr);
}

TEST_F(AnimationStreamTest, FilesAreFoundBehindOtherChunksAndWrittenBack) {
    FixtureFolder folder;
    ScopedCurrentFolder inFolder(folder.Path());
    std::string other;
    // The length 4 matches the four bytes of "name" that follow. The search needs it to step over
    // this chunk to the animation behind it.
    datakit::PutChunkHeader(other, 0x2, 4);
    other += "name";
    const std::string animationBytes = AnimationChunk(TwoNodes());
    folder.WriteFile("walk.anm", other + animationBytes);
    Animation* animation = AnimationRead("walk.anm");
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(AnimationWrite(animation, "copy.anm"), 1);
    std::ifstream copy(folder.PathOf("copy.anm"), std::ios::binary);
    // The copy is compared with the animation chunk alone, because the chunk in front of it is not
    // part of the animation and is not written back.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), animationBytes);
    AnimationDestroy(animation);
    EXPECT_EQ(AnimationRead("missing.anm"), nullptr);
    // This file exists but holds no animation chunk, so the search reaches its end without a
    // match.
    folder.WriteFile("other.anm", other);
    EXPECT_EQ(AnimationRead("other.anm"), nullptr);
}

TEST_F(AnimationStreamTest, DeltasAreRelativeToThePoseAtTheTime) {
    // At time 0 every first keyframe is the identity: nothing changes.
    const std::string bytes = AnimationChunk(PlayOrderedAnimation({Slide({0, 1, 2}), Slide({0, 2})}, 2.0f));
    Animation* animation = ReadAnimation(bytes);
    ASSERT_NE(animation, nullptr);
    // The identity taken away leaves each keyframe as it was to the last bit, so the bytes can be
    // compared. The animation is also still fit for the second delta.
    ASSERT_EQ(AnimationMakeDelta(animation, 2, 0.0f), 1);
    EXPECT_EQ(Written(animation), bytes);

    // At time 1 node 0 stands at x = 1 and node 1 halfway, at x = 1: every keyframe moves back by 1.
    ASSERT_EQ(AnimationMakeDelta(animation, 2, 1.0f), 1);
    // In play order the x values were 0, 0, 1, 2 and 2, and each loses 1. Node 1 has no key at
    // time 1, so its pose there is interpolated between 0 and 2.
    const float expected[] = {-1, -1, 0, 1, 1};
    for (std::int32_t k = 0; k < animation->keyFrameCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(reinterpret_cast<StdKeyFrame*>(AnimationKeyFrame(animation, k))->translation.x, expected[k]);
    }
    // Refused are a missing animation, a node count of 0 and a count of 3 for an animation of two
    // nodes.
    EXPECT_EQ(AnimationMakeDelta(nullptr, 2, 0.0f), 0);
    EXPECT_EQ(AnimationMakeDelta(animation, 0, 0.0f), 0);
    EXPECT_EQ(AnimationMakeDelta(animation, 3, 0.0f), 0);
    AnimationDestroy(animation);
}

} // namespace
} // namespace enginetest
