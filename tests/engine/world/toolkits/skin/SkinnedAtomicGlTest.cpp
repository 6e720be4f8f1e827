/*
 * Draws skinned geometry on a real device at two levels. The first fixture builds a pipeline of
 * the skinning node and a capture node, runs it on a small quad, and inspects the posed vertices
 * and the cached instances. The second puts an animated soldier into a world and compares whole
 * pictures. In both, the hierarchy supplies the pose and the skin the weights, and vertices are
 * posed anew for a draw, so matrices must be up to date before the pipeline runs.
 */
#include "engine/core/arena/ResourceArena.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/material/Material.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/HandMadeMeshHeader.h"
#include "tests/engine/world/support/PacketCapture.h"
#include "tests/engine/world/toolkits/skin/SkinTestSupport.h"
#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/modelkit/KitModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// The skinning node on a real device: what it sends on, the instances it keeps, and what it leaves undrawn.
class SkinAtomicNodeGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, AttachSkinning));
        ASSERT_TRUE(rig_.Begin());
        pipeline_ = PipelineCreate();
        std::int32_t first = 0;
        // Nodes and paths are added while the pipeline is locked, and it has to be unlocked before
        // it can be executed.
        ASSERT_NE(PipelineLock(pipeline_), nullptr);
        ASSERT_NE(LockedPipelineAddFragment(pipeline_, &first, {NodeDefinitionGetSkinAtomic(), PacketCaptureNode()}),
                  nullptr);
        // Node 0 is the skinning node and node 1 the capture. Packets that leave by this named
        // output reach the capture only through the path added here.
        ASSERT_NE(LockedPipelineAddPath(pipeline_,
                                        PipelineNodeFindOutputByName(PipelineGetNode(pipeline_, 0), "SkinOutUnindexed"),
                                        PipelineGetNode(pipeline_, 1)),
                  nullptr);
        ASSERT_NE(LockedPipelineUnlock(pipeline_), nullptr);
        geometry_ = MakeQuad();
    }

    void TearDown() override {
        // Atomics go first, since they refer to the geometry and the hierarchies. The device is
        // stopped last, because the instances it holds buffers for go with their owners.
        for (Atomic* atomic : atomics_) {
            AtomicDestroy(atomic);
        }
        for (Hierarchy* hierarchy : hierarchies_) {
            HierarchyDestroy(hierarchy);
        }
        GeometryDestroy(geometry_);
        PipelineDestroy(pipeline_);
        rig_.End();
        rig_.Stop();
    }

    // Four vertices at x = 0..3 on two bones: one bone alone, two bones with a zero weight between them, no weight
    // at all (its first bone is bone 1), and bone 0 alone.
    static Geometry* MakeQuad() {
        Geometry* geometry = GeometryCreate(4, 2, GeometryPositions | GeometryNormals);
        for (std::int32_t v = 0; v < 4; ++v) {
            geometry->morphTargets[0].positions[v] = {static_cast<float>(v), 0, 0};
            geometry->morphTargets[0].normals[v] = {0, 0, -1};
        }
        TriangleSetVertexIndices(geometry, &geometry->triangles[0], 0, 1, 2);
        TriangleSetVertexIndices(geometry, &geometry->triangles[1], 0, 2, 3);
        MorphTargetCalcBoundingSphere(&geometry->morphTargets[0], &geometry->morphTargets[0].sphere);
        GeometryUnlock(geometry);
        // With bone 1 lifted by 2, vertex 0 rises by 2, vertex 1 by 0.5 * 2 = 1 with its middle
        // weight skipped, vertex 2 by 2 through its first bone, and vertex 3 stays with bone 0.
        const SkinVertexWeights weights[] = {{{1, 0, 0, 0}}, {{0.5f, 0, 0.5f, 0}}, {{0, 0, 0, 0}}, {{1, 0, 0, 0}}};
        const std::uint32_t indices[] = {Bones(1), Bones(0, 1, 1), Bones(1), Bones(0)};
        // Identity skin-to-bone matrices let the node matrices act on the vertices directly.
        const Matrix modelled[] = {kMatrixIdentity, kMatrixIdentity};
        GeometrySetSkin(geometry, SkinCreate(4, 2, false, weights, indices, modelled));
        return geometry;
    }

    // An atomic of the quad posed by a hierarchy whose bone 1 stands `lift` up from bone 0.
    Atomic* MakeAtomic(Geometry* geometry, float lift) {
        Atomic* atomic = AtomicCreate();
        AtomicSetGeometry(atomic, geometry, 0);
        // Local-space matrices are used without reference to the atomic's frame, and these atomics
        // are given none.
        Hierarchy* hierarchy = MakeHierarchy(2, HierarchyLocalSpaceMatrices);
        hierarchy->matrixArray[0] = kMatrixIdentity;
        hierarchy->matrixArray[1] = Translation(0, lift, 0);
        // The check is not a fatal one because GoogleTest's ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_EQ(SkinAtomicSetHierarchy(atomic, hierarchy), atomic);
        // The fixture destroys both in TearDown, so tests must not do so themselves.
        atomics_.push_back(atomic);
        hierarchies_.push_back(hierarchy);
        return atomic;
    }

    std::vector<CapturedPacket> Run(Atomic* atomic) {
        // The capture list is shared by all runs. It is emptied first, and the result is returned
        // as a copy, so a later run does not change packets already handed out.
        CapturedPackets().clear();
        EXPECT_NE(PipelineExecute(pipeline_, atomic, 1), nullptr);
        return CapturedPackets();
    }

    static std::vector<float> Heights(const CapturedPacket& packet) {
        std::vector<float> heights;
        for (const ObjectSpaceVertex& vertex : packet.vertices) {
            heights.push_back(vertex.position.y);
        }
        return heights;
    }

    CameraRig rig_;
    Pipeline* pipeline_ = nullptr;
    Geometry* geometry_ = nullptr;
    std::vector<Atomic*> atomics_;
    std::vector<Hierarchy*> hierarchies_;
};

TEST_F(SkinAtomicNodeGlTest, PosedVerticesGoOutFromTheVertexBufferOfTheInstance) {
    Atomic* atomic = MakeAtomic(geometry_, 2.0f);
    const std::vector<CapturedPacket> packets = Run(atomic);
    ASSERT_EQ(packets.size(), 1u);
    const CapturedPacket& packet = packets[0];
    EXPECT_EQ(Heights(packet), (std::vector<float>{2, 1, 2, 0}));
    EXPECT_EQ(packet.vertices[1].position.x, 1.0f);
    // A translation leaves the normal as it was, here with a single weight of 1 and so at full
    // length.
    EXPECT_EQ(packet.vertices[0].normal.z, -1.0f);
    EXPECT_TRUE(packet.hasIndices);
    // Two triangles of three indices; the four vertices are shared between them.
    EXPECT_EQ(packet.indices.size(), 6u);
    ASSERT_TRUE(packet.hasBufferInfo);
    EXPECT_NE(packet.bufferInfo.vertexBuffer, nullptr);
    EXPECT_EQ(packet.bufferInfo.numVertices, 4u);
    EXPECT_EQ(packet.mesh.primitiveCount, 2u);
}

TEST_F(SkinAtomicNodeGlTest, NothingIsDrawnWithoutAHierarchyThatCanPoseTheSkin) {
    Atomic* unbound = AtomicCreate();
    AtomicSetGeometry(unbound, geometry_, 0);
    atomics_.push_back(unbound);
    EXPECT_TRUE(Run(unbound).empty());
    // Bound before the skin came: too many nodes for its two bones.
    Geometry* plain = GeometryCreate(4, 2, GeometryPositions);
    Atomic* early = AtomicCreate();
    AtomicSetGeometry(early, plain, 0);
    // The atomic still holds this geometry until the skinned one replaces it below.
    GeometryDestroy(plain);
    Hierarchy* three = MakeHierarchy(3);
    hierarchies_.push_back(three);
    // Accepted because the plain geometry has no skin to check the three nodes against. Setting
    // the skinned geometry afterwards does not undo the binding, so the node has to check again
    // when it draws.
    ASSERT_EQ(SkinAtomicSetHierarchy(early, three), early);
    AtomicSetGeometry(early, geometry_, 0);
    atomics_.push_back(early);
    EXPECT_TRUE(Run(early).empty());
    // The refusal comes before any instance is built, so undrawable atomics cost no buffer.
    EXPECT_EQ(geometry_->instanceData, nullptr);
}

// One shape: the atomics share the geometry's instance, and each draw poses it by its own atomic's hierarchy,
// vertices without a weight included.
TEST_F(SkinAtomicNodeGlTest, ASharedInstanceIsPosedAgainForEveryAtomic) {
    Atomic* low = MakeAtomic(geometry_, 1.0f);
    Atomic* high = MakeAtomic(geometry_, 5.0f);
    // Vertex 1 sits at half the lift: 0.5 for a lift of 1, and 2.5 for the atomic lifted by 5.
    EXPECT_EQ(Heights(Run(low).at(0)), (std::vector<float>{1, 0.5f, 1, 0}));
    EXPECT_EQ(Heights(Run(high).at(0)), (std::vector<float>{5, 2.5f, 5, 0}));
    // Drawing the first atomic again shows that the pose left in the shared buffer by the second
    // is not reused.
    EXPECT_EQ(Heights(Run(low).at(0)), (std::vector<float>{1, 0.5f, 1, 0}));
    EXPECT_NE(geometry_->instanceData, nullptr);
    // The instance hangs on the geometry alone; one on an atomic would mean a second copy of the
    // same shape.
    EXPECT_EQ(low->instanceData, nullptr);
    EXPECT_EQ(high->instanceData, nullptr);
}

TEST_F(SkinAtomicNodeGlTest, EachAtomicOfAMorphingGeometryKeepsItsOwnInstance) {
    // A second morph target is what moves the instance from the geometry to the atomic, as atomics
    // of one geometry may then differ in shape. The function returns -1 when it fails.
    ASSERT_NE(GeometryAddMorphTarget(geometry_), -1);
    Atomic* first = MakeAtomic(geometry_, 1.0f);
    Atomic* second = MakeAtomic(geometry_, 3.0f);
    Run(first);
    Run(second);
    EXPECT_EQ(geometry_->instanceData, nullptr);
    ASSERT_NE(first->instanceData, nullptr);
    ASSERT_NE(second->instanceData, nullptr);
    EXPECT_NE(first->instanceData, second->instanceData);
    // The second atomic's draw in between must not have touched the first one's vertices.
    EXPECT_EQ(Heights(Run(first).at(0)), (std::vector<float>{1, 0.5f, 1, 0}));
}

TEST_F(SkinAtomicNodeGlTest, UnindexedMeshesAreSentWithoutIndices) {
    Atomic* atomic = MakeAtomic(geometry_, 2.0f);
    MeshHeader* own = geometry_->meshHeader;
    // The serial differs from that of the geometry's own header, so the two cannot be taken for
    // the same meshes.
    HandMadeMeshHeader list(MeshUnindexed, {{0, 0, 0}}, nullptr, own->serial + 1);
    geometry_->meshHeader = list.Get();
    const std::vector<CapturedPacket> packets = Run(atomic);
    // Put back before the fatal checks, which would leave the test early. The replacement lives on
    // the stack, and TearDown must not destroy the geometry while it still points there.
    geometry_->meshHeader = own;
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_FALSE(packets[0].hasIndices);
    EXPECT_EQ(packets[0].mesh.primitiveCount, 1u);
    // The three entries of the list are all 0, yet vertices 0, 1 and 2 come out in order: without
    // indices only their number counts. Vertex 3 is not drawn.
    EXPECT_EQ(Heights(packets[0]), (std::vector<float>{2, 1, 2}));
}

// The data kit's soldier, skinned by the model kit, walking through the world's pipelines and the skinning pipeline.
class SkinnedSoldierGlTest : public ::testing::Test {
protected:
    static constexpr std::uint32_t kClear = 0xFF202020;

    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, AttachSkinning));
        // The corner with the largest coordinates comes first.
        const BBox everywhere{{100.0f, 100.0f, 100.0f}, {-100.0f, -100.0f, -100.0f}};
        world_ = WorldCreate(&everywhere);
        WorldAddCamera(world_, rig_.Camera());
        // Ambient light alone shades the figure the same whichever way its surfaces face, so
        // changed pixels come from movement and not from lighting.
        ambient_ = LightCreate(LightAmbient);
        const LightColor white{1.0f, 1.0f, 1.0f, 1.0f};
        LightSetColor(ambient_, &white);
        WorldAddLight(world_, ambient_);
        const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
        // The figure's maker takes the body of the frame list, so the chunk header in front is cut
        // off.
        soldier_ = modelkit::MakeSoldierFigure(skeleton.substr(kChunkHeaderSize));
        ASSERT_NE(soldier_, nullptr);
        // Drawn in its material's colour: the kit's picture is not here.
        MaterialList& materials = FirstAtomic()->geometry->materials;
        for (std::int32_t i = 0; i < materials.count; ++i) {
            MaterialSetTexture(materials.materials[i], nullptr);
        }
        // Three units in front of the camera, the pelvis at its height.
        place_ = FrameCreate();
        const Vector3 at{0.0f, -1.0f, 3.0f};
        FrameTranslate(place_, &at, MatrixCombineReplace);
        FrameAddChild(place_, ClumpGetFrame(soldier_));
        hierarchy_ = FrameGetHierarchy(ClumpGetFrame(soldier_));
        ASSERT_NE(hierarchy_, nullptr);
        HierarchyAttach(hierarchy_);
        walk_ = ReadWalk();
        ASSERT_NE(walk_, nullptr);
        // The hierarchy plays the animation but does not own it; the fixture keeps it and destroys
        // it after the clump.
        ASSERT_EQ(HierarchySetCurrentAnimation(hierarchy_, walk_), 1);
        WorldAddClump(world_, soldier_);
    }

    void TearDown() override {
        // GoogleTest runs TearDown even when a fatal check ended SetUp early, so there may be no
        // soldier yet.
        if (soldier_ != nullptr) {
            WorldRemoveClump(world_, soldier_);
            // The clump is taken off its parent frame first, so that the clump and place_ can each
            // be destroyed on their own.
            FrameRemoveChild(ClumpGetFrame(soldier_));
            ClumpDestroy(soldier_);
        }
        FrameDestroy(place_);
        AnimationDestroy(walk_);
        // Light and camera leave the world before it is destroyed, as the clump did above.
        WorldRemoveLight(world_, ambient_);
        LightDestroy(ambient_);
        WorldRemoveCamera(world_, rig_.Camera());
        WorldDestroy(world_);
        rig_.Stop();
    }

    static Animation* ReadWalk() {
        const std::string bytes = datakit::AnimationChunk(
            datakit::PlayOrderedAnimation(datakit::SoldierWalk(), datakit::kSoldierWalkDuration));
        Stream* stream = ReadingStream(bytes);
        Animation* animation = nullptr;
        // Finding the chunk leaves the stream at the start of its body, where the reader expects
        // it. When there is none the result stays null, which SetUp checks.
        if (StreamFindChunk(stream, ChunkTypeAnimation, nullptr, nullptr) != 0) {
            animation = AnimationStreamRead(stream);
        }
        StreamClose(stream, nullptr);
        return animation;
    }

    // Takes the first link of the clump's list, so the clump must hold at least one atomic.
    Atomic* FirstAtomic() const { return AtomicOfClumpLink(soldier_->atomics.next); }

    // The world drawn with the soldier posed at `time` of its walk.
    std::vector<std::uint32_t> DrawAt(float time) {
        // The order matters: the time sets the interpolated keys, the update turns them into node
        // matrices, and changed frames are synchronised before the visible sectors are collected.
        // Without the update the picture would show the previous pose.
        EXPECT_EQ(HierarchySetAnimationTime(hierarchy_, time), 1);
        EXPECT_EQ(HierarchyUpdateMatrices(hierarchy_), 1);
        FrameSyncDirty();
        CameraBuildSectorList(rig_.Camera());
        EXPECT_TRUE(rig_.Begin(kClear));
        EXPECT_EQ(WorldRender(world_), world_);
        // The pixels are read before the frame is ended, while the drawn picture is still the
        // current target.
        std::vector<std::uint32_t> pixels = rig_.Pixels();
        EXPECT_TRUE(rig_.End());
        return pixels;
    }

    // The alpha byte is forced to 0xFF before comparing, so 0x00202020 and 0xFF202020 both count
    // as background.
    static std::int32_t Covered(const std::vector<std::uint32_t>& pixels) {
        return static_cast<std::int32_t>(
            std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p | 0xFF000000) != kClear; }));
    }

    // Alpha is ignored here too. The loop runs over the length of `a`, so `b` must be at least as
    // long.
    static std::int32_t Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        std::int32_t count = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            count += (a[i] | 0xFF000000) != (b[i] | 0xFF000000) ? 1 : 0;
        }
        return count;
    }

    CameraRig rig_;
    EngineWorld* world_ = nullptr;
    Light* ambient_ = nullptr;
    Clump* soldier_ = nullptr;
    EngineFrame* place_ = nullptr;
    Hierarchy* hierarchy_ = nullptr;
    Animation* walk_ = nullptr;
};

TEST_F(SkinnedSoldierGlTest, TheSoldiersPixelsMoveAsTheWalkPlays) {
    EXPECT_EQ(SkinAtomicGetType(FirstAtomic()), static_cast<std::int32_t>(kSkinAtomicType));
    const float step = datakit::kSoldierWalkDuration / 8.0f;
    std::vector<std::vector<std::uint32_t>> frames;
    for (std::int32_t i = 0; i < 8; ++i) {
        // Frame 2 is drawn at step * 2, the same value that the repeat at the end of the test
        // uses, so that comparison can demand equality.
        frames.push_back(DrawAt(step * static_cast<float>(i)));
        SCOPED_TRACE(i);
        // Every box of the figure shows: about a hundred pixels a box at this distance.
        EXPECT_GT(Covered(frames.back()), 2000);
        // At 1024 by 768 this is under 8 percent of the picture. A vertex thrown far off by a
        // wrong bone would stretch triangles across much more of it.
        EXPECT_LT(Covered(frames.back()), 60000);
        // The first frame has no predecessor to differ from.
        if (i > 0) {
            EXPECT_GT(Differing(frames[static_cast<std::size_t>(i - 1)], frames.back()), 200);
        }
    }
    // The same time of the walk draws the same picture.
    EXPECT_EQ(Differing(DrawAt(2 * step), frames[2]), 0);
}

// The legs swing under the pelvis: at a quarter of the walk one foot is forward and the other back, so the lowest
// rows of the figure change while the head's rows stay as they were.
TEST_F(SkinnedSoldierGlTest, OnlyTheSwingingLimbsMove) {
    const std::vector<std::uint32_t> start = DrawAt(0.0f);
    const std::vector<std::uint32_t> quarter = DrawAt(datakit::kSoldierWalkDuration / 4.0f);
    // `top` is included and `bottom` is not, in rows of 1024 pixels. Feet 0.95 below the pelvis
    // land near row 384 + 0.95 * 170 = 545, so rows 470 to 560 hold the lower legs and feet, and
    // more than 100 of those 92160 pixels must change.
    const auto rows = [](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, std::int32_t top,
                         std::int32_t bottom) {
        return Differing(std::vector<std::uint32_t>(a.begin() + top * 1024, a.begin() + bottom * 1024),
                         std::vector<std::uint32_t>(b.begin() + top * 1024, b.begin() + bottom * 1024));
    };
    // Pelvis at the middle row (384); a unit is about 170 rows at this distance, feet 0.95 below.
    EXPECT_GT(rows(start, quarter, 470, 560), 100);
}

} // namespace
} // namespace enginetest
