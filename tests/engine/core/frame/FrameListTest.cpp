/*
 * Writes frame hierarchies as frame-list chunks, reads them back, and compares bytes, order,
 * parents, matrices and plugin data. A small plugin gives each frame a 4-byte tag and counts the
 * frames alive, which shows both that plugin data travels with its frame and that a refused chunk
 * leaves no frame behind. Written and Read are the two halves of a round trip; the list and the
 * hierarchy that Read delivers are released separately by the test. The broken chunks are made by
 * patching words of a good one at fixed offsets, so those offsets must follow the chunk layout.
 */
#include "engine/core/frame/FrameList.h"

#include "engine/core/frame/Frame.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Endian.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/core/support/VectorMatchers.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// A frame plugin that counts the frames alive and streams a tag when it is not 0.
constexpr std::uint32_t kTagPlugin = 0x7200;
// Set when the plugin is registered and used by CountUp and Tag to find the tag inside a frame; -1
// means that there is no plugin yet.
std::int32_t tagOffset = -1;
std::int32_t framesAlive = 0;

// Clears the tag of a new frame, so a frame counts as untagged until a test or ReadTag sets it. It
// goes through tagOffset and not the offset it is handed, so no frame may be made before
// FrameRegisterPlugin has returned.
void* CountUp(void* frame, std::int32_t, std::int32_t) {
    ++framesAlive;
    *reinterpret_cast<std::int32_t*>(static_cast<std::byte*>(frame) + tagOffset) = 0;
    return frame;
}

void* CountDown(void* frame, std::int32_t, std::int32_t) {
    --framesAlive;
    return frame;
}

// A size of 0 for an untagged frame leaves its extension chunk empty, which the 96-byte test
// relies on. On reading, such a frame keeps the 0 that CountUp gave it.
std::int32_t TagSize(const void* frame, std::int32_t offset, std::int32_t) {
    return *reinterpret_cast<const std::int32_t*>(static_cast<const std::byte*>(frame) + offset) != 0 ? 4 : 0;
}

Stream* WriteTag(Stream* stream, std::uint32_t, const void* frame, std::int32_t offset, std::int32_t) {
    return StreamWriteInt32s(stream,
                             reinterpret_cast<const std::int32_t*>(static_cast<const std::byte*>(frame) + offset), 4);
}

Stream* ReadTag(Stream* stream, std::uint32_t, void* frame, std::int32_t offset, std::int32_t) {
    return StreamReadInt32s(stream, reinterpret_cast<std::int32_t*>(static_cast<std::byte*>(frame) + offset), 4);
}

bool AttachTagPlugin() {
    tagOffset = FrameRegisterPlugin(4, kTagPlugin, CountUp, CountDown, nullptr);
    // The stream callbacks are added to a plugin that is already registered, so the order matters;
    // a failed registration skips the second step and returns false.
    return tagOffset >= 0 && FrameRegisterPluginStream(kTagPlugin, ReadTag, WriteTag, TagSize) >= 0;
}

// Returns a reference into the frame's plugin block, so tests can both set and compare the tag. It
// is valid as long as the frame lives.
std::int32_t& Tag(EngineFrame* frame) {
    return *reinterpret_cast<std::int32_t*>(reinterpret_cast<std::byte*>(frame) + tagOffset);
}

// Builds the four little-endian bytes of a chunk word, whatever the byte order of the machine:
// Word(84) is 54 00 00 00 in hex.
std::string Word(std::uint32_t value) {
    std::string bytes(4, '\0');
    PutLittle32(reinterpret_cast<unsigned char*>(bytes.data()), value);
    return bytes;
}

class FrameListTest : public EngineTest {
protected:
    void SetUp() override {
        // The counter is a global that outlives a test, so it starts again at 0 before the engine
        // runs.
        framesAlive = 0;
        ASSERT_TRUE(StartEngineOnScriptedDevice(AttachTagPlugin));
    }

    // The tag is set after FrameCreate because CountUp clears it there. FrameAddChild puts the new
    // child in front of its siblings, so the child added last is listed first.
    static EngineFrame* Child(EngineFrame* parent, std::int32_t tag) {
        EngineFrame* child = FrameCreate();
        Tag(child) = tag;
        FrameAddChild(parent, child);
        return child;
    }

    // The chunk of the hierarchy below the root, written by the engine.
    static std::string Written(EngineFrame* root) {
        FrameList list{};
        EXPECT_NE(FrameListInitialize(&list, root), nullptr);
        const std::string bytes =
            WrittenBytes([&list](Stream* stream) { EXPECT_NE(FrameListStreamWrite(&list, stream), nullptr); });
        // FrameListStreamGetSize counts what follows the chunk header, so the header is added
        // before comparing: 12 + 84 = 96 for a lone frame.
        EXPECT_EQ(bytes.size(), kChunkHeaderSize + static_cast<std::uint32_t>(FrameListStreamGetSize(&list)));
        // Releases the list but not the frames in it, which the caller goes on using.
        FrameListDeinitialize(&list);
        return bytes;
    }

    // Reads a frame-list chunk (the header passed over, as the clump reader does); null when it fails.
    static EngineFrame* Read(const std::string& bytes, FrameList& list) {
        Stream* stream = ReadingStream(bytes);
        unsigned char header[kChunkHeaderSize];
        // FrameListStreamRead expects the stream to stand just behind the chunk's header, so the
        // header is consumed here without being checked.
        StreamRead(stream, header, kChunkHeaderSize);
        const FrameList* read = FrameListStreamRead(stream, &list);
        StreamClose(stream, nullptr);
        return read != nullptr ? list.frames[0] : nullptr;
    }

    static std::string WithWord(std::string bytes, std::size_t at, std::int32_t value);
    static std::uint32_t WordAt(const std::string& bytes, std::size_t at) {
        return GetLittle32(reinterpret_cast<const unsigned char*>(bytes.data() + at));
    }

    // Where record i's parent index lies in a written chunk.
    static std::size_t ParentAt(std::int32_t record) {
        // The first record begins at 28: 12 bytes of chunk header, 12 of struct header and 4 of
        // record count. Within a record the parent index follows twelve 4-byte floats, hence 48.
        // For record 1 this gives 28 + 56 + 48 = 132.
        return 28 + kFrameRecordSize * static_cast<std::size_t>(record) + 48;
    }
};

// The text is taken by value, so the good chunk stays as it was and each case patches a copy. At
// least four bytes must follow the position, or the text would grow.
std::string FrameListTest::WithWord(std::string bytes, std::size_t at, std::int32_t value) {
    return bytes.replace(at, 4, Word(static_cast<std::uint32_t>(value)));
}

TEST_F(FrameListTest, ALoneFrameMakesANinetySixByteChunk) {
    EngineFrame* root = FrameCreate();
    const std::string stamp = Word(0x0401FFFF);
    // The struct holds 60 bytes: 4 for the count, 48 for the matrix, 4 for the parent and 4 for
    // the flags. With its 12-byte header and the 12 bytes of an empty extension chunk that makes
    // 84.
    std::string expected =
        Word(ChunkTypeFrameList) + Word(84) + stamp + Word(ChunkTypeStruct) + Word(60) + stamp + Word(1);
    for (const float value : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}) {
        expected += Word(std::bit_cast<std::uint32_t>(value));
    }
    // The parent index of a root is -1, written as 0xFFFFFFFF. The extension has length 0 because
    // the frame's tag is 0.
    expected += Word(0xFFFFFFFF) + Word(MatrixTypeMask) + Word(ChunkTypeExtension) + Word(0) + stamp;
    EXPECT_EQ(Written(root), expected);
    FrameDestroy(root);
}

TEST_F(FrameListTest, TheWalkGivesSiblingsBeforeTheirChildrenAndParentsFirst) {
    EngineFrame* root = FrameCreate();
    EngineFrame* c2 = Child(root, 0);
    EngineFrame* c1 = Child(root, 0);
    EngineFrame* d1 = Child(c1, 0);
    EngineFrame* d2 = Child(c2, 0);
    FrameList list{};
    ASSERT_NE(FrameListInitialize(&list, root), nullptr);
    // c1 was added last and so comes before c2. The children follow once the row of siblings is
    // done, beginning with those of the last sibling: d2 under c2, then d1 under c1. A parent
    // always stands before its children, which lets the reader attach each frame to one it has
    // already made.
    EXPECT_EQ(std::vector<EngineFrame*>(list.frames, list.frames + list.count),
              (std::vector<EngineFrame*>{root, c1, c2, d2, d1}));
    std::int32_t index = -1;
    EXPECT_EQ(FrameListFindFrame(&list, d2, &index), 1);
    EXPECT_EQ(index, 3);
    EngineFrame* stranger = FrameCreate();
    EXPECT_EQ(FrameListFindFrame(&list, stranger, &index), 0);
    FrameListDeinitialize(&list);
    FrameDestroy(stranger);
    FrameDestroyHierarchy(root);
}

TEST_F(FrameListTest, AListFromAFrameWithAParentIsWrittenAsAWholeHierarchy) {
    EngineFrame* scene = FrameCreate();
    EngineFrame* model = Child(scene, 1);
    Child(model, 2);
    const std::string bytes = Written(model); // also checks the chunk's length word against what was written
    // The model has the scene as its parent, but the scene is not in the list, so the index is
    // written as -1 as for a true root.
    EXPECT_EQ(WordAt(bytes, ParentAt(0)), 0xFFFFFFFFu) << "the list's first frame is its root";
    EXPECT_EQ(WordAt(bytes, ParentAt(1)), 0u);
    FrameList list{};
    EngineFrame* read = Read(bytes, list);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->parent, nullptr);
    EXPECT_EQ(Tag(list.frames[1]), 2);
    EXPECT_EQ(list.frames[1]->parent, read);
    FrameListDeinitialize(&list);
    FrameDestroyHierarchy(read);

    // A later frame whose parent is not listed fails the write before anything is written.
    EngineFrame* stray = FrameCreate();
    EngineFrame* strayChild = Child(stray, 3);
    EngineFrame* frames[] = {model, strayChild};
    // This list is put together by hand over a local array, so it must not go to
    // FrameListDeinitialize.
    const FrameList broken{frames, 2};
    bool written = true;
    const std::string partial =
        WrittenBytes([&](Stream* stream) { written = FrameListStreamWrite(&broken, stream) != nullptr; });
    EXPECT_FALSE(written);
    EXPECT_EQ(partial.size(), 0u);
    FrameDestroyHierarchy(stray);
    FrameDestroyHierarchy(scene);
}

TEST_F(FrameListTest, AHierarchyComesBackWithItsMatricesAndPluginData) {
    EngineFrame* root = FrameCreate();
    Tag(root) = 11;
    EngineFrame* arm = Child(root, 22);
    // The leg stays untagged and untransformed on purpose: it covers an empty extension between
    // filled ones and an identity matrix below the root.
    EngineFrame* leg = Child(root, 0);
    EngineFrame* foot = Child(leg, 44);
    const Vector3 offset{1.0f, 2.0f, 3.0f};
    const Vector3 axis{0.0f, 1.0f, 0.0f};
    FrameTranslate(arm, &offset, MatrixCombineReplace);
    FrameRotate(foot, &axis, 30.0f, MatrixCombineReplace);
    const std::string first = Written(root);

    FrameList list{};
    EngineFrame* read = Read(first, list);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(list.count, 4);
    EXPECT_EQ(Tag(list.frames[0]), 11);
    EXPECT_EQ(Tag(list.frames[1]), 0) << "the leg, listed first";
    EXPECT_EQ(Tag(list.frames[2]), 22);
    EXPECT_EQ(Tag(list.frames[3]), 44);
    EXPECT_EQ(list.frames[3]->parent, list.frames[1]);
    EXPECT_THAT(list.frames[2]->modelling.position, VectorEq(offset));
    EXPECT_EQ(list.frames[2]->modelling.flags, 0x3u);
    EXPECT_EQ(list.frames[3]->modelling.flags, 0x3u) << "a rotation stays orthonormal, without the identity bit";
    EXPECT_EQ(FrameGetRoot(list.frames[3]), read);
    EXPECT_THAT(FrameGetWorldMatrix(list.frames[2])->position, VectorEq(offset));

    // Reading puts each sibling in front of the ones before it, and keeps no identity bit, so written again the
    // chunk differs; two more rounds give that chunk back exactly.
    const std::string second = Written(read);
    EXPECT_NE(second, first);
    // The same four frames with the same tags are written, so only their order and flags differ
    // and the length stays the same.
    EXPECT_EQ(second.size(), first.size());
    FrameList again{};
    EngineFrame* reread = Read(second, again);
    ASSERT_NE(reread, nullptr);
    const std::string third = Written(reread);
    FrameList last{};
    EngineFrame* final = Read(third, last);
    ASSERT_NE(final, nullptr);
    // Each reading turns the two siblings round: leg and arm in the first chunk, arm and leg in
    // the second, leg and arm in the third, arm and leg again here. The flags no longer change
    // after the first reading.
    EXPECT_EQ(Written(final), second);

    for (FrameList* done : {&list, &again, &last}) {
        FrameListDeinitialize(done);
    }
    for (EngineFrame* hierarchy : {read, reread, final, root}) {
        FrameDestroyHierarchy(hierarchy);
    }
    // Each of the four hierarchies has four frames, so sixteen were counted up and must have been
    // counted down again.
    EXPECT_EQ(framesAlive, 0);
}

// With one child per frame there are no siblings to change places, and each frame gets a
// transform, so none has an identity bit to lose. The first copy can therefore already match.
TEST_F(FrameListTest, AChainComesBackByteForByteAtOnce) {
    EngineFrame* root = FrameCreate();
    const Vector3 axis{1.0f, 1.0f, 0.0f};
    const Vector3 offset{0.5f, -2.0f, 8.0f};
    FrameRotate(root, &axis, 45.0f, MatrixCombineReplace);
    EngineFrame* link = Child(root, 1);
    FrameTranslate(link, &offset, MatrixCombineReplace);
    // The last frame is created with tag 2 and changed to 3 at once; it is reached through
    // link->firstChild below.
    Tag(Child(link, 2)) = 3;
    FrameScale(link->firstChild, &offset, MatrixCombineReplace);
    const std::string bytes = Written(root);
    FrameList list{};
    EngineFrame* read = Read(bytes, list);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Written(read), bytes);
    FrameListDeinitialize(&list);
    FrameDestroyHierarchy(read);
    FrameDestroyHierarchy(root);
}

TEST_F(FrameListTest, ReadMatricesAreClassifiedFromTheirValues) {
    EngineFrame* root = FrameCreate();
    EngineFrame* scaled = Child(root, 0);
    const Vector3 scale{0.95f, 1.0f, 1.0f};
    FrameScale(scaled, &scale, MatrixCombineReplace);
    // Makes the chunk claim an identity for a matrix scaled by 0.95. The reader has to work the
    // flags out from the values, which gives 0 for record 2.
    scaled->modelling.flags = MatrixTypeMask; // written flags are not trusted
    Child(root, 0);
    FrameList list{};
    EngineFrame* read = Read(Written(root), list);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(list.frames[0]->modelling.flags, 0x3u);
    EXPECT_EQ(list.frames[1]->parent, list.frames[0]) << "the second record names parent 0";
    EXPECT_EQ(list.frames[0]->firstChild, list.frames[2]);
    EXPECT_EQ(list.frames[2]->modelling.flags, 0u) << "a determinant of 0.95 is no rotation";
    FrameListDeinitialize(&list);
    FrameDestroyHierarchy(read);
    FrameDestroyHierarchy(root);
}

TEST_F(FrameListTest, ABrokenChunkIsRefusedAndLeavesNoFrameBehind) {
    EngineFrame* root = FrameCreate();
    EngineFrame* child = Child(root, 5);
    Child(child, 6);
    Child(root, 7);
    const std::string good = Written(root);
    FrameDestroyHierarchy(root);
    // The good chunk no longer needs its frames; starting from 0 lets each case below check that
    // its own frames are gone.
    ASSERT_EQ(framesAlive, 0);

    struct Case {
        const char* what;
        std::string bytes;
    };
    // The count follows two 12-byte headers. The good chunk lists four records in the order of
    // tags 0, 7, 5, 6, so records 1 and 2 name parent 0 and record 3 names parent 2.
    const std::size_t countAt = 24;
    const std::vector<Case> cases = {
        {"negative count", WithWord(good, countAt, -1)},
        {"more records than the struct chunk holds", WithWord(good, countAt, 5)},
        {"a huge count", WithWord(good, countAt, 0x7FFFFFFF)},
        {"a huge count in a struct chunk that claims room for it",
         WithWord(WithWord(good, 16, 0x7FFFFFF0), countAt, 0x7FFFFFF0 / 56)},
        {"a parent naming the record itself", WithWord(good, ParentAt(2), 2)},
        {"a parent naming a later record", WithWord(good, ParentAt(1), 3)},
        {"a parent far beyond the list", WithWord(good, ParentAt(3), 1000000)},
        {"a record cut short", good.substr(0, ParentAt(2))},
        {"an extension chunk cut short", good.substr(0, good.size() - 6)},
        {"an extension chunk longer than its contents", WithWord(good, good.size() - 12, 100)},
    };
    for (const Case& c : cases) {
        FrameList list{};
        EXPECT_EQ(Read(c.bytes, list), nullptr) << c.what;
        EXPECT_NE(PendingError(), ErrorNone) << c.what;
        EXPECT_EQ(list.count, 0) << c.what;
        EXPECT_EQ(list.frames, nullptr) << c.what;
        // Several cases fail only after earlier records were read, so frames already made for them
        // have to be taken down too.
        EXPECT_EQ(framesAlive, 0) << c.what;
    }

    // Records may leave room behind them in the struct chunk; the reader passes over it.
    std::string roomy = good;
    // Eight filler bytes go in behind the fourth record, at 28 + 224 = 252. Both enclosing lengths
    // have to grow with them: the outer one is the new size less its 12-byte header, the struct's
    // is 224 + 4 + 8 = 236.
    roomy.insert(28 + 4 * kFrameRecordSize, 8, '\x55');
    roomy = WithWord(WithWord(roomy, 4, static_cast<std::int32_t>(roomy.size() - 12)), 16, 4 * 56 + 4 + 8);
    FrameList list{};
    EngineFrame* read = Read(roomy, list);
    ASSERT_NE(read, nullptr);
    // The tag lies in the last extension chunk, so it comes out right only if the filler was
    // skipped exactly.
    EXPECT_EQ(Tag(list.frames[3]), 6);
    FrameListDeinitialize(&list);
    FrameDestroyHierarchy(read);
}

} // namespace
} // namespace enginetest
