/*
 * Runs atomics and world sectors through the device instance nodes and checks the records and
 * vertex buffers that result. Each pipeline is an instance node whose indexed and unindexed
 * outputs both lead to a capture node, so Run can return the packets whichever way they leave.
 * Between runs the tests change locks, blends, mesh headers or serials, then compare buffer
 * pointers to see whether a buffer was kept or made again. The whole test takes place inside one
 * open frame of the rig.
 */
#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/pipelines/InstanceRecords.h"
#include "engine/world/pipelines/WorldPipelineNodes.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/sectors/World.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/engine/world/support/HandMadeMeshHeader.h"
#include "tests/engine/world/support/PacketCapture.h"
#include "tests/engine/world/support/TestModels.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// The device's instance nodes on a real device: their records in the resource arena, the vertex buffers they make
// and when they make them again.
class DeviceInstanceGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, [] { return WorldPluginAttach() != 0; }));
        // The frame stays open for the whole test; TearDown ends it only after the atomics and
        // pipelines are gone.
        ASSERT_TRUE(rig_.Begin());
        atomics_ = BuildWithUnindexed(NodeDefinitionGetAtomicInstance(), "AtomicInstanceOutUnindexed");
        sectors_ = BuildWithUnindexed(NodeDefinitionGetWorldSectorInstance(), "OutputUnindexed");
        ASSERT_NE(atomics_, nullptr);
        ASSERT_NE(sectors_, nullptr);
    }

    void TearDown() override {
        for (Atomic* atomic : made_) {
            AtomicDestroy(atomic);
        }
        PipelineDestroy(atomics_);
        PipelineDestroy(sectors_);
        rig_.End();
        rig_.Stop();
    }

    // The instance node with both outputs leading to the capture node.
    static Pipeline* BuildWithUnindexed(NodeDefinition* instance, const char* unindexed) {
        Pipeline* pipeline = PipelineCreate();
        std::int32_t first = 0;
        // The steps run in this order and stop at the first failure. The fragment must come before
        // the path, since it puts the instance node at 0 and the capture node at 1, which the path
        // then looks up.
        if (PipelineLock(pipeline) == nullptr ||
            LockedPipelineAddFragment(pipeline, &first, {instance, PacketCaptureNode()}) == nullptr ||
            LockedPipelineAddPath(pipeline, PipelineNodeFindOutputByName(PipelineGetNode(pipeline, 0), unindexed),
                                  PipelineGetNode(pipeline, 1)) == nullptr ||
            LockedPipelineUnlock(pipeline) == nullptr) {
            PipelineDestroy(pipeline);
            return nullptr;
        }
        return pipeline;
    }

    // Atomics are kept in made_ for TearDown. Tests then drop their own hold on the geometry with
    // GeometryDestroy and go on using the pointer, which is valid because the atomic keeps the
    // geometry alive.
    Atomic* MakeAtomic(Geometry* geometry) {
        Atomic* atomic = AtomicCreate();
        AtomicSetGeometry(atomic, geometry, 0);
        made_.push_back(atomic);
        return atomic;
    }

    // Returns a copy, so packets from one run can still be read after the next run clears the
    // shared list.
    static std::vector<CapturedPacket> Run(Pipeline* pipeline, void* object, bool succeeds = true) {
        CapturedPackets().clear();
        EXPECT_EQ(PipelineExecute(pipeline, object, 1) != nullptr, succeeds);
        return CapturedPackets();
    }

    // The cast is unchecked: a software record can sit in the same entry, so a test that may meet
    // one looks at kind first.
    static D3D7InstanceRecord* Record(ResourceEntry* entry) {
        return entry != nullptr ? static_cast<D3D7InstanceRecord*>(ResourceEntryData(entry)) : nullptr;
    }

    CameraRig rig_;
    Pipeline* atomics_ = nullptr;
    Pipeline* sectors_ = nullptr;
    std::vector<Atomic*> made_;
};

TEST_F(DeviceInstanceGlTest, AtomicsOfAOneShapeGeometryShareOneOptimisedBuffer) {
    Geometry* geometry = MakeRingGeometry(6, GeometryPositions | GeometryPreLit, {});
    Atomic* first = MakeAtomic(geometry);
    Atomic* second = MakeAtomic(geometry);
    GeometryDestroy(geometry);
    // As a geometry read from a file: nothing changed since. (A new record leaves the lock flags for the next.)
    geometry->lockFlags = 0;
    const auto packets = Run(atomics_, first);
    ASSERT_EQ(packets.size(), 1u);
    // With a single morph target the record hangs on the geometry, where both atomics find it;
    // their own instanceData stays null.
    D3D7InstanceRecord* record = Record(geometry->instanceData);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, InstanceKind::Device);
    EXPECT_TRUE(record->optimized);
    EXPECT_EQ(packets[0].bufferInfo.vertexBuffer, record->vertexBuffer.Get());
    EXPECT_EQ(packets[0].mesh.primitiveCount, 4u);
    EXPECT_EQ(packets[0].indices.size(), 12u);
    // A new atomic's first blend counts as a change of shape, which an optimised buffer cannot take in: the shared
    // record gets a buffer it can fill. From then on every frame reuses it.
    Run(atomics_, second);
    EXPECT_EQ(Record(geometry->instanceData), record);
    EXPECT_EQ(first->instanceData, nullptr);
    // Taken only now, because the second atomic's first run may have replaced the optimised
    // buffer.
    platform::d3d::VertexBuffer* buffer = record->vertexBuffer.Get();
    Run(atomics_, first);
    Run(atomics_, second);
    EXPECT_EQ(record->vertexBuffer.Get(), buffer) << "no further buffer";
}

TEST_F(DeviceInstanceGlTest, MorphingAtomicsHaveTheirOwnRecordsRefreshedInPlace) {
    Geometry* geometry = MakeRingGeometry(5, GeometryPositions | GeometryPreLit, {});
    // A second morph target lets each atomic show its own blend, so one shared record would not
    // do.
    GeometryAddMorphTarget(geometry);
    Atomic* first = MakeAtomic(geometry);
    Atomic* second = MakeAtomic(geometry);
    GeometryDestroy(geometry);
    Run(atomics_, first);
    Run(atomics_, second);
    ASSERT_NE(first->instanceData, nullptr);
    ASSERT_NE(second->instanceData, nullptr);
    EXPECT_NE(first->instanceData, second->instanceData);
    D3D7InstanceRecord* record = Record(first->instanceData);
    EXPECT_FALSE(record->optimized);
    platform::d3d::VertexBuffer* buffer = record->vertexBuffer.Get();

    // Positions locked: only the shape is refreshed, into the same buffer.
    geometry->morphTargets[0].positions[1].y = 3.0f;
    geometry->preLitColors[1] = {9, 9, 9, 9};
    GeometryLock(geometry, GeometryLockPositions);
    auto packets = Run(atomics_, first);
    EXPECT_EQ(record->vertexBuffer.Get(), buffer);
    EXPECT_EQ(record->vertices[1].position.y, 3.0f);
    // The test wrote {9, 9, 9, 9}, but the position lock alone was set, so the vertex still has
    // the colour from the first run.
    EXPECT_EQ(record->vertices[1].color, 0xFF288040u) << "colours are not refreshed for positions";
    // The refresh uses the lock up, or the next frame would fill the buffer again.
    EXPECT_EQ(geometry->lockFlags, 0);

    // The atomic's blend moved: its shape is refreshed even without a lock.
    first->interpolation = {AtomicInterpolateVertices, 0, 1, 1.0f, 1.0f, 0.5f};
    geometry->morphTargets[1].positions[1].y = 5.0f;
    Run(atomics_, first);
    EXPECT_EQ(record->vertices[1].position.y, 4.0f);
    // The refresh clears the flag, so an unchanged blend is not worked out again.
    EXPECT_EQ(first->interpolation.flags & AtomicInterpolateVertices, 0u);
}

TEST_F(DeviceInstanceGlTest, AnOptimisedBufferIsMadeAgainForAFullRefresh) {
    Geometry* geometry = MakeRingGeometry(5, GeometryPositions | GeometryPreLit, {});
    Atomic* atomic = MakeAtomic(geometry);
    GeometryDestroy(geometry);
    Run(atomics_, atomic);
    D3D7InstanceRecord* record = Record(geometry->instanceData);
    ASSERT_TRUE(record->optimized);
    geometry->preLitColors[1] = {1, 2, 3, 4};
    // Everything but the triangles is locked: the mesh header keeps its serial, so the record
    // stays and just its buffer has to change.
    GeometryLock(geometry, GeometryLockAll & ~GeometryLockTriangles);
    const auto packets = Run(atomics_, atomic);
    EXPECT_EQ(Record(geometry->instanceData), record);
    EXPECT_FALSE(record->optimized) << "left unoptimised, so that later locks can fill it";
    // Red 1, green 2, blue 3 and alpha 4 are packed with alpha in the top byte.
    EXPECT_EQ(record->vertices[1].color, 0x04010203u);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].bufferInfo.vertexBuffer, record->vertexBuffer.Get());
    // Rebuilding the triangles gives a new header serial: a new record.
    GeometryLock(geometry, GeometryLockTriangles);
    GeometryUnlock(geometry);
    Run(atomics_, atomic);
    // The record is looked up again because the earlier pointer belongs to the one that was
    // replaced.
    EXPECT_TRUE(Record(geometry->instanceData)->optimized);
}

TEST_F(DeviceInstanceGlTest, UnindexedMeshesLeaveWithoutIndicesOneAfterAnother) {
    Geometry* geometry = MakeRingGeometry(7, GeometryPositions, {});
    Atomic* atomic = MakeAtomic(geometry);
    GeometryDestroy(geometry);
    MeshHeader* own = geometry->meshHeader;
    // Without indices only the lengths count: strips of 4 and 3 vertices use up the ring's 7 and
    // give 4 - 2 = 2 and 3 - 2 = 1 triangles. The second starts at vertex 4, right after the
    // first. The serial differs from the geometry's own, so the two headers cannot be taken for
    // one another.
    HandMadeMeshHeader strips(MeshTriangleStrip | MeshUnindexed, {{0, 0, 0, 0}, {}, {0, 0, 0}}, nullptr,
                              own->serial + 100);
    geometry->meshHeader = strips.Get();
    const auto packets = Run(atomics_, atomic);
    // Put back before the first ASSERT can leave the test, as the geometry would otherwise be
    // destroyed with a header that lives on this stack.
    geometry->meshHeader = own;
    ASSERT_EQ(packets.size(), 2u) << "the empty mesh has nothing to draw";
    EXPECT_FALSE(packets[0].hasIndices);
    EXPECT_EQ(packets[0].bufferInfo.firstVertex, 0u);
    EXPECT_EQ(packets[0].bufferInfo.numVertices, 4u);
    EXPECT_EQ(packets[0].mesh.primitiveCount, 2u);
    EXPECT_EQ(packets[1].bufferInfo.firstVertex, 4u);
    EXPECT_EQ(packets[1].bufferInfo.numVertices, 3u);
    EXPECT_EQ(packets[1].mesh.primitiveCount, 1u);
}

TEST_F(DeviceInstanceGlTest, AFormerSoftwareRecordIsReplacedByADeviceOne) {
    Geometry* geometry = MakeRingGeometry(5, GeometryPositions, {});
    Atomic* atomic = MakeAtomic(geometry);
    GeometryDestroy(geometry);
    Pipeline* software = BuildChain({NodeDefinitionGetSoftwareAtomicInstance(), PacketCaptureNode()});
    Run(software, atomic);
    PipelineDestroy(software);
    // The software record outlasts its pipeline, so the device node really does find a record of
    // the other kind.
    ASSERT_NE(geometry->instanceData, nullptr);
    const auto packets = Run(atomics_, atomic);
    ASSERT_EQ(packets.size(), 1u);
    D3D7InstanceRecord* record = Record(geometry->instanceData);
    EXPECT_EQ(record->kind, InstanceKind::Device);
    EXPECT_EQ(packets[0].bufferInfo.vertexBuffer, record->vertexBuffer.Get());
}

TEST_F(DeviceInstanceGlTest, SectorsAreInstancedOnceAndAgainForANewHeader) {
    std::vector<Vector3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    HandMadeMeshHeader header(MeshTriangleList, {{0, 1, 2, 2, 1, 3}}, nullptr, 500);
    // Made by hand and zeroed, so numVertices is 0 for the first run even though positions and a
    // mesh header are set.
    WorldSector sector{};
    sector.type = SectorTypeWorld;
    sector.positions = positions.data();
    sector.meshHeader = header.Get();
    EXPECT_TRUE(Run(sectors_, &sector).empty()) << "no vertices: nothing, and success";
    EXPECT_EQ(sector.instanceData, nullptr);
    sector.numVertices = 4;
    auto packets = Run(sectors_, &sector);
    ASSERT_EQ(packets.size(), 1u);
    // Sector vertices need no transform to reach world space, so the packet's matrix is marked as
    // identity.
    EXPECT_NE(packets[0].mesh.objectToWorld.flags & MatrixTypeIdentity, 0u);
    EXPECT_EQ(packets[0].mesh.dataObject, &sector);
    D3D7InstanceRecord* record = Record(sector.instanceData);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->optimized);
    platform::d3d::VertexBuffer* buffer = record->vertexBuffer.Get();
    Run(sectors_, &sector);
    EXPECT_EQ(Record(sector.instanceData)->vertexBuffer.Get(), buffer);
    // The serial alone changes, with the same header and vertices, so it must be what makes the
    // record out of date.
    header.Get()->serial = 501;
    Run(sectors_, &sector);
    ASSERT_NE(sector.instanceData, nullptr);
    EXPECT_EQ(Record(sector.instanceData)->serial, 501u);
    // The sector lives on the stack and no engine call destroys it, so its arena entry has to be
    // freed by hand.
    ResourcesFreeEntry(sector.instanceData);
}

} // namespace
} // namespace enginetest
