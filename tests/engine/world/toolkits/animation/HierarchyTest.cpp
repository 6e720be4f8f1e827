/*
 * Checks node hierarchies from creation to destruction: building them from push and pop flags,
 * cutting branches out as sub-hierarchies, binding nodes to frames by id, and reading and writing
 * them inside frame-list chunks. The stream tests put a chunk together from 32-bit words, read it
 * into frames and inspect the hierarchy the first frame carries. A hierarchy carried by a frame
 * goes with that frame, while one that was replaced, or never set on a frame, is destroyed by the
 * test itself, sub-hierarchies before the parent whose nodes they point into.
 */
#include "engine/world/toolkits/animation/Hierarchy.h"

#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameList.h"
#include "tests/engine/world/toolkits/animation/support/AnimationTestSupport.h"
#include "tools/datakit/formats/FrameListChunkWriter.h"
#include "tools/datakit/units/SoldierSkeleton.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// Nodes are listed depth first. Push marks a node with a later sibling, pop a node without
// children, and a node may have both or neither. In {0, kPush, kPop, kPop} node 0 has the children
// 1 and 3, and node 2 is the child of 1.
constexpr std::int32_t kPop = HierarchyPopParentMatrix;
constexpr std::int32_t kPush = HierarchyPushParentMatrix;

class HierarchyTest : public AnimationTest {
protected:
    // The frames of a frame-list chunk, or an empty list when it is refused.
    static std::vector<EngineFrame*> ReadFrames(const std::string& bytes) {
        Stream* stream = ReadingStream(bytes);
        FrameList list{};
        std::vector<EngineFrame*> frames;
        if (StreamFindChunk(stream, ChunkTypeFrameList, nullptr, nullptr) != 0 &&
            FrameListStreamRead(stream, &list) != nullptr) {
            // The list gives up its pointer array but not the frames, so the pointers are copied
            // out before it is released. From here on the caller owns the frames and destroys them
            // through the root.
            frames.assign(list.frames, list.frames + list.count);
            FrameListDeinitialize(&list);
        }
        StreamClose(stream, nullptr);
        return frames;
    }

    static std::string WrittenFrames(EngineFrame* root) {
        FrameList list{};
        FrameListInitialize(&list, root);
        std::string bytes = WrittenBytes([&list](Stream* stream) { FrameListStreamWrite(&list, stream); });
        FrameListDeinitialize(&list);
        return bytes;
    }

    // One root frame whose sub-chunk holds the words.
    static std::string OneFrame(std::vector<std::int32_t> words) {
        // The words are 0x100, the frame's node id and the node count; with a positive count the
        // hierarchy flags, the keyframe size and three words a node follow: id, index, push and
        // pop flags. {0x100, 5, 2, 0, 36, 5, 0, 0, 6, 1, kPop} is a frame with node id 5 and two
        // nodes, 5 + 3 * 2 = 11 words.
        return datakit::FrameListChunk({{{0.0f, 0.0f, 0.0f}, -1, std::move(words)}});
    }
};

TEST_F(HierarchyTest, ASubHierarchyCoversTheBranchAtItsStart) {
    // A branch to cut out: the flags of the whole parent, the index of the node the cut starts at,
    // and the number of nodes the cut must cover.
    struct Branch {
        const char* what;
        std::vector<std::int32_t> flags;
        std::int32_t start;
        std::int32_t count;
    };
    // A branch ends at the first node where the pops outnumber the pushes, leaving out the start
    // node's own push, which concerns its siblings. For {0, 0, kPush | kPop, kPop} from node 1:
    // node 2 pushes and pops and evens out, node 3 pops once more and ends the branch, so it
    // covers nodes 1 to 3. A leaf pops at once and covers itself alone.
    const Branch cases[] = {
        {"a lone node that pushes and pops", {kPush | kPop}, 0, 1},
        {"a node whose only child ends it", {0, kPop}, 0, 2},
        {"a leaf", {0, kPush, kPop, kPop}, 2, 1},
        {"a node with two children", {0, 0, kPush | kPop, kPop}, 1, 3},
        {"the soldier's left arm", datakit::SkeletonNodeFlags(datakit::SoldierSkeleton()), 5, 4},
        {"the soldier's right arm with the rifle", datakit::SkeletonNodeFlags(datakit::SoldierSkeleton()), 9, 5},
        {"the whole soldier", datakit::SkeletonNodeFlags(datakit::SoldierSkeleton()), 0, 22},
    };
    for (const Branch& branch : cases) {
        SCOPED_TRACE(branch.what);
        const auto count = static_cast<std::int32_t>(branch.flags.size());
        Hierarchy* parent = HierarchyCreate(count, branch.flags.data(), nullptr, 0, kStdKeyFrameSize);
        ASSERT_NE(parent, nullptr);
        // A size of -1 takes over the parent's keyframe size, and the sub-hierarchy flag is
        // expected although the flags passed are 0.
        Hierarchy* sub = HierarchyCreateSubHierarchy(parent, branch.start, 0, -1);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->nodeCount, branch.count);
        EXPECT_EQ(sub->flags, HierarchySubHierarchy);
        // Nodes and matrices are shared, not copied: both pointers lead into the parent's arrays
        // at the start index, so the sub-hierarchy must not outlive its parent.
        EXPECT_EQ(sub->nodes, parent->nodes + branch.start);
        EXPECT_EQ(sub->matrixArray, parent->matrixArray + branch.start);
        EXPECT_EQ(sub->parentHierarchy, parent);
        EXPECT_EQ(sub->offsetInParent, branch.start);
        EXPECT_EQ(sub->maxKeyFrameSize, kStdKeyFrameSize);
        HierarchyDestroy(sub);
        HierarchyDestroy(parent);
    }
}

TEST_F(HierarchyTest, CreationFillsTheRecord) {
    const std::int32_t flags[] = {0, kPop};
    const std::int32_t ids[] = {4, 9};
    Hierarchy* hierarchy = HierarchyCreate(2, flags, ids, HierarchyUpdateWorldMatrices, 64);
    ASSERT_NE(hierarchy, nullptr);
    // A created hierarchy starts at -1, one read from a stream at 0, as the skeleton test below
    // expects.
    EXPECT_EQ(hierarchy->animCallBackTime, -1.0f);
    // A hierarchy that was not cut from another is its own parent, so parentHierarchy is not null
    // here.
    EXPECT_EQ(hierarchy->parentHierarchy, hierarchy);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(hierarchy->matrixArray) % 16, 0u);
    EXPECT_EQ(HierarchyGetNodeIndex(hierarchy, 9), 1);
    EXPECT_EQ(HierarchyGetNodeIndex(hierarchy, 5), -1);
    EXPECT_EQ(hierarchy->nodes[1].flags, kPop);

    // The copy takes over node ids and flags, but its own flags and keyframe size come from the
    // arguments. HierarchyNoMatrices leaves it without a matrix array.
    Hierarchy* copy = HierarchyCreateFromHierarchy(hierarchy, HierarchyNoMatrices, 40);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(HierarchyGetMatrixArray(copy), nullptr);
    EXPECT_EQ(copy->nodes[1].nodeId, 9);
    EXPECT_EQ(copy->nodes[1].flags, kPop);
    EXPECT_EQ(HierarchyGetMatrixArray(nullptr), nullptr);
    EXPECT_EQ(HierarchyCreate(0, nullptr, nullptr, 0, 40), nullptr);
    HierarchyDestroy(copy);
    HierarchyDestroy(hierarchy);
    EXPECT_EQ(HierarchyDestroy(nullptr), nullptr);
}

TEST_F(HierarchyTest, NodesBindToTheLastFrameWithTheirIdBelowTheRoot) {
    EngineFrame* root = FrameCreate();
    EngineFrame* first = FrameCreate();
    EngineFrame* second = FrameCreate();
    FrameAddChild(root, first);
    FrameAddChild(root, second); // children are visited newest first: `first` comes last
    FrameSetNodeId(root, 1);
    FrameSetNodeId(first, 7);
    FrameSetNodeId(second, 7);
    // Two nodes and two frames share id 7. The walk meets root, second, first, and a later match
    // replaces an earlier one, so both nodes end up at `first` and `second` stays unbound.
    const std::int32_t ids[] = {1, 7, 7};
    Hierarchy* hierarchy = HierarchyCreate(3, nullptr, ids, 0, kStdKeyFrameSize);
    // The root has to carry the hierarchy before the attach, because the search for matching ids
    // starts at the hierarchy's root frame.
    FrameSetHierarchy(root, hierarchy);
    HierarchyAttach(hierarchy);
    EXPECT_EQ(hierarchy->nodes[0].frame, root);
    EXPECT_EQ(hierarchy->nodes[1].frame, first);
    EXPECT_EQ(hierarchy->nodes[2].frame, first);

    HierarchyDetachFrameIndex(hierarchy, 2);
    EXPECT_EQ(hierarchy->nodes[2].frame, nullptr);
    HierarchyDetach(hierarchy);
    EXPECT_EQ(hierarchy->nodes[0].frame, nullptr);
    HierarchyAttachFrameIndex(hierarchy, 1);
    EXPECT_EQ(hierarchy->nodes[0].frame, nullptr);
    EXPECT_EQ(hierarchy->nodes[2].frame, first);

    // A bound frame that goes takes itself out of the hierarchy; the root takes the hierarchy with it.
    FrameDestroy(first);
    EXPECT_EQ(hierarchy->nodes[1].frame, nullptr);
    EXPECT_EQ(hierarchy->nodes[2].frame, nullptr);
    FrameDestroyHierarchy(root);
}

TEST_F(HierarchyTest, FramesCarryOneHierarchyAndANodeId) {
    EngineFrame* frame = FrameCreate();
    EXPECT_EQ(FrameGetNodeId(frame), -1);
    EXPECT_EQ(FrameGetNodeId(nullptr), -1);
    EXPECT_EQ(FrameSetNodeId(nullptr, 3), 0);
    EXPECT_EQ(FrameSetHierarchy(nullptr, nullptr), 0);
    EXPECT_EQ(FrameGetHierarchy(nullptr), nullptr);
    Hierarchy* a = HierarchyCreate(1, nullptr, nullptr, 0, kStdKeyFrameSize);
    Hierarchy* b = HierarchyCreate(1, nullptr, nullptr, 0, kStdKeyFrameSize);
    FrameSetHierarchy(frame, a);
    // The second hierarchy pushes the first one off the frame: a->rootFrame turns null, so
    // destroying the frame no longer reaches a, and the test destroys it by hand.
    FrameSetHierarchy(frame, b);
    EXPECT_EQ(a->rootFrame, nullptr);
    EXPECT_EQ(b->rootFrame, frame);
    EXPECT_EQ(FrameGetHierarchy(frame), b);
    HierarchyDestroy(a);

    // A sub-hierarchy rooted at the carrying frame leaves the frame its hierarchy when it goes, which the frame
    // then takes with it.
    b->nodes[0].frame = frame;
    Hierarchy* sub = HierarchyCreateSubHierarchy(b, 0, 0, -1);
    EXPECT_EQ(sub->rootFrame, frame);
    HierarchyDestroy(sub);
    EXPECT_EQ(FrameGetHierarchy(frame), b);
    FrameDestroy(frame);
}

TEST_F(HierarchyTest, TheSchemeTableHoldsSixteenDistinctSchemes) {
    ASSERT_NE(HierarchyGetKeyFrameScheme(kStdKeyFrameSchemeId), nullptr);
    // The standard scheme is already in the table once the plugin is attached, so registering it
    // again under its own id is refused as a duplicate.
    KeyFrameScheme scheme = StdKeyFrameScheme();
    EXPECT_EQ(HierarchyRegisterKeyFrameScheme(&scheme), 0);
    EXPECT_EQ(PendingError(), HierarchyErrorSchemeRegistered);
    // The standard scheme takes one slot and the ids 2 to 16 take the other fifteen, which fills
    // the table.
    for (std::uint32_t id = 2; id <= 16; ++id) {
        scheme.schemeId = id;
        EXPECT_EQ(HierarchyRegisterKeyFrameScheme(&scheme), 1);
    }
    // Id 17 is new, so the full table is the sole reason to refuse it. The lookups below expect 16
    // to be found and 17 not, although the local scheme holds 17 by then: the table must not
    // depend on the caller's record.
    scheme.schemeId = 17;
    EXPECT_EQ(HierarchyRegisterKeyFrameScheme(&scheme), 0);
    EXPECT_EQ(PendingError(), HierarchyErrorSchemeTableFull);
    EXPECT_EQ(HierarchyGetKeyFrameScheme(17), nullptr);
    EXPECT_EQ(PendingError(), HierarchyErrorNoSuchScheme);

    Hierarchy* hierarchy = HierarchyCreate(1, nullptr, nullptr, 0, kStdKeyFrameSize);
    EXPECT_EQ(HierarchySetKeyFrameScheme(hierarchy, 17), 0);
    EXPECT_EQ(HierarchySetKeyFrameScheme(hierarchy, 16), 1);
    // Scheme 16 differs from the standard one in its id alone, so it brings the same interpolation
    // function.
    EXPECT_EQ(hierarchy->keyFrameInterpolate, StdKeyFrameInterpolate);
    HierarchyDestroy(hierarchy);
}

TEST_F(HierarchyTest, TheSkeletonReadsIntoFramesCarryingItsHierarchyAndWritesBack) {
    const std::string bytes = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    const std::vector<EngineFrame*> frames = ReadFrames(bytes);
    ASSERT_EQ(frames.size(), 22u);
    Hierarchy* hierarchy = FrameGetHierarchy(frames[0]);
    ASSERT_NE(hierarchy, nullptr);
    EXPECT_EQ(hierarchy->nodeCount, 22);
    EXPECT_EQ(hierarchy->flags, HierarchyUpdateModellingMatrices | HierarchyUpdateWorldMatrices);
    EXPECT_EQ(hierarchy->maxKeyFrameSize, kStdKeyFrameSize);
    EXPECT_EQ(hierarchy->rootFrame, frames[0]);
    EXPECT_EQ(hierarchy->animCallBackTime, 0.0f);
    // Reading gives the first frame its hierarchy; binding the nodes to frames is a separate step.
    HierarchyAttach(hierarchy);
    for (std::int32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(hierarchy->nodes[i].frame, frames[static_cast<std::size_t>(i)]);
        EXPECT_EQ(FrameGetNodeId(frames[static_cast<std::size_t>(i)]), datakit::SoldierSkeleton()[i].nodeId);
    }
    // The frames come out in the engine's walk order, the same bytes in another order.
    EXPECT_EQ(WrittenFrames(frames[0]).size(), bytes.size());

    // A copy of the tree carries an unbound copy of the hierarchy.
    EngineFrame* copy = FrameCloneHierarchy(frames[0]);
    // The copied nodes keep their ids, but their frame pointers stay null until HierarchyAttach
    // runs on the copy. Pointers taken over from the source would lead into the other tree.
    Hierarchy* copied = FrameGetHierarchy(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, hierarchy);
    EXPECT_EQ(copied->rootFrame, copy);
    EXPECT_EQ(copied->nodes[19].nodeId, hierarchy->nodes[19].nodeId);
    EXPECT_EQ(copied->nodes[19].frame, nullptr);
    FrameDestroyHierarchy(copy);
    FrameDestroyHierarchy(frames[0]);
}

TEST_F(HierarchyTest, AFrameCarryingASubHierarchyWritesNone) {
    // Node id 5 on the frame and two nodes, 5 and its only child 6.
    const std::string bytes = OneFrame({0x100, 5, 2, 0, 36, 5, 0, 0, 6, 1, kPop});
    std::vector<EngineFrame*> frames = ReadFrames(bytes);
    ASSERT_EQ(frames.size(), 1u);
    // The frames come out in the engine's walk order, the same bytes in another order.
    EXPECT_EQ(WrittenFrames(frames[0]).size(), bytes.size());
    Hierarchy* hierarchy = FrameGetHierarchy(frames[0]);
    Hierarchy* sub = HierarchyCreateSubHierarchy(hierarchy, 1, 0, -1);
    // Setting the sub-hierarchy takes the full one off the frame, so the frame no longer destroys
    // it. The test therefore destroys both, the sub-hierarchy first.
    FrameSetHierarchy(frames[0], sub);
    // What is left is the marker, the node id and a count of 0. A sub-hierarchy's nodes belong to
    // its parent, so none of them are written.
    EXPECT_EQ(WrittenFrames(frames[0]), OneFrame({0x100, 5, 0}));
    HierarchyDestroy(sub);
    HierarchyDestroy(hierarchy);
    FrameDestroyHierarchy(frames[0]);
}

TEST_F(HierarchyTest, BrokenSubChunksAreRefused) {
    // 33 nodes in one line: the first 32 push and nothing pops before the last node, which is one
    // push too many.
    std::vector<std::int32_t> deep{0x100, 1, 33, 0, 36};
    for (std::int32_t i = 0; i < 33; ++i) {
        deep.insert(deep.end(), {i, i, i < 32 ? kPush : kPop});
    }
    struct Broken {
        const char* what;
        std::vector<std::int32_t> words;
    };
    // Apart from the fault it is named for, a case keeps to the layout. 38 is above the accepted
    // 36 but no multiple of 4, while 0x7FFFFFF0 is large enough and aligned, so an upper bound has
    // to catch it. A pop on the last node needs no push; in the pop case node 0 pops while node 1
    // is still to come.
    const Broken cases[] = {
        {"another marker", {0xFF, 1, 0}},
        {"a short sub-chunk", {0x100, 1}},
        {"more nodes than the sub-chunk holds", {0x100, 1, 3, 0, 36, 1, 0, kPop}},
        {"a keyframe size below the standard keyframe's", {0x100, 1, 1, 0, 32, 1, 0, kPop}},
        {"a keyframe size that breaks the alignment", {0x100, 1, 1, 0, 38, 1, 0, kPop}},
        {"a keyframe size beyond any scheme", {0x100, 1, 1, 0, 0x7FFFFFF0, 1, 0, kPop}},
        {"a pop with nothing pushed", {0x100, 1, 2, 0, 36, 1, 0, kPop, 2, 1, kPop}},
        {"more pushes than the matrix stack holds", deep},
    };
    for (const Broken& broken : cases) {
        SCOPED_TRACE(broken.what);
        EXPECT_TRUE(ReadFrames(OneFrame(broken.words)).empty());
    }
    // 31 pushes still fit, and a frame without a hierarchy needs no more than its node id.
    deep[2] = 32;
    deep.resize(5 + 3 * 32);
    deep.back() = kPop;
    // The count of -4 is read like 0, as no hierarchy. The count word itself must be there:
    // {0x100, 1} is refused above.
    for (const std::vector<std::int32_t>& words : {deep, std::vector<std::int32_t>{0x100, 1, -4}}) {
        const std::vector<EngineFrame*> frames = ReadFrames(OneFrame(words));
        ASSERT_EQ(frames.size(), 1u);
        FrameDestroyHierarchy(frames[0]);
    }
}

// The game attaches the plugin twice; the second attach keeps the first one's blocks.
bool AttachTwice() {
    // The comma operator runs the first attach before the offset is read, so the offset is the one
    // that attach produced.
    const std::int32_t offset = (HierarchicalAnimationPluginAttach(), FrameGetPluginOffset(0x11E));
    return HierarchicalAnimationPluginAttach() != 0 && FrameGetPluginOffset(0x11E) == offset;
}

// Stands outside the fixture, whose SetUp would start the engine with a single attach. This test
// starts and stops the engine itself, with AttachTwice as the attach step.
TEST(HierarchyPluginTest, ASecondAttachKeepsTheFirst) {
    ResetScriptedDevice();
    EngineSetDevice(ScriptedDeviceRecord());
    ASSERT_TRUE(StartEngineOnScriptedDevice(AttachTwice));
    EngineFrame* frame = FrameCreate();
    EXPECT_EQ(FrameSetNodeId(frame, 12), 1);
    EXPECT_EQ(FrameGetNodeId(frame), 12);
    EXPECT_NE(HierarchyGetKeyFrameScheme(kStdKeyFrameSchemeId), nullptr);
    FrameDestroy(frame);
    ShutDownEngine();
    EngineSetDevice(nullptr);
}

TEST_F(HierarchyTest, AStoredHierarchyIsNeverASubHierarchy) {
    // The stored flags 0x1001 have two bits set, and the sub-hierarchy bit is dropped on reading.
    // A hierarchy from a stream comes with its own nodes and has no parent to point into.
    const std::vector<EngineFrame*> frames = ReadFrames(OneFrame({0x100, 1, 1, 0x1001, 36, 1, 0, kPop}));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(FrameGetHierarchy(frames[0])->flags, HierarchyUpdateModellingMatrices);
    FrameDestroyHierarchy(frames[0]);
}

} // namespace
} // namespace enginetest
