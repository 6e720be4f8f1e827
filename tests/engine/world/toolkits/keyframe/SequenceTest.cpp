/*
 * Checks keyframe sequences on their own and on the frames that carry them: creation, bounds of
 * keys and interpolators, lookup by name and type, animation tags, and how all of this is cloned,
 * written and read. Sequences are counted by reference, so a test may release its own reference
 * while a frame still holds one. The stream tests write a whole clump and then look into the child
 * frame's sub-chunk, where they compare lengths and words or overwrite one to see the read fail.
 */
#include "engine/world/toolkits/keyframe/Sequence.h"

#include "engine/core/base/EngineError.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/toolkits/support/KeyframeTest.h"

#include <string>
#include <vector>

namespace enginetest {
namespace {

using engine::EngineFrame;
using engine::Sequence;

class SequenceTest : public KeyframeTest {
protected:
    // The sequences of the frame as FrameForAllSequences gives them.
    static std::vector<Sequence*> Visited(EngineFrame* frame) {
        std::vector<Sequence*> visited;
        engine::FrameForAllSequences(
            frame,
            [](Sequence* sequence, void* data) {
                static_cast<std::vector<Sequence*>*>(data)->push_back(sequence);
                // A nonzero return asks for the next sequence; returning 0 ends the walk.
                return 1;
            },
            &visited);
        return visited;
    }
};

TEST_F(SequenceTest, CreationRefusesWhatCannotBePlayed) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::int32_t keys;
        std::int32_t interpolators;
        bool made;
    };
    // A sequence of no keys and no interpolators is allowed. A missing name, an unknown type such
    // as 0 or 3 and a negative count are not.
    for (const Case& c :
         {Case{"walk", engine::SequenceTypeTranslate, 2, 1, true}, Case{"walk", engine::SequenceTypeRotate, 0, 0, true},
          Case{nullptr, engine::SequenceTypeTranslate, 2, 1, false}, Case{"walk", 3, 2, 1, false},
          Case{"walk", 0, 2, 1, false}, Case{"walk", engine::SequenceTypeRotate, -1, 1, false},
          Case{"walk", engine::SequenceTypeRotate, 1, -1, false}}) {
        Sequence* sequence = engine::SequenceCreate(c.name, c.type, c.keys, c.interpolators);
        EXPECT_EQ(sequence != nullptr, c.made) << c.type << " " << c.keys << " " << c.interpolators;
        if (sequence != nullptr) {
            EXPECT_STREQ(engine::SequenceGetName(sequence), c.name);
            EXPECT_EQ(engine::SequenceGetType(sequence), c.type);
            EXPECT_EQ(engine::SequenceGetNumKeys(sequence), c.keys);
            EXPECT_EQ(engine::SequenceGetNumInterpolators(sequence), c.interpolators);
            // A new sequence starts with one reference, the creator's, which is given up here.
            EXPECT_EQ(engine::SequenceRelease(sequence), 1);
        }
    }
}

TEST_F(SequenceTest, KeysAndInterpolatorsAreSetOnlyWhereTheyExist) {
    Sequence* moves = engine::SequenceCreate("move", engine::SequenceTypeTranslate, 2, 1);
    Sequence* turns = engine::SequenceCreate("turn", engine::SequenceTypeRotate, 2, 1);
    const engine::Vector3 point{1.0f, 2.0f, 3.0f};
    const engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    // Tries one index below the two keys, both valid ones and one above.
    for (std::int32_t index : {-1, 0, 1, 2}) {
        const bool inside = index == 0 || index == 1;
        EXPECT_EQ(engine::SequenceSetTranslateKey(moves, index, &point) != nullptr, inside) << index;
        EXPECT_EQ(engine::SequenceSetRotateKey(turns, index, &rotation) != nullptr, inside) << index;
        // A key of the other type is never handed out.
        EXPECT_EQ(engine::SequenceGetTranslateKey(turns, index), nullptr);
        EXPECT_EQ(engine::SequenceGetRotateKey(moves, index), nullptr);
    }
    // The refused indices must have left the stored keys alone.
    EXPECT_EQ(engine::SequenceGetTranslateKey(moves, 1)->z, 3.0f);
    EXPECT_EQ(engine::SequenceGetRotateKey(turns, 0)->w, 1.0f);

    struct Case {
        std::int32_t index;
        std::int32_t start;
        std::int32_t end;
        bool set;
    };
    // With two keys the start and end must each be 0 or 1, and with one interpolator only index 0
    // exists. Start and end may come in either order, as the last case shows.
    for (const Case& c : {Case{0, 0, 1, true}, Case{1, 0, 1, false}, Case{-1, 0, 1, false}, Case{0, 0, 2, false},
                          Case{0, -1, 1, false}, Case{0, 1, 0, true}}) {
        EXPECT_EQ(engine::SequenceSetInterpolator(moves, c.index, c.start, c.end, 0.5f) != nullptr, c.set)
            << c.index << " " << c.start << " " << c.end;
    }
    // The last case that was accepted set 1 and 0; the refused ones before it must not show here.
    EXPECT_EQ(moves->interpolators[0].startKey, 1);
    EXPECT_EQ(moves->interpolators[0].endKey, 0);
    engine::SequenceRelease(moves);
    engine::SequenceRelease(turns);
}

TEST_F(SequenceTest, AFrameKeepsTheFirstSequenceOfANameAndType) {
    EngineFrame* frame = engine::FrameCreate();
    // -1 means that the frame never had a sequence of this type. After the removal below the count
    // is 0 instead.
    EXPECT_EQ(engine::FrameGetNumTranslateSequences(frame), -1);
    EXPECT_EQ(engine::FrameGetNumRotateSequences(frame), -1);
    Sequence* first = MakeTranslations("walk", {{0, 0, 0}, {1, 0, 0}});
    Sequence* second = MakeTranslations("walk", {{0, 0, 0}, {2, 0, 0}});
    Sequence* turn = MakeRotations("walk", {{0, 0, 0, 1}, {0, 1, 0, 0}});
    EXPECT_EQ(engine::FrameAddSequence(frame, first), frame);
    // The frame is returned although it did not take the sequence, whose name and type it already
    // has. Only the reference count, still 1 below, shows that it was passed over.
    EXPECT_EQ(engine::FrameAddSequence(frame, second), frame);
    EXPECT_EQ(engine::FrameAddSequence(frame, turn), frame);
    EXPECT_EQ(engine::FrameGetNumTranslateSequences(frame), 1);
    EXPECT_EQ(engine::FrameGetNumRotateSequences(frame), 1);
    EXPECT_EQ(engine::FrameFindTranslateSequence(frame, "walk"), first);
    // One name can stand for both a rotation and a translation, since each type is searched on its
    // own.
    EXPECT_EQ(engine::FrameFindRotateSequence(frame, "walk"), turn);
    EXPECT_EQ(engine::FrameFindRotateSequence(frame, "run"), nullptr);
    // One reference is the test's and one the frame's.
    EXPECT_EQ(first->refCount, 2);
    EXPECT_EQ(second->refCount, 1);
    // Rotations come first.
    EXPECT_EQ(Visited(frame), (std::vector<Sequence*>{turn, first}));

    // Only the very sequence the frame holds is removed, and it is never freed there.
    EXPECT_EQ(engine::FrameRemoveSequence(frame, second), nullptr);
    EXPECT_EQ(engine::FrameGetNumTranslateSequences(frame), 1);
    EXPECT_EQ(engine::FrameRemoveSequence(frame, first), frame);
    EXPECT_EQ(engine::FrameGetNumTranslateSequences(frame), 0);
    EXPECT_EQ(first->refCount, 1);
    EXPECT_EQ(engine::FrameRemoveSequence(frame, first), nullptr);
    // These give up the test's own references. The frame still holds the turn, so it can be
    // visited afterwards and goes only with the frame.
    engine::SequenceRelease(first);
    engine::SequenceRelease(second);
    engine::SequenceRelease(turn);
    EXPECT_EQ(Visited(frame), (std::vector<Sequence*>{turn}));
    engine::FrameDestroy(frame);
}

TEST_F(SequenceTest, TheWalkStopsWhenTheCallbackSaysSo) {
    EngineFrame* frame = engine::FrameCreate();
    Give(frame, MakeRotations("a", {{0, 0, 0, 1}}));
    Give(frame, MakeRotations("b", {{0, 0, 0, 1}}));
    std::int32_t calls = 0;
    engine::FrameForAllSequences(
        frame,
        [](Sequence*, void* data) {
            ++*static_cast<std::int32_t*>(data);
            // Returning 0 stops after the first of the two sequences, hence a single call.
            return 0;
        },
        &calls);
    EXPECT_EQ(calls, 1);
    engine::FrameDestroy(frame);
}

TEST_F(SequenceTest, TagsFindTheFirstFrameBelowDepthFirst) {
    EngineFrame* root = engine::FrameCreate();
    EngineFrame* arm = engine::FrameCreate();
    EngineFrame* hand = engine::FrameCreate();
    EngineFrame* leg = engine::FrameCreate();
    engine::FrameAddChild(root, arm);
    engine::FrameAddChild(arm, hand);
    engine::FrameAddChild(root, leg); // newest first: the leg is walked before the arm
    // A frame without a tag reports -1.
    EXPECT_EQ(engine::FrameGetAnimationTag(root), -1);
    engine::FrameSetAnimationTag(root, 7);
    engine::FrameSetAnimationTag(hand, 7);
    engine::FrameSetAnimationTag(leg, 3);
    EXPECT_EQ(engine::FrameGetAnimationTag(hand), 7);
    EXPECT_EQ(engine::FrameFindByAnimationTag(root, 7), hand); // the frame itself is not searched
    EXPECT_EQ(engine::FrameFindByAnimationTag(root, 3), leg);
    EXPECT_EQ(engine::FrameFindByAnimationTag(root, 4), nullptr);
    engine::FrameSetAnimationTag(arm, 7);
    // A frame comes before its own children, so once the arm has the tag it is found ahead of the
    // hand.
    EXPECT_EQ(engine::FrameFindByAnimationTag(root, 7), arm);
    engine::FrameDestroyHierarchy(root);
}

TEST_F(SequenceTest, ACopiedFrameSharesTheSequencesAndTheTag) {
    EngineFrame* root = engine::FrameCreate();
    Sequence* walk = MakeTranslations("walk", {{0, 0, 0}, {1, 0, 0}});
    Give(root, walk);
    engine::FrameSetAnimationTag(root, 12);
    EngineFrame* copy = engine::FrameCloneHierarchy(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(engine::FrameFindTranslateSequence(copy, "walk"), walk);
    // Cloning adds a reference instead of copying the keys: one for the original frame, one for
    // the copy.
    EXPECT_EQ(walk->refCount, 2);
    EXPECT_EQ(engine::FrameGetAnimationTag(copy), 12);
    engine::FrameDestroyHierarchy(root);
    // Destroying the original gives up only its own reference, so the copy can still find the
    // sequence.
    EXPECT_EQ(walk->refCount, 1);
    EXPECT_EQ(engine::FrameFindTranslateSequence(copy, "walk"), walk);
    engine::FrameDestroyHierarchy(copy);
}

TEST_F(SequenceTest, AFrameWithoutSequencesWritesItsTagInEightBytes) {
    auto [clump, child] = MakeTwoFrameClump();
    engine::FrameSetAnimationTag(child, 5);
    const std::string bytes = Written(clump);
    // Index 1 picks the second frame's sub-chunk, the child's; the root's comes before it.
    const std::size_t body = ChunkBody(bytes, engine::kKeyframeAnimationPluginId, 1);
    // The word 8 bytes before a body is its length. The body is the tag and one zero word, with no
    // counts or sequences after it.
    EXPECT_EQ(WordAt(bytes, body - 8), 8u);
    EXPECT_EQ(WordAt(bytes, body), 5u);
    EXPECT_EQ(WordAt(bytes, body + 4), 0u);
    engine::Clump* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    EngineFrame* readChild = engine::ClumpGetFrame(read)->firstChild;
    EXPECT_EQ(engine::FrameGetAnimationTag(readChild), 5);
    // Reading a frame with a tag alone must not leave it with an empty list, which would count 0.
    EXPECT_EQ(engine::FrameGetNumTranslateSequences(readChild), -1);
    // The root was never tagged, and that too survives the stream.
    EXPECT_EQ(engine::FrameGetAnimationTag(engine::ClumpGetFrame(read)), -1);
    engine::ClumpDestroy(read);
    engine::ClumpDestroy(clump);
}

TEST_F(SequenceTest, SequencesAreWrittenAndReadBackOnTheirFrames) {
    auto [clump, child] = MakeTwoFrameClump();
    Give(child, MakeTranslations("walk", {{0, 0, 0}, {1, 2, 3}}, 0.5f));
    Give(child, MakeRotations("walk", {{0, 0, 0, 1}, {0, 1, 0, 0}, {1, 0, 0, 0}}));
    engine::FrameSetAnimationTag(child, 2);
    const std::string bytes = Written(clump);
    const std::size_t body = ChunkBody(bytes, engine::kKeyframeAnimationPluginId, 1);
    // Tag, flag, priority, counts; a 4-character translation of 2 keys and 1 interpolator takes 57 bytes, a
    // rotation of 3 keys and 2 interpolators 17 + 4 + 48 + 24.
    EXPECT_EQ(WordAt(bytes, body - 8), 20u + 57u + 93u);
    // The counts of translations and rotations lie at 12 and 16. The first sequence follows at 20
    // with its name length, 5 because the ending zero is counted.
    EXPECT_EQ(WordAt(bytes, body + 12), 1u);
    EXPECT_EQ(WordAt(bytes, body + 16), 1u);
    EXPECT_EQ(WordAt(bytes, body + 20), 5u);
    // The length is given explicitly; without it the string would stop at the zero and hold four
    // characters.
    EXPECT_EQ(bytes.substr(body + 24, 5), std::string("walk\0", 5));

    engine::Clump* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    EngineFrame* readChild = engine::ClumpGetFrame(read)->firstChild;
    EXPECT_EQ(engine::FrameGetAnimationTag(readChild), 2);
    Sequence* walk = engine::FrameFindTranslateSequence(readChild, "walk");
    ASSERT_NE(walk, nullptr);
    // Only the frame holds a sequence that was read; the reader keeps no reference.
    EXPECT_EQ(walk->refCount, 1);
    EXPECT_EQ(engine::SequenceGetTranslateKey(walk, 1)->y, 2.0f);
    EXPECT_EQ(walk->interpolators[0].duration, 0.5f);
    Sequence* turn = engine::FrameFindRotateSequence(readChild, "walk");
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(engine::SequenceGetNumInterpolators(turn), 2);
    // Three keys are joined by two interpolators, so the last one ends at key 2.
    EXPECT_EQ(turn->interpolators[1].endKey, 2);
    const std::string again = Written(read);
    const std::size_t readBody = ChunkBody(again, engine::kKeyframeAnimationPluginId, 1);
    // Starting 12 bytes earlier takes in the chunk header too. The place is looked up separately
    // in each string, and 182 bytes in all must match.
    EXPECT_EQ(again.substr(readBody - 12, 20 + 57 + 93 + 12), bytes.substr(body - 12, 20 + 57 + 93 + 12));
    engine::ClumpDestroy(read);
    engine::ClumpDestroy(clump);
}

// Each case breaks one field of a child frame carrying a translation sequence "walk" of 2 keys and 1 interpolator.
TEST_F(SequenceTest, BrokenSequencesFailTheModel) {
    auto [clump, child] = MakeTwoFrameClump();
    Give(child, MakeTranslations("walk", {{0, 0, 0}, {1, 2, 3}}));
    const std::string bytes = Written(clump);
    const std::size_t body = ChunkBody(bytes, engine::kKeyframeAnimationPluginId, 1);
    // The tag, flag, priority and two counts take 20 bytes. From there the type lies 4 + 5 further
    // on, after the name length and "walk" with its ending zero, and the interpolator follows the
    // 12 bytes of type and counts and the 24 of keys.
    const std::size_t sequence = body + 20;
    const std::size_t counts = sequence + 4 + 5;
    const std::size_t interpolator = counts + 12 + 24;
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    // With two keys, 2 is the first start key out of range. The sub-chunk holds one translation,
    // so a count of 2 sends the reader past its end. The negative values are written as the
    // unsigned words with the same bits.
    for (const Case& c :
         {Case{"negative name length", sequence, 0xFFFFFFFFu}, Case{"name length of 64", sequence, 64},
          Case{"unknown type", counts, 3}, Case{"more keys than the sub-chunk holds", counts + 4, 0x10000000u},
          Case{"negative key count", counts + 4, 0xFFFFFFFEu},
          Case{"more interpolators than the sub-chunk holds", counts + 8, 0x7FFFFFFFu},
          Case{"a start key beyond the keys", interpolator, 2},
          Case{"a negative end key", interpolator + 4, 0xFFFFFFFFu},
          Case{"more translations than there are", body + 12, 2},
          Case{"a negative rotation count", body + 16, 0x80000000u}}) {
        std::string broken = bytes;
        SetWordAt(broken, c.offset, c.value);
        // One bad sequence on one frame makes the whole clump unreadable; it is not read without
        // that sequence.
        engine::Clump* read = Read(broken);
        EXPECT_EQ(read, nullptr) << c.what;
        if (read != nullptr) {
            engine::ClumpDestroy(read);
        }
        engine::EngineError error{};
        engine::ErrorGet(error);
    }
    engine::ClumpDestroy(clump);
}

TEST_F(SequenceTest, ANameOfSixtyThreeCharactersIsNotRead) {
    auto [clump, child] = MakeTwoFrameClump();
    // With its ending zero a name of 62 characters has a length of 63, the longest that is read.
    // One more gives 64, the value also refused among the broken cases above.
    const std::string longest(62, 'n');
    const std::string tooLong(63, 'n');
    Give(child, MakeTranslations(longest.c_str(), {{0, 0, 0}}));
    engine::Clump* read = Read(Written(clump));
    ASSERT_NE(read, nullptr);
    EXPECT_NE(engine::FrameFindTranslateSequence(engine::ClumpGetFrame(read)->firstChild, longest.c_str()), nullptr);
    engine::ClumpDestroy(read);

    // The child now carries both names. The long one alone is enough to make the read fail, though
    // the other was read before.
    Give(child, MakeTranslations(tooLong.c_str(), {{0, 0, 0}}));
    EXPECT_EQ(Read(Written(clump)), nullptr);
    engine::EngineError error{};
    engine::ErrorGet(error);
    engine::ClumpDestroy(clump);
}

} // namespace
} // namespace enginetest
