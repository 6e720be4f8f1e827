/*
 * Builds one model with the data of several toolkits, writes it, checks that each plugin's chunk
 * is present, then reads it back and compares names, user data, animation and levels of detail. It
 * shows that the toolkits' chunks can share one stream without disturbing each other.
 */
#include "tests/engine/world/toolkits/support/ToolkitModel.h"
#include "engine/world/toolkits/collision/Collision.h"
#include "engine/world/toolkits/keyframe/ClumpAnimationList.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/toolkits/support/ModelToolkitsTest.h"

#include <set>

namespace enginetest {
namespace {

class ToolkitModelTest : public ModelToolkitsTest {};

TEST_F(ToolkitModelTest, AModelCarryingEveryToolkitsDataReadsBackAndWritesTheSameBytes) {
    engine::Clump* model = MakeToolkitModel();
    const std::string bytes = Written(model);
    // A set records presence, not number, so the count of 1 below holds however many chunks of a
    // type there are.
    std::set<std::uint32_t> types;
    for (const ChunkAt& chunk : ChunkTree(bytes)) {
        types.insert(chunk.type);
    }
    for (const std::uint32_t plugin : {engine::kCollisionPluginId, engine::kKeyframeAnimationPluginId,
                                       engine::kUserDataPluginId, engine::kLodPluginId, engine::kAtomicNamePluginId}) {
        EXPECT_EQ(types.count(plugin), 1u) << plugin;
    }
    engine::Clump* read = Read(bytes);
    ASSERT_NE(read, nullptr);
    // Collected in a set because reading changes the order of the atomics.
    std::set<std::string> names;
    for (engine::Atomic* atomic : Atomics(read)) {
        names.insert(engine::AtomicGetName(atomic));
        EXPECT_NE(engine::GeometryGetCollisionData(atomic->geometry), nullptr);
    }
    EXPECT_EQ(names, (std::set<std::string>{"part0", "part1", "part2"}));
    const engine::UserDataArray* keywords = engine::FrameGetUserDataArray(engine::ClumpGetFrame(read)->firstChild, 0);
    ASSERT_NE(keywords, nullptr);
    EXPECT_STREQ(engine::UserDataArrayGetString(keywords, 0), "turret\tgun");
    // The second string was null when written and must come back as null, not as an empty string.
    EXPECT_EQ(engine::UserDataArrayGetString(keywords, 1), nullptr);
    EXPECT_EQ(engine::FrameGetAnimationTag(engine::ClumpGetFrame(read)->firstChild), 1);
    EXPECT_EQ(engine::SequenceGetNumInterpolators(
                  engine::FrameFindTranslateSequence(engine::ClumpGetFrame(read)->firstChild, "walk")),
              2);
    EXPECT_STREQ(engine::ClumpAnimationsOf(read)->stopped->next->name, "walk");
    // Taken from the back because reading reverses the atomics. Its current level is 1, so that
    // slot must hold the atomic's own geometry.
    engine::Atomic* detailed = Atomics(read).back();
    EXPECT_EQ(engine::LODAtomicGetCurrentLevel(detailed), 1);
    EXPECT_EQ(engine::LODAtomicGetGeometry(detailed, 1), detailed->geometry);
    EXPECT_EQ(engine::LODAtomicGetGeometry(detailed, 4)->numVertices, 5);
    ExpectStableRoundTrip(read);
    engine::ClumpDestroy(read);
    engine::ClumpDestroy(model);
}

} // namespace
} // namespace enginetest
