/*
 * Checks the list of animation names gathered from the sequences on a clump's frames. The test
 * hangs sequences on a small frame tree, collects them, and looks names up in differing case to
 * compare their lengths in thirtieths of a second.
 */
#include "world/models/ClumpSequenceNames.h"

#include "engine/world/toolkits/keyframe/Sequence.h"
#include "tests/world/models/ModelFixture.h"
#include "tools/modelkit/TaggedModels.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

class ClumpSequenceNamesTest : public ModelTest {};

// A sequence of `times.size()` interpolators of those times.
engine::Sequence* Timed(const char* name, std::int32_t type, const std::vector<float>& times) {
    const auto count = static_cast<std::int32_t>(times.size());
    // Each interpolator joins key frame i to i + 1, so count of them need count + 1 key frames.
    // The times add up to the sequence's length.
    engine::Sequence* sequence = engine::SequenceCreate(name, type, count + 1, count);
    for (std::int32_t i = 0; i < count; ++i) {
        engine::SequenceSetInterpolator(sequence, i, i, i + 1, times[static_cast<std::size_t>(i)]);
    }
    return sequence;
}

TEST_F(ClumpSequenceNamesTest, EachNameOnceWithItsLengthInThirtiethsAndFoundIgnoringCase) {
    engine::Clump* clump = modelkit::MakeTaggedModel({{{-1, 0, 0}, {}}, {{1, 0, 0}, {}}}, 0.5f);
    ASSERT_NE(clump, nullptr);
    engine::EngineFrame* root = engine::ClumpGetFrame(clump);
    const struct {
        engine::EngineFrame* frame;
        engine::Sequence* sequence;
    } placed[] = {
        {root, Timed("Walk", engine::SequenceTypeRotate, {0.5f})},
        {root->firstChild, Timed("WALK", engine::SequenceTypeTranslate, {2.0f})},
        {root->firstChild->nextSibling, Timed("run", engine::SequenceTypeTranslate, {1.0f, 0.69f})},
        // A file's time past what an int of thirtieths holds.
        {root->firstChild->nextSibling, Timed("wait", engine::SequenceTypeTranslate, {1e30f})},
    };
    for (const auto& p : placed) {
        ASSERT_NE(engine::FrameAddSequence(p.frame, p.sequence), nullptr);
        // The frame keeps the sequence after the add, so the test gives up the reference it got
        // from creating it.
        engine::SequenceRelease(p.sequence);
    }

    ClumpSequenceNames names;
    names.Collect(clump);
    ASSERT_EQ(names.Entries().size(), 3u);
    ASSERT_NE(names.Find("walk"), nullptr);
    // 0.5 s x 30 = 15. The child's WALK lasts 2 s and would give 60, so it must not replace the
    // first entry.
    EXPECT_EQ(names.Find("walk")->frames, 15) << "the first sequence of the name, found on the root";
    ASSERT_NE(names.Find("RUN"), nullptr);
    EXPECT_EQ(names.Find("RUN")->frames, 51) << "1.69 s is 50.7 thirtieths, rounded";
    ASSERT_NE(names.Find("wait"), nullptr);
    // 1e30 s cannot be held in thirtieths, so the length stops at the largest 32-bit int.
    EXPECT_EQ(names.Find("wait")->frames, 2147483647);
    EXPECT_EQ(names.Find("crawl"), nullptr);
    EXPECT_EQ(names.AddAnimations(clump), 3);
    engine::ClumpDestroy(clump);
}

} // namespace
} // namespace worldtest
