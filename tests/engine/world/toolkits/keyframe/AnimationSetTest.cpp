/*
 * Exercises sets of named keyframe animations: gathering them from clumps, applying them to other
 * clumps by frame tag, copying them between sets and passing them through a stream. An entry keeps
 * its sequences and their tags in two parallel arrays, and the sequences are shared by reference
 * count with the frames that carry them, which is why the tests follow those counts closely. The
 * fixture gives each test an empty set and destroys the clumps made through its helpers.
 */
#include "engine/world/toolkits/keyframe/AnimationSet.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/toolkits/keyframe/ClumpAnimationList.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/toolkits/support/KeyframeTest.h"

#include <string>
#include <vector>

namespace enginetest {
namespace {

using engine::Clump;
using engine::EngineFrame;
using engine::KeyframeAnimationSet;
using engine::KeyframeAnimationSetEntry;
using engine::Sequence;

class AnimationSetTest : public KeyframeTest {
protected:
    void SetUp() override {
        KeyframeTest::SetUp();
        set_ = engine::KeyframeAnimationSetCreate();
        ASSERT_NE(set_, nullptr);
    }

    void TearDown() override {
        // The set can go before the clumps because frames hold references of their own to the
        // sequences they share with it.
        engine::KeyframeAnimationSetDestroy(set_);
        for (Clump* clump : clumps_) {
            engine::ClumpDestroy(clump);
        }
        KeyframeTest::TearDown();
    }

    // A clump whose root (tag 1) turns and walks under "walk" and whose child (tag 2) turns under it.
    Clump* MakeWalker() {
        auto [clump, child] = MakeTwoFrameClump();
        // The clump is recorded before anything else is done with it, so TearDown frees it even
        // when the test stops early.
        clumps_.push_back(clump);
        EngineFrame* root = engine::ClumpGetFrame(clump);
        Give(root, MakeTranslations("walk", {{0, 0, 0}, {1, 0, 0}}));
        Give(root, MakeRotations("walk", {{0, 0, 0, 1}, {0, 1, 0, 0}}));
        Give(child, MakeRotations("walk", {{0, 0, 0, 1}, {1, 0, 0, 0}}));
        engine::FrameSetAnimationTag(root, 1);
        engine::FrameSetAnimationTag(child, 2);
        return clump;
    }

    // A clump of the same shape without sequences, its frames tagged as given.
    Clump* MakeBareClump(std::int32_t rootTag, std::int32_t childTag) {
        // A tag of -1 is what a frame has before any is set, so passing it makes an untagged
        // frame.
        auto [clump, child] = MakeTwoFrameClump();
        clumps_.push_back(clump);
        engine::FrameSetAnimationTag(engine::ClumpGetFrame(clump), rootTag);
        engine::FrameSetAnimationTag(child, childTag);
        return clump;
    }

    // Follows the list from its head, so the newest entry comes first.
    static std::vector<std::string> Names(const KeyframeAnimationSet* set) {
        std::vector<std::string> names;
        for (const KeyframeAnimationSetEntry* entry = set->entries; entry != nullptr; entry = entry->next) {
            names.emplace_back(entry->name);
        }
        return names;
    }

    // Yields 0 unless the error belongs to the keyframe plugin, so a code from elsewhere cannot be
    // mistaken for one of its own.
    static std::int32_t PendingCode() {
        engine::EngineError error{};
        engine::ErrorGet(error);
        return error.pluginId == static_cast<std::int32_t>(engine::kKeyframeAnimationPluginId) ? error.code : 0;
    }

    static std::string WrittenSet(const KeyframeAnimationSet* set) {
        // ASSERT_NE needs a function returning void, which the lambda is. When it fails it leaves
        // only the lambda, and the test goes on with the bytes written so far.
        return WrittenBytes(
            [set](engine::Stream* stream) { ASSERT_NE(engine::KeyframeAnimationStreamWrite(set, stream), nullptr); });
    }

    // The length found in the chunk header is handed to the reader as the bound for everything
    // inside. The result is null when no set chunk is found or the reader refuses it; otherwise
    // the caller destroys the set.
    static KeyframeAnimationSet* ReadSet(const std::string& bytes) {
        engine::Stream* stream = ReadingStream(bytes);
        std::uint32_t length = 0;
        KeyframeAnimationSet* set = nullptr;
        if (engine::StreamFindChunk(stream, engine::ChunkTypeKeyframeAnimationSet, &length, nullptr) != 0) {
            set = engine::KeyframeAnimationStreamRead(stream, length);
        }
        engine::StreamClose(stream, nullptr);
        return set;
    }

    KeyframeAnimationSet* set_ = nullptr;
    std::vector<Clump*> clumps_;
};

TEST_F(AnimationSetTest, AnEntryTakesEachFramesRotationThenItsTranslation) {
    Clump* walker = MakeWalker();
    EngineFrame* root = engine::ClumpGetFrame(walker);
    ASSERT_EQ(engine::KeyframeAnimationSetAddClumpAnimation(set_, walker, "walk"), set_);
    const KeyframeAnimationSetEntry* entry = set_->entries;
    // The root gives a rotation and a translation, the child a rotation. The tags run parallel to
    // the sequences, hence 1, 1, 2.
    ASSERT_EQ(entry->numSequences, 3);
    EXPECT_STREQ(entry->name, "walk");
    EXPECT_EQ(entry->sequences[0], engine::FrameFindRotateSequence(root, "walk"));
    EXPECT_EQ(entry->sequences[1], engine::FrameFindTranslateSequence(root, "walk"));
    EXPECT_EQ(entry->sequences[2], engine::FrameFindRotateSequence(root->firstChild, "walk"));
    EXPECT_EQ(std::vector<std::int32_t>(entry->tags, entry->tags + 3), (std::vector<std::int32_t>{1, 1, 2}));
    // One reference is the frame's, the other the set's.
    EXPECT_EQ(entry->sequences[0]->refCount, 2);
    EXPECT_EQ(set_->numEntries, 1);
    EXPECT_EQ(engine::KeyframeAnimationSetHasAnimation(set_, "walk"), 1);
    EXPECT_EQ(engine::KeyframeAnimationSetHasAnimation(set_, "run"), 0);

    // A repeated name and a name no frame carries both give null, each with its own error code,
    // and leave the set as it was.
    EXPECT_EQ(engine::KeyframeAnimationSetAddClumpAnimation(set_, walker, "walk"), nullptr);
    EXPECT_EQ(PendingCode(), engine::KeyframeErrorNameExists);
    EXPECT_EQ(engine::KeyframeAnimationSetAddClumpAnimation(set_, walker, "run"), nullptr);
    EXPECT_EQ(PendingCode(), engine::KeyframeErrorNameNotCarried);
    EXPECT_EQ(set_->numEntries, 1);
}

TEST_F(AnimationSetTest, AllOfAClumpsNamesAreGatheredOnce) {
    Clump* walker = MakeWalker();
    Give(engine::ClumpGetFrame(walker)->firstChild, MakeTranslations("wave", {{0, 0, 0}}));
    ASSERT_EQ(engine::KeyframeAnimationSetAddClumpAnimations(set_, walker), set_);
    // Three sequences are called "walk" but make a single entry. "wave" stands first because a new
    // entry goes to the head of the list.
    EXPECT_EQ(Names(set_), (std::vector<std::string>{"wave", "walk"}));
    // Names the set has already are passed over.
    EXPECT_EQ(engine::KeyframeAnimationSetAddClumpAnimations(set_, walker), set_);
    EXPECT_EQ(set_->numEntries, 2);
    PendingCode();
}

TEST_F(AnimationSetTest, ApplyingPutsTheSequencesOnFramesOfTheSameTags) {
    Clump* walker = MakeWalker();
    engine::KeyframeAnimationSetAddClumpAnimation(set_, walker, "walk");
    // Index 2 is the child's rotation, after the root's two sequences.
    Sequence* childTurn = set_->entries->sequences[2];

    // Only the child has a tag the entry knows. The two sequences of tag 1 find no frame here.
    Clump* bare = MakeBareClump(-1, 2);
    ASSERT_EQ(engine::KeyframeAnimationSetApplyAnimation(set_, bare, "walk"), set_);
    EngineFrame* child = engine::ClumpGetFrame(bare)->firstChild;
    EXPECT_EQ(engine::FrameFindRotateSequence(child, "walk"), childTurn);
    // The count is -1, not 0, for a frame that was never given a sequence.
    EXPECT_EQ(engine::FrameGetNumTranslateSequences(engine::ClumpGetFrame(bare)), -1);
    // Held by the walker's child, the set and now the bare clump's child.
    EXPECT_EQ(childTurn->refCount, 3);
    // Applying also adds a stopped animation to the clump. The list begins with a dummy, so the
    // first real one is its next.
    EXPECT_STREQ(engine::ClumpAnimationsOf(bare)->stopped->next->name, "walk");
    // The very sequence is never given twice.
    engine::KeyframeAnimationSetApplyAnimations(set_, bare);
    EXPECT_EQ(engine::FrameGetNumRotateSequences(child), 1);
    EXPECT_EQ(childTurn->refCount, 3);

    // Frames without tags take nothing, so the clump animation has nothing to play.
    Clump* untagged = MakeBareClump(-1, -1);
    // Finding no matching frame is not a failure: the set is still returned. Only a name missing
    // from the set gives null, as "run" does below.
    ASSERT_EQ(engine::KeyframeAnimationSetApplyAnimation(set_, untagged, "walk"), set_);
    EXPECT_EQ(engine::ClumpAnimationsOf(untagged)->count, 0);

    EXPECT_EQ(engine::KeyframeAnimationSetApplyAnimation(set_, untagged, "run"), nullptr);
    EXPECT_EQ(PendingCode(), engine::KeyframeErrorNoSuchAnimation);
}

TEST_F(AnimationSetTest, CopyingPassesOverNamesTheDestinationHas) {
    Clump* walker = MakeWalker();
    engine::KeyframeAnimationSetAddClumpAnimation(set_, walker, "walk");
    KeyframeAnimationSet* other = engine::KeyframeAnimationSetCreate();
    // Copying a name the source lacks returns the destination unchanged, unlike applying one.
    EXPECT_EQ(engine::KeyframeAnimationSetCopyAnimation(other, set_, "run"), other);
    EXPECT_EQ(other->numEntries, 0);
    EXPECT_EQ(engine::KeyframeAnimationSetCopyAnimation(other, set_, "walk"), other);
    ASSERT_EQ(other->numEntries, 1);
    EXPECT_EQ(other->entries->sequences[1], set_->entries->sequences[1]);
    // The root frame, the first set and the copy each hold the translation; destroying the copy
    // later brings this back to 2.
    EXPECT_EQ(set_->entries->sequences[1]->refCount, 3);

    // The destination is returned even though the name is taken, so only the error code tells that
    // nothing was copied.
    EXPECT_EQ(engine::KeyframeAnimationSetCopyAnimation(other, set_, "walk"), other);
    EXPECT_EQ(PendingCode(), engine::KeyframeErrorNameExists);
    EXPECT_EQ(engine::KeyframeAnimationSetCopyAnimations(other, set_), other);
    EXPECT_EQ(PendingCode(), engine::KeyframeErrorNameExists);
    EXPECT_EQ(other->numEntries, 1);
    engine::KeyframeAnimationSetDestroy(other);
    EXPECT_EQ(set_->entries->sequences[1]->refCount, 2);
}

TEST_F(AnimationSetTest, AnEmptySetIsSixteenBytes) {
    const std::string bytes = WrittenSet(set_);
    // A chunk header of 12 bytes and the entry count of 4. The length word counts only what
    // follows the header, hence 4.
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(WordAt(bytes, 0), engine::ChunkTypeKeyframeAnimationSet);
    EXPECT_EQ(WordAt(bytes, 4), 4u);
    EXPECT_EQ(WordAt(bytes, 12), 0u);
    KeyframeAnimationSet* read = ReadSet(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->numEntries, 0);
    engine::KeyframeAnimationSetDestroy(read);
}

TEST_F(AnimationSetTest, EntriesComeBackInTheOppositeOrder) {
    Clump* walker = MakeWalker();
    Give(engine::ClumpGetFrame(walker)->firstChild, MakeTranslations("wave", {{0, 0, 0}, {0, 1, 0}}, 0.25f));
    engine::KeyframeAnimationSetAddClumpAnimation(set_, walker, "walk");
    engine::KeyframeAnimationSetAddClumpAnimation(set_, walker, "wave");
    const std::string bytes = WrittenSet(set_);
    // The name chunks, counts, tags and sequences: "wave" holds one sequence, "walk" three.
    EXPECT_EQ(WordAt(bytes, 4), static_cast<std::uint32_t>(engine::KeyframeAnimationSetStreamGetSize(set_)));
    // Each entry is a name chunk of 12 + 8, a sequence count of 4, 4 for each tag, then the
    // sequences. With a four-letter name and two keys a translation takes 57 bytes and a rotation
    // 65, since its keys are 16 bytes and not 12. The whole comes to 16 + 85 + 223 = 324.
    EXPECT_EQ(bytes.size(), 12u + 4u + (12 + 8 + 4 + 4 + 57) + (12 + 8 + 4 + 12 + 65 + 57 + 65));

    KeyframeAnimationSet* read = ReadSet(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->numEntries, 2);
    // The file holds "wave" first, as the list does. The reader puts each entry at the head, so
    // "walk", read last, ends up first.
    EXPECT_EQ(Names(read), (std::vector<std::string>{"walk", "wave"}));
    const KeyframeAnimationSetEntry* walk = read->entries;
    EXPECT_EQ(std::vector<std::int32_t>(walk->tags, walk->tags + 3), (std::vector<std::int32_t>{1, 1, 2}));
    EXPECT_EQ(engine::SequenceGetType(walk->sequences[1]), engine::SequenceTypeTranslate);
    // No frame is involved in reading a set, so the set is the only holder.
    EXPECT_EQ(walk->sequences[1]->refCount, 1);
    EXPECT_EQ(read->entries->next->sequences[0]->interpolators[0].duration, 0.25f);
    engine::KeyframeAnimationSetDestroy(read);
}

// Each case breaks one field of a set holding "wave", one translation of 2 keys and 1 interpolator.
TEST_F(AnimationSetTest, BrokenChunksAreRefusedWhole) {
    Clump* walker = MakeWalker();
    Give(engine::ClumpGetFrame(walker)->firstChild, MakeTranslations("wave", {{0, 0, 0}, {0, 1, 0}}));
    engine::KeyframeAnimationSetAddClumpAnimation(set_, walker, "wave");
    const std::string bytes = WrittenSet(set_);
    const std::size_t count = 12 + 4 + 12 + 8; // after the header, the entry count and the name chunk
    // The sequence count and the single tag, four bytes each, lie between, so the sequence starts
    // at byte 44 with its name length.
    const std::size_t sequence = count + 8;
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    // The offsets follow the written layout: the key count is at 44 + 4 + 5 + 4 = 57 and the end
    // key at 93. With two keys the valid indices are 0 and 1, so 2 is the first bad one. The last
    // case shortens the length word to 72, which leaves room for 40 of the sequence's 57 bytes.
    // 0x40000000 tags of four bytes would wrap a 32-bit size to 0.
    for (const Case& c :
         {Case{"more entries than the chunk holds", 12, 2}, Case{"a negative entry count", 12, 0xFFFFFFFFu},
          Case{"more sequences than the chunk holds", count, 0x40000000u},
          Case{"a negative sequence count", count, 0xFFFFFFF0u}, Case{"a name length of 64", sequence, 64},
          Case{"more keys than the chunk holds", sequence + 4 + 5 + 4, 0x01000000u},
          Case{"an end key beyond the keys", sequence + 4 + 5 + 12 + 24 + 4, 2},
          Case{"a chunk shorter than its sequences", 4, 4 + 20 + 4 + 4 + 40}}) {
        std::string broken = bytes;
        SetWordAt(broken, c.offset, c.value);
        KeyframeAnimationSet* read = ReadSet(broken);
        EXPECT_EQ(read, nullptr) << c.what;
        if (read != nullptr) {
            // A set that was wrongly accepted is still freed, so one failed case does not leak
            // into the rest.
            engine::KeyframeAnimationSetDestroy(read);
        }
        engine::EngineError error{};
        engine::ErrorGet(error);
    }
    const std::string untouched = bytes;
    // The unchanged bytes must still be read, which shows that the refusals above came from the
    // altered words.
    KeyframeAnimationSet* read = ReadSet(untouched);
    ASSERT_NE(read, nullptr);
    engine::KeyframeAnimationSetDestroy(read);
}

} // namespace
} // namespace enginetest
