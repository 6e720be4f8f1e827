/*
 * Exercises the frame hierarchy: child order, world matrices computed on demand, the list of dirty
 * roots, objects attached to frames, plugins, cloning and destruction. A change to a frame puts
 * the root of its hierarchy on a list in the engine instance. Asking for a world matrix settles
 * the matrices but leaves the root listed; FrameSyncDirty also tells the attached objects and
 * takes the root off. The tests watch this through two file-wide records, a log of object names
 * and a count of matrix products, which the fixture resets for each test. The plugin tests restart
 * the engine, because their plugins are registered while it starts.
 */
#include "engine/core/frame/Frame.h"

#include "engine/core/base/EngineInstance.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/VectorMatchers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// An object hanging on a frame that logs its name when told that its frame moved.
struct LoggingObject {
    // Must stay the first member: LogSync gets a pointer to the header and casts it to the whole
    // LoggingObject, which holds only while both share one address.
    FramedObject header;
    const char* name;
};

// Kept outside the fixture because a sync callback receives the object alone, with no pointer
// through which a test could pass its own log.
std::vector<std::string> syncLog;
std::int32_t products = 0;

FramedObject* LogSync(FramedObject* object) {
    syncLog.push_back(reinterpret_cast<LoggingObject*>(object)->name);
    return object;
}

// A cheap product that is exact only while b neither rotates nor scales: it multiplies by b's
// diagonal alone and adds the positions without turning them. Positions (1,2,3) and (1,2,3) give
// (2,4,6). The flags of d are left as they were.
Matrix* CountingProduct(Matrix* d, const Matrix* a, const Matrix* b) {
    ++products;
    d->right = {a->right.x * b->right.x, a->right.y * b->up.y, a->right.z * b->at.z};
    d->up = {a->up.x * b->right.x, a->up.y * b->up.y, a->up.z * b->at.z};
    d->at = {a->at.x * b->right.x, a->at.y * b->up.y, a->at.z * b->at.z};
    d->position = {a->position.x + b->position.x, a->position.y + b->position.y, a->position.z + b->position.z};
    return d;
}

class FrameTest : public StartedEngineTest {
protected:
    // GoogleTest builds a new fixture object for each test, so clearing here keeps one test's log
    // and count out of the next.
    FrameTest() {
        syncLog.clear();
        products = 0;
    }

    // The braces zero the fields not set here, so the object starts without a parent. It is
    // returned by value and must be stored before it is attached, since the frame calls back with
    // the address it was given.
    static LoggingObject Object(const char* name) {
        LoggingObject object{};
        object.header.type = FramedObjectAtomic;
        object.header.sync = LogSync;
        object.name = name;
        return object;
    }

    static std::int32_t DirtyRoots() {
        std::int32_t count = 0;
        // The list is a ring whose head is the engine instance's own link. The walk ends on coming
        // back to that head, so an empty ring, where the head points at itself, counts 0.
        for (EngineLink* link = engineInstance->dirtyFrames.next; link != &engineInstance->dirtyFrames;
             link = link->next) {
            ++count;
        }
        return count;
    }

    static EngineFrame* Child(EngineFrame* parent) {
        EngineFrame* child = FrameCreate();
        FrameAddChild(parent, child);
        return child;
    }

    // Collects the direct children only, in list order. The lambda captures nothing so that it
    // converts to a plain function pointer; the vector travels through the data argument instead.
    static std::vector<EngineFrame*> Children(EngineFrame* frame) {
        std::vector<EngineFrame*> children;
        FrameForAllChildren(
            frame,
            [](EngineFrame* child, void* data) {
                // Handing back the child rather than null keeps the walk going.
                static_cast<std::vector<EngineFrame*>*>(data)->push_back(child);
                return child;
            },
            &children);
        return children;
    }
};

TEST_F(FrameTest, ANewFrameIsARootWithIdentityMatrices) {
    EngineFrame* frame = FrameCreate();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FrameGetRoot(frame), frame);
    EXPECT_EQ(frame->parent, nullptr);
    EXPECT_EQ(frame->modelling.flags, MatrixTypeMask);
    // Compares every byte, so the matrix flags have to match the identity's as well as the twelve
    // numbers.
    EXPECT_EQ(std::memcmp(&frame->world, &kMatrixIdentity, sizeof(Matrix)), 0);
    EXPECT_EQ(FrameCount(frame), 1);
    EXPECT_EQ(FrameGetDirtyFlags(frame), 0u);
    EXPECT_EQ(DirtyRoots(), 0);
    FrameDestroy(frame);
}

TEST_F(FrameTest, ChildrenAreListedNewestFirstAndCounted) {
    EngineFrame* root = FrameCreate();
    EngineFrame* a = Child(root);
    EngineFrame* b = Child(root);
    EngineFrame* c = Child(root);
    // Each child goes in at the head of the list, so adding a, b, c reads back as c, b, a.
    EXPECT_EQ(Children(root), (std::vector<EngineFrame*>{c, b, a}));
    Child(b);
    // The count includes the frame itself and all its descendants: root, a, b, c and the new child
    // of b make 5, and b with its child makes 2.
    EXPECT_EQ(FrameCount(root), 5);
    EXPECT_EQ(FrameCount(b), 2);

    // A callback that answers null stops the walk; one that destroys its child does not disturb it.
    std::int32_t visits = 0;
    FrameForAllChildren(
        root,
        [](EngineFrame*, void* data) -> EngineFrame* {
            ++*static_cast<std::int32_t*>(data);
            return nullptr;
        },
        &visits);
    EXPECT_EQ(visits, 1);
    FrameForAllChildren(
        root,
        [](EngineFrame* child, void*) {
            // The child is gone when the callback returns, so the walk has to know the next
            // sibling before it calls. All three branches go this way, which leaves a count of 1
            // for the root.
            FrameDestroyHierarchy(FrameRemoveChild(child));
            return child;
        },
        nullptr);
    EXPECT_EQ(FrameCount(root), 1);
    FrameDestroy(root);
}

TEST_F(FrameTest, AWorldMatrixIsComputedWhenAskedForAndOnceForTheWholeHierarchy) {
    MatrixSetOptimizations(0);
    // The exact counts below depend on products reaching this function. The sibling's own matrix
    // is still the identity, yet its product is counted too.
    MatrixSetMultiplyFunction(CountingProduct);
    EngineFrame* root = FrameCreate();
    EngineFrame* child = Child(root);
    EngineFrame* sibling = Child(root);
    const Vector3 offset{1.0f, 2.0f, 3.0f};
    FrameTranslate(root, &offset, MatrixCombineReplace);
    FrameTranslate(child, &offset, MatrixCombineReplace);
    EXPECT_EQ(DirtyRoots(), 1) << "two frames of one hierarchy list its root once";

    // The child's (1,2,3) under the root's (1,2,3) gives (2,4,6). A root has no parent to multiply
    // with, so three frames cost two products.
    EXPECT_THAT(FrameGetWorldMatrix(child)->position, VectorEq(Vector3{2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(products, 2) << "both children were recomputed under the moved root";
    EXPECT_THAT(FrameGetWorldMatrix(sibling)->position, VectorEq(offset));
    EXPECT_EQ(products, 2) << "nothing is recomputed the second time";
    // The matrix request clears the world bit and leaves the objects bit, which is why the root
    // has to stay on the list until FrameSyncDirty.
    EXPECT_EQ(FrameGetDirtyFlags(child), static_cast<std::uint32_t>(FrameDirtyObjects));
    EXPECT_EQ(DirtyRoots(), 1) << "the objects are still to be told";

    // Only the changed branch is computed again.
    FrameTranslate(sibling, &offset, MatrixCombinePostConcat);
    // Asking for the root's matrix settles the entire hierarchy, so sibling->world can be read
    // directly below. One more product makes 3, and the sibling's (1,2,3) lands on (2,4,6) under
    // the root.
    FrameGetWorldMatrix(root);
    EXPECT_EQ(products, 3);
    EXPECT_THAT(sibling->world.position, VectorEq(Vector3{2.0f, 4.0f, 6.0f}));
    FrameDestroyHierarchy(root);
}

TEST_F(FrameTest, SynchronisingTellsEveryObjectOfADirtyHierarchyParentsFirst) {
    EngineFrame* root = FrameCreate();
    EngineFrame* arm = Child(root);
    EngineFrame* hand = Child(arm);
    EngineFrame* other = FrameCreate();
    LoggingObject body = Object("body");
    LoggingObject sleeve = Object("sleeve");
    LoggingObject glove = Object("glove");
    LoggingObject ring = Object("ring");
    LoggingObject elsewhere = Object("elsewhere");
    // Glove goes on the hand before ring. Within a frame the newest object is told first, so the
    // log shows ring ahead of glove.
    ObjectSetFrame(&glove.header, hand);
    ObjectSetFrame(&ring.header, hand);
    ObjectSetFrame(&sleeve.header, arm);
    ObjectSetFrame(&body.header, root);
    ObjectSetFrame(&elsewhere.header, other);
    // Attaching objects marks their hierarchies too. This pass uses up those marks, so the log
    // that follows shows only what the move of the arm causes.
    FrameSyncDirty();
    syncLog.clear();

    const Vector3 up{0.0f, 1.0f, 0.0f};
    FrameTranslate(arm, &up, MatrixCombinePostConcat);
    EXPECT_EQ(FrameSyncDirty(), 1);
    EXPECT_EQ(syncLog, (std::vector<std::string>{"body", "sleeve", "ring", "glove"}))
        << "the root's objects are told although only the arm moved; the newest object first";
    EXPECT_THAT(hand->world.position, VectorEq(up));
    EXPECT_EQ(DirtyRoots(), 0);
    EXPECT_EQ(FrameGetDirtyFlags(hand), 0u);
    // Besides the marks for the hierarchy, a frame carries its own changed bits, and the
    // synchronisation has to clear these as well.
    EXPECT_EQ(hand->privateFlags & (FrameChangedMatrix | FrameChangedObjects), 0);

    // After a world-matrix request only the objects are left to tell.
    FrameTranslate(hand, &up, MatrixCombinePostConcat);
    FrameGetWorldMatrix(hand);
    syncLog.clear();
    FrameSyncDirty();
    EXPECT_EQ(syncLog, (std::vector<std::string>{"body", "sleeve", "ring", "glove"}));
    // The arm's step of 1 and the hand's step of 1 add up to 2, with the root still at the origin.
    EXPECT_THAT(hand->world.position, VectorEq(Vector3{0.0f, 2.0f, 0.0f}));
    FrameSyncDirty();
    EXPECT_EQ(syncLog.size(), 4u) << "nothing changed since";

    ObjectSetFrame(&ring.header, other);
    syncLog.clear();
    FrameSyncDirty();
    // Only the hierarchy that gained the ring is told. The one that lost it stays silent, and the
    // ring comes first as the newest object on its new frame.
    EXPECT_EQ(syncLog, (std::vector<std::string>{"ring", "elsewhere"}));
    ObjectRemoveFromFrame(&ring.header);
    EXPECT_EQ(ring.header.parent, other) << "removal keeps the parent for the object's destruction";
    // Body, sleeve, glove and elsewhere are still attached, and destroying a frame writes to the
    // objects on it. The frames therefore have to go while these local objects are alive.
    FrameDestroyHierarchy(root);
    FrameDestroy(other);
}

// Marks its own frame dirty again on every call, so a hierarchy carrying such an object never
// settles. The move comes before the log entry, and each call adds 1 to x.
FramedObject* MoveOwnFrame(FramedObject* object) {
    const Vector3 step{1.0f, 0.0f, 0.0f};
    FrameTranslate(object->parent, &step, MatrixCombinePostConcat);
    return LogSync(object);
}

TEST_F(FrameTest, AnObjectThatMovesItsFrameWhenToldIsToldAgainAtTheNextSynchronisation) {
    EngineFrame* frame = FrameCreate();
    LoggingObject restless = Object("restless");
    restless.header.sync = MoveOwnFrame;
    ObjectSetFrame(&restless.header, frame);
    EXPECT_EQ(FrameSyncDirty(), 1);
    EXPECT_EQ(syncLog.size(), 1u);
    // The root listed during the pass has to wait for the next one. Handling it in the same pass
    // would never end, since every call moves the frame again.
    EXPECT_EQ(DirtyRoots(), 1) << "listed for the next synchronisation";
    FrameSyncDirty();
    EXPECT_EQ(syncLog.size(), 2u);
    // Two synchronisations made two calls, so x is 2. Reading the matrix does not call the object
    // and adds no third step.
    EXPECT_THAT(FrameGetWorldMatrix(frame)->position, VectorEq(Vector3{2.0f, 0.0f, 0.0f}));
    ObjectRemoveFromFrame(&restless.header);
    FrameDestroy(frame);
}

TEST_F(FrameTest, AddingADirtyRootAsAChildListsItsNewRootInstead) {
    EngineFrame* root = FrameCreate();
    EngineFrame* loose = FrameCreate();
    FrameSyncDirty();
    const Vector3 offset{5.0f, 0.0f, 0.0f};
    FrameTranslate(loose, &offset, MatrixCombineReplace);
    ASSERT_EQ(DirtyRoots(), 1);
    // The list runs through a link embedded in each frame, so membership is checked by the address
    // of that link and not of the frame.
    ASSERT_EQ(engineInstance->dirtyFrames.next, &loose->dirtyLink);

    FrameAddChild(root, loose);
    EXPECT_EQ(DirtyRoots(), 1);
    EXPECT_EQ(engineInstance->dirtyFrames.next, &root->dirtyLink);
    // On ceasing to be a root, the frame gives up these two bits together with its place in the
    // list; the new root is listed in its stead.
    EXPECT_EQ(loose->privateFlags & (FrameDirtyWorld | FrameDirtyObjects), 0);
    EXPECT_EQ(FrameGetRoot(loose), root);
    // The move made before the frame was attached is not lost: 5 under a root at the origin is
    // still 5.
    EXPECT_THAT(FrameGetWorldMatrix(loose)->position, VectorEq(offset));

    // Moving it to another parent takes its subtree along.
    EngineFrame* grandchild = Child(loose);
    EngineFrame* other = FrameCreate();
    // Adding a frame that already has a parent takes it from that parent first. The root pointer
    // of each frame below it has to change too, which the grandchild shows.
    FrameAddChild(other, loose);
    EXPECT_EQ(FrameGetRoot(grandchild), other);
    EXPECT_TRUE(Children(root).empty());
    FrameDestroy(root);
    FrameDestroyHierarchy(other);
    // Destroying a listed root has to unlink it, or the ring would run through freed memory.
    EXPECT_EQ(DirtyRoots(), 0);
}

TEST_F(FrameTest, DestroyingAFrameLeavesItsChildrenAsRootsAndItsObjectsWithoutAFrame) {
    EngineFrame* root = FrameCreate();
    EngineFrame* middle = Child(root);
    EngineFrame* first = Child(middle);
    EngineFrame* second = Child(middle);
    EngineFrame* below = Child(second);
    LoggingObject object = Object("object");
    ObjectSetFrame(&object.header, middle);
    FrameDestroy(middle);
    EXPECT_EQ(FrameGetRoot(first), first);
    EXPECT_EQ(FrameGetRoot(second), second);
    // Second becomes a root and takes its subtree along, so the root of below is second, neither
    // the destroyed frame nor the old root.
    EXPECT_EQ(FrameGetRoot(below), second);
    EXPECT_EQ(first->parent, nullptr);
    EXPECT_TRUE(Children(root).empty());
    EXPECT_EQ(object.header.parent, nullptr);
    // Removing an object that has no frame is allowed, and the object can be attached again
    // afterwards.
    ObjectRemoveFromFrame(&object.header);
    ObjectSetFrame(&object.header, root);
    syncLog.clear();
    FrameSyncDirty();
    EXPECT_EQ(syncLog, (std::vector<std::string>{"object"}));
    FrameDestroy(first);
    FrameDestroyHierarchy(second);
    FrameDestroyHierarchy(root);
    EXPECT_EQ(object.header.parent, nullptr);
}

TEST_F(FrameTest, MatrixOperationsMarkTheFrameEvenWhenTheyFail) {
    EngineFrame* frame = FrameCreate();
    const Vector3 axis{0.0f, 1.0f, 0.0f};
    // One above a valid mode, which the matrix code refuses with ErrorInvalidMode. The frame is
    // marked dirty all the same, so marking does not depend on the operation's success.
    FrameRotate(frame, &axis, 90.0f, MatrixCombinePostConcat + 1);
    EXPECT_EQ(PendingError(), ErrorInvalidMode);
    EXPECT_EQ(frame->modelling.flags, MatrixTypeMask) << "the matrix is unchanged";
    EXPECT_EQ(FrameGetDirtyFlags(frame), static_cast<std::uint32_t>(FrameDirtyWorld | FrameDirtyObjects));

    const Vector3 scale{2.0f, 2.0f, 2.0f};
    FrameScale(frame, &scale, MatrixCombineReplace);
    constexpr std::uint32_t kOtherBit = 0x100;
    frame->modelling.flags |= kOtherBit;
    // Resets the matrix type bits and keeps the other flags, instead of copying the identity's
    // flags over them.
    FrameSetIdentity(frame);
    EXPECT_EQ(frame->modelling.flags, MatrixTypeMask | kOtherBit);
    EXPECT_THAT(frame->modelling.right, VectorEq(Vector3{1.0f, 0.0f, 0.0f}));

    // Written straight into the matrix, which does not mark the frame. The vector has length 2,
    // and normalising brings it back to 1.
    frame->modelling.right = {2.0f, 0.0f, 0.0f};
    FrameOrthoNormalize(frame);
    EXPECT_THAT(frame->modelling.right, VectorNear(Vector3{1.0f, 0.0f, 0.0f}, 1e-6f));
    Matrix turn = kMatrixIdentity;
    MatrixRotate(&turn, &axis, 90.0f, MatrixCombineReplace);
    FrameTransform(frame, &turn, MatrixCombineReplace);
    // A quarter turn about y takes x to negative z. The cosine of 90 degrees is not exactly zero
    // in float, hence the tolerance. A root's world matrix is its modelling matrix.
    EXPECT_THAT(FrameGetWorldMatrix(frame)->right, VectorNear(Vector3{0.0f, 0.0f, -1.0f}, 1e-6f));
    FrameDestroy(frame);
}

// A frame plugin holding the address of the frame that its block was copied from, to see the clone's mapping.
std::int32_t copiedFromOffset = -1;
// Both offsets start negative, which AttachFramePlugins takes as not registered.
std::int32_t refusingOffset = -1;
bool refuse = false;

// Writes the source frame's address into the copy's plugin bytes, or null if the source does not
// name this copy, so that a wrong mapping fails the comparisons made through CopiedFrom.
void* RecordCopy(void* destination, const void* source, std::int32_t offset, std::int32_t) {
    const auto* from = static_cast<const EngineFrame*>(source);
    // While the clone runs, a source frame's root field names its copy.
    *reinterpret_cast<const void**>(static_cast<std::byte*>(destination) + offset) =
        from->root == destination ? from : nullptr;
    return destination;
}

// Stands in for a plugin constructor that can fail on demand: a null answer makes the creation of
// the frame fail.
void* MaybeRefuse(void* object, std::int32_t, std::int32_t) {
    return refuse ? nullptr : object;
}

// Handed to the engine start, so the offsets are settled before a test makes its first frame. The
// first plugin has room for one pointer and only a copy callback; the second has only a
// constructor.
bool AttachFramePlugins() {
    copiedFromOffset = FrameRegisterPlugin(sizeof(void*), 0x7100, nullptr, nullptr, RecordCopy);
    refusingOffset = FrameRegisterPlugin(4, 0x7101, MaybeRefuse, nullptr, nullptr);
    return copiedFromOffset >= 0 && refusingOffset >= 0;
}

class FramePluginTest : public FrameTest {
protected:
    void SetUp() override {
        refuse = false;
        // An engine that is already running was started without these plugins, so it goes down
        // before the restart. The refusal flag is cleared first, as a test that stopped early
        // could have left it set.
        ShutDownEngine();
        ASSERT_TRUE(StartEngineOnScriptedDevice(AttachFramePlugins));
    }

    // Meaningful only for a frame made by cloning, because no constructor fills these bytes for a
    // frame made by FrameCreate.
    static const void* CopiedFrom(EngineFrame* copy) {
        return *reinterpret_cast<const void**>(reinterpret_cast<std::byte*>(copy) + copiedFromOffset);
    }
};

TEST_F(FramePluginTest, ACloneCopiesTheHierarchyWithSiblingsReversed) {
    EngineFrame* root = FrameCreate();
    EngineFrame* a = Child(root);
    EngineFrame* b = Child(root);
    EngineFrame* below = Child(a);
    const Vector3 offset{1.0f, 0.0f, 0.0f};
    FrameTranslate(root, &offset, MatrixCombineReplace);
    FrameTranslate(below, &offset, MatrixCombineReplace);
    // Settles the source, so that the dirty flags found on the copy below come from the cloning.
    FrameSyncDirty();

    EngineFrame* copy = FrameCloneHierarchy(root);
    ASSERT_NE(copy, nullptr);
    for (EngineFrame* source : {root, a, b, below}) {
        EXPECT_EQ(FrameGetRoot(source), root) << "the sources' roots are put back";
    }
    // The source lists b, then a. Each copy is put at the head of the new list, so the copy of a,
    // made last, comes first.
    const std::vector<EngineFrame*> copies = Children(copy);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(CopiedFrom(copy), root);
    EXPECT_EQ(CopiedFrom(copies[0]), a) << "b was listed first in the source, so its copy comes last";
    EXPECT_EQ(CopiedFrom(copies[1]), b);
    EngineFrame* belowCopy = copies[0]->firstChild;
    ASSERT_NE(belowCopy, nullptr);
    EXPECT_EQ(CopiedFrom(belowCopy), below);
    EXPECT_EQ(FrameGetRoot(belowCopy), copy);
    EXPECT_EQ(FrameGetDirtyFlags(copy), static_cast<std::uint32_t>(FrameDirtyWorld | FrameDirtyObjects));
    // The root's 1 and below's 1 give 2; the copy of a between them is at the origin.
    EXPECT_THAT(FrameGetWorldMatrix(belowCopy)->position, VectorEq(Vector3{2.0f, 0.0f, 0.0f}));

    // The form that keeps the links leaves the sources pointing at their copies until they are restored.
    EngineFrame* linked = FrameCloneHierarchyKeepLinks(root);
    EXPECT_EQ(FrameGetRoot(root), linked);
    // Each source frame points at its own copy, not at the copy of the root, so this yields the
    // copy of below.
    EXPECT_EQ(CopiedFrom(FrameGetRoot(below)), below);
    // Has to come before the copies are destroyed, or the sources' root fields would be left
    // pointing at freed frames.
    FrameRestoreRoots(root);
    EXPECT_EQ(FrameGetRoot(below), root);
    FrameDestroyHierarchy(linked);
    FrameDestroyHierarchy(copy);
    FrameDestroyHierarchy(root);
}

TEST_F(FramePluginTest, AFrameWhosePluginsCannotBeMadeIsNotMade) {
    EngineFrame* root = FrameCreate();
    Child(root);
    Child(root);
    refuse = true;
    EXPECT_EQ(FrameCreate(), nullptr);
    // The size is taken from the registry because the plugins add their bytes to the frame.
    // In-place creation reports failure as 0, having no pointer to return.
    auto memory = std::make_unique<std::byte[]>(static_cast<std::size_t>(FrameRegistry()->objectSize));
    EXPECT_EQ(FrameInitInPlace(memory.get()), 0);
    EXPECT_EQ(FrameCloneHierarchy(root), nullptr);
    EXPECT_EQ(FrameGetRoot(root->firstChild), root) << "a failed clone puts the sources' roots back";
    refuse = false;
    FrameDestroyHierarchy(root);
    // Neither the failed creations nor the abandoned clone may leave a root on the list.
    EXPECT_EQ(DirtyRoots(), 0);
}

TEST_F(FrameTest, AHierarchyDeeperThanAnyStackIsWalkedSafely) {
    constexpr std::int32_t depth = 100000;
    EngineFrame* root = FrameCreate();
    EngineFrame* leaf = root;
    const Vector3 step{0.0f, 0.0f, 1.0f};
    // Starts at 1 because the root is the first of the 100000 frames. One call per level would
    // nest that deep, so the count, the matrices, the clone and the destruction have to get by
    // without such recursion.
    for (std::int32_t i = 1; i < depth; ++i) {
        leaf = Child(leaf);
        FrameTranslate(leaf, &step, MatrixCombineReplace);
    }
    EXPECT_EQ(FrameCount(root), depth);
    // 99999 frames each add 1 to z. Float holds whole numbers exactly up to 2 to the power 24, so
    // the sum can be compared for equality.
    EXPECT_EQ(FrameGetWorldMatrix(leaf)->position.z, static_cast<float>(depth - 1));
    EngineFrame* copy = FrameCloneHierarchy(root);
    ASSERT_NE(copy, nullptr);
    FrameSyncDirty();
    FrameDestroyHierarchy(copy);
    FrameDestroyHierarchy(root);
}

} // namespace
} // namespace enginetest
