/*
 * Checks that an atomic's name reaches the model stream when one is set, and that the clump
 * helpers find, relate and scale atomics. The name tests write a model to bytes, inspect or alter
 * the plugin's chunk, read it back and look for the named atomic at the opposite end of the list.
 * The helper tests start from MakeChain, which has to run before frames_ is used; their expected
 * results rest on the order in which it adds atomics.
 */
#include "engine/world/toolkits/names/AtomicName.h"
#include "engine/world/toolkits/names/ClumpHelpers.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/toolkits/support/ModelToolkitsTest.h"

#include <cstring>

namespace enginetest {
namespace {

using engine::Atomic;
using engine::Clump;

class AtomicNameTest : public ModelToolkitsTest {};

// Compares the type of each entry that ChunkTree yields, so a result of 0 means the chunk is
// absent, not that it is present with an empty body.
std::int32_t CountChunks(const std::string& bytes, std::uint32_t type) {
    std::int32_t count = 0;
    for (const ChunkAt& chunk : ChunkTree(bytes)) {
        count += chunk.type == type ? 1 : 0;
    }
    return count;
}

TEST_F(AtomicNameTest, NamesTravelWithTheModelAndUnnamedAtomicsWriteNothing) {
    Clump* model = MakeTestModel();
    EXPECT_EQ(CountChunks(Written(model), engine::kAtomicNamePluginId), 0);
    for (Atomic* atomic : Atomics(model)) {
        EXPECT_EQ(engine::AtomicGetName(atomic), nullptr);
    }

    Atomic* turret = Atomics(model).front();
    // The setter returns the stored name on success; for a name it ignores it returns null.
    EXPECT_STREQ(engine::AtomicSetName(turret, "Turret"), "Turret");
    const std::string bytes = Written(model);
    ASSERT_EQ(CountChunks(bytes, engine::kAtomicNamePluginId), 1);
    const std::size_t body = ChunkBody(bytes, engine::kAtomicNamePluginId);
    // The length word of a chunk header lies 8 bytes before the body. Six letters and the
    // terminating zero make 7.
    EXPECT_EQ(WordAt(bytes, body - 8), 7u);
    // The explicit length keeps the zero in the expected string; built from the literal alone, it
    // would stop after six letters and the comparison would fail.
    EXPECT_EQ(bytes.substr(body, 7), std::string("Turret\0", 7));

    Clump* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    // Reading reverses the atomics.
    EXPECT_STREQ(engine::AtomicGetName(Atomics(read).back()), "Turret");
    ExpectStableRoundTrip(read);
    engine::ClumpDestroy(model);
    engine::ClumpDestroy(read);
}

TEST_F(AtomicNameTest, AnEmptyNameChangesNothingAndACopyStartsUnnamed) {
    Atomic* atomic = engine::AtomicCreate();
    engine::AtomicSetName(atomic, "Hull");
    // Null and the empty string are both refused with a null result, and the earlier name stays. A
    // name can therefore not be cleared this way.
    EXPECT_EQ(engine::AtomicSetName(atomic, ""), nullptr);
    EXPECT_EQ(engine::AtomicSetName(atomic, nullptr), nullptr);
    EXPECT_STREQ(engine::AtomicGetName(atomic), "Hull");
    // Cloning does not carry the name over, so code that needs it on the copy has to set it again.
    Atomic* copy = engine::AtomicClone(atomic);
    EXPECT_EQ(engine::AtomicGetName(copy), nullptr);
    engine::AtomicDestroy(copy);
    engine::AtomicDestroy(atomic);
}

TEST_F(AtomicNameTest, ANameFromAFileIsAlwaysTerminated) {
    Clump* model = MakeTestModel();
    engine::AtomicSetName(Atomics(model).front(), "Barrel");
    std::string bytes = Written(model);
    // The terminator becomes a letter: the name read must still end where its record ends.
    bytes[ChunkBody(bytes, engine::kAtomicNamePluginId) + 6] = 'X';
    Clump* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    const char* name = engine::AtomicGetName(Atomics(read).back());
    ASSERT_NE(name, nullptr);
    // All seven bytes of the record are kept, the altered one included, so the reader has to
    // supply a zero of its own behind them. Were the last byte overwritten instead, the length
    // would be 6.
    EXPECT_EQ(std::strlen(name), 7u);
    EXPECT_STREQ(name, "BarrelX");
    engine::ClumpDestroy(read);
    engine::ClumpDestroy(model);
}

class ClumpHelpersTest : public ModelToolkitsTest {
protected:
    // Atomics of one point geometry each on a chain of frames root, child, grandchild: the first atomic of the clump
    // sits on the grandchild.
    Clump* MakeChain() {
        Clump* clump = engine::ClumpCreate();
        frames_[0] = engine::FrameCreate();
        engine::ClumpSetFrame(clump, frames_[0]);
        // Starts at 1 because frame 0 is already the clump's root; each new frame hangs below the
        // one before it.
        for (std::int32_t i = 1; i < 3; ++i) {
            frames_[i] = engine::FrameCreate();
            engine::FrameAddChild(frames_[i - 1], frames_[i]);
        }
        for (engine::EngineFrame* frame : frames_) {
            Atomic* atomic = engine::AtomicCreate();
            engine::Geometry* geometry = MakePointGeometry(4.0f);
            engine::AtomicSetGeometry(atomic, geometry, 0);
            // Drops the creator's reference. The atomic holds its own from the call above, so the
            // geometry lives on.
            engine::GeometryDestroy(geometry);
            engine::AtomicSetFrame(atomic, frame);
            engine::ClumpAddAtomic(clump, atomic); // newest first: the grandchild's atomic ends up first
        }
        return clump;
    }

    // Filled by MakeChain from root (0) to grandchild (2). The list of atomics runs the other way:
    // atomics[0] sits on frames_[2] and atomics[2] on frames_[0].
    engine::EngineFrame* frames_[3] = {};
};

TEST_F(ClumpHelpersTest, TheTopAtomicIsFoundUpTheChainOfFrames) {
    Clump* clump = MakeChain();
    const std::vector<Atomic*> atomics = Atomics(clump);
    ASSERT_EQ(AtomicGetFrame(atomics.front()), frames_[2]);
    EXPECT_EQ(engine::FindAtomicOnParentFrame(clump, atomics.front()), atomics[1]);
    // The root frame has no parent, so the search ends with null instead of returning the atomic
    // itself.
    EXPECT_EQ(engine::FindAtomicOnParentFrame(clump, atomics.back()), nullptr);
    EXPECT_EQ(engine::FindTopAtomic(clump), atomics.back());
    EXPECT_EQ(AtomicGetFrame(engine::FindTopAtomic(clump)), frames_[0]);

    EXPECT_TRUE(engine::IsFrameAncestorOf(&atomics.back()->object, &atomics.front()->object));
    // An object counts as an ancestor of itself; callers that need a strict ancestor must rule out
    // equality.
    EXPECT_TRUE(engine::IsFrameAncestorOf(&atomics.front()->object, &atomics.front()->object));
    EXPECT_FALSE(engine::IsFrameAncestorOf(&atomics.front()->object, &atomics.back()->object));
    EXPECT_TRUE(engine::IsOnChildFrame(&atomics[1]->object, &atomics[0]->object));
    // The child test accepts one step only: atomics[2] is two frames above atomics[0], an ancestor
    // but not the parent.
    EXPECT_FALSE(engine::IsOnChildFrame(&atomics[2]->object, &atomics[0]->object));
    EXPECT_TRUE(engine::FrameIsAncestorOf(frames_[0], &atomics[0]->object));
    EXPECT_FALSE(engine::FrameIsAncestorOf(nullptr, &atomics[0]->object));
    EXPECT_TRUE(engine::FrameIsParentOf(frames_[1], &atomics[0]->object));
    EXPECT_FALSE(engine::FrameIsParentOf(frames_[0], &atomics[0]->object));

    // An atomic without a frame is related to nothing: the helpers answer false or null whichever
    // side it is on.
    Atomic* loose = engine::AtomicCreate();
    EXPECT_FALSE(engine::IsFrameAncestorOf(&loose->object, &atomics[0]->object));
    EXPECT_FALSE(engine::FrameIsAncestorOf(frames_[0], &loose->object));
    EXPECT_EQ(engine::FindAtomicOnParentFrame(clump, loose), nullptr);
    engine::AtomicDestroy(loose);
    engine::ClumpDestroy(clump);
}

TEST_F(ClumpHelpersTest, ScalingGivesEveryGeometryTheDiameterAskedForAndLeavesAPointAlone) {
    Clump* clump = MakeChain();
    Atomic* first = Atomics(clump).front();
    engine::ScaleClumpAtomics(clump, 2.0f);
    // Radius 4 becomes 1: a factor of 0.25.
    EXPECT_NEAR(first->geometry->morphTargets[0].positions[0].x, 1.0f, 0.01f);
    engine::Sphere sphere{};
    // Recomputes the sphere from the vertices, so the check covers the scaled positions
    // themselves. A diameter of 2 means a radius of 1.
    engine::MorphTargetCalcBoundingSphere(&first->geometry->morphTargets[0], &sphere);
    EXPECT_NEAR(sphere.radius, 1.0f, 0.01f);

    // A geometry whose every vertex lies at one point has no radius: it keeps its vertices, none becomes NaN.
    engine::Geometry* point = MakePointGeometry(0.0f);
    engine::AtomicSetGeometry(first, point, 0);
    engine::GeometryDestroy(point);
    engine::ScaleClumpAtomics(clump, 2.0f);
    // An exact comparison also catches NaN, which equals nothing, 0 included.
    EXPECT_EQ(first->geometry->morphTargets[0].positions[0].x, 0.0f);
    engine::ClumpDestroy(clump);
}

} // namespace
} // namespace enginetest
