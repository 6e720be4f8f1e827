/*
 * Checks the instancing step that prepares geometry for drawing on the CPU: strips and lists
 * become plain triangle lists, with vertices reached by pointer and stride. The first tests call
 * the mesh conversion directly on hand-made headers. The fixture then runs the real node in a
 * two-node pipeline whose second node captures the packet, so a test can change the geometry, run
 * again and see what was refreshed. The instance record lives between runs on the geometry or on
 * the atomic, and the later tests look at where it is kept and when it is rebuilt.
 */
#include "engine/world/pipelines/SoftwareInstanceFill.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/pipelines/InstanceRecords.h"
#include "engine/world/pipelines/WorldPipelineNodes.h"
#include "tests/engine/world/support/HandMadeMeshHeader.h"
#include "tests/engine/world/support/PacketCapture.h"
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/support/WorldTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using Indices = std::vector<std::uint16_t>;

constexpr std::uint32_t kStride = sizeof(InstanceVertex);

// One header and what its conversion must give. Triangle indices are relative to the mesh's first
// vertex.
struct MeshCase {
    const char* name;
    std::uint32_t flags;
    std::vector<Indices> meshes;
    std::vector<Indices> expected; // per mesh, its triangle list
    // Compared only for meshes that yield triangles; the entries of the others are placeholders.
    std::vector<std::uint32_t> firstVertex;
};

TEST(SoftwareInstanceMeshesTest, StripsUnrollAndDropEmptyTrianglesListsKeepWholeTriangles) {
    // Odd strip triangles swap their first two corners to keep the winding: 4 5 6 7, rebased to 0
    // 1 2 3, gives (0, 1, 2) and (2, 1, 3). In 10 11 11 12 both triangles repeat a corner, so none
    // is left. A list of 7 indices keeps 2 whole triangles and drops the last index.
    const std::vector<MeshCase> cases{
        {"unindexed strip of five",
         MeshTriangleStrip | MeshUnindexed,
         {{0, 0, 0, 0, 0}},
         {{0, 1, 2, 2, 1, 3, 2, 3, 4}},
         {0}},
        {"indexed strip of repeats", MeshTriangleStrip, {{10, 11, 11, 12}}, {{}}, {10}},
        {"indexed strip turning", MeshTriangleStrip, {{4, 5, 6, 7}}, {{0, 1, 2, 2, 1, 3}}, {4}},
        {"strips too short for a triangle", MeshTriangleStrip, {{3, 4}, {}, {1, 2, 3}}, {{}, {}, {0, 1, 2}}, {3, 0, 1}},
        {"list with a partial triangle", MeshTriangleList, {{5, 6, 7, 7, 6, 8, 9}}, {{0, 1, 2, 2, 1, 3}}, {5}},
        {"unindexed lists follow each other",
         MeshTriangleList | MeshUnindexed,
         {{0, 0, 0}, {0, 0, 0}},
         {{0, 1, 2}, {0, 1, 2}},
         {0, 3}},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.name);
        HandMadeMeshHeader header(c.flags, c.meshes);
        const std::uint32_t room = SoftwareInstanceTriangleRoom(header.Get());
        // One element more than the promised room, holding a marker that must survive the
        // conversion.
        std::vector<std::uint16_t> triangles(std::size_t{room} * 3 + 1, 0xBEEF);
        // Only the addresses matter here: the conversion points into this array, and the largest
        // first vertex checked is 5.
        std::vector<InstanceVertex> vertices(16);
        std::vector<SoftwareInstanceMesh> records(c.meshes.size());
        SoftwareInstanceAtomicMeshes(records.data(), header.Get(), triangles.data(), vertices.data(), kStride);
        for (std::size_t m = 0; m < c.meshes.size(); ++m) {
            const SoftwareInstanceMesh& record = records[m];
            EXPECT_EQ(Indices(record.triangles, record.triangles + record.numIndices), c.expected[m]) << "mesh " << m;
            if (!c.expected[m].empty()) {
                EXPECT_EQ(record.vertices, vertices.data() + c.firstVertex[m]) << "mesh " << m;
            }
            EXPECT_EQ(record.stride, kStride);
        }
        EXPECT_EQ(triangles.back(), 0xBEEF) << "nothing written past the room the record has";
    }
}

TEST(SoftwareInstanceMeshesTest, AShortStripLendsNoRoomToTheOthers) {
    // Five indices make 5 - 2 = 3 triangles. The one-index strip must count as 0; taken as 1 - 2 =
    // -1 it would shrink the total to 2, too little for the other strip.
    HandMadeMeshHeader header(MeshTriangleStrip, {{1}, {0, 1, 2, 3, 4}});
    EXPECT_EQ(SoftwareInstanceTriangleRoom(header.Get()), 3u);
}

// Runs the software instance node on a ring of five vertices and keeps what it passes on.
class SoftwareInstanceNodeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        CapturedPackets().clear();
        pipeline_ = BuildChain({NodeDefinitionGetSoftwareAtomicInstance(), PacketCaptureNode()});
        ASSERT_NE(pipeline_, nullptr);
        geometry_ = MakeRingGeometry(5, GeometryPositions | GeometryPreLit | GeometryTextured, {});
        atomic_ = AtomicCreate();
        AtomicSetGeometry(atomic_, geometry_, 0);
        // The atomic now holds the geometry, so geometry_ stays usable until TearDown destroys the
        // atomic.
        GeometryDestroy(geometry_);
    }

    void TearDown() override {
        AtomicDestroy(atomic_);
        PipelineDestroy(pipeline_);
        WorldTest::TearDown();
    }

    // The reference points into the capture list, which the next call clears, so read the packet
    // before running again.
    const CapturedPacket& Run() {
        CapturedPackets().clear();
        EXPECT_EQ(PipelineExecute(pipeline_, atomic_, 1), pipeline_);
        EXPECT_EQ(CapturedPackets().size(), 1u);
        return CapturedPackets().front();
    }

    Pipeline* pipeline_ = nullptr;
    Geometry* geometry_ = nullptr;
    Atomic* atomic_ = nullptr;
};

TEST_F(SoftwareInstanceNodeTest, AMeshBecomesATriangleListOfObjectSpaceVertices) {
    const CapturedPacket& packet = Run();
    EXPECT_EQ(packet.mesh.primitiveType, static_cast<std::uint32_t>(PrimitiveTriangleList));
    // A ring of five vertices is a fan of 5 - 2 = 3 triangles, hence nine indices.
    EXPECT_EQ(packet.mesh.primitiveCount, 3u);
    EXPECT_EQ(packet.mesh.vertexCount, 5u);
    EXPECT_EQ(packet.mesh.flags, geometry_->flags);
    EXPECT_EQ(packet.mesh.dataObject, atomic_);
    EXPECT_EQ(packet.indices.size(), 9u);
    EXPECT_TRUE(packet.verticesExternal);
    ASSERT_EQ(packet.vertices.size(), 5u);
    // The ring's pre-lit red is 40 times the vertex number, so vertex 2 has {80, 128, 64, 255}.
    EXPECT_EQ(packet.vertices[2].color, 0xFF508040u) << "pre-lit colour as ARGB";
    EXPECT_EQ(packet.vertices[2].u, 2.0f);
}

TEST_F(SoftwareInstanceNodeTest, LockFlagsChooseWhatIsRefreshed) {
    Run();
    ResourceEntry* kept = geometry_->instanceData;
    ASSERT_NE(kept, nullptr);
    // Position and colour both change but only positions are locked, so the old colour must stay
    // in the record.
    geometry_->morphTargets[0].positions[2].y = 7.0f;
    geometry_->preLitColors[2] = {1, 2, 3, 4};
    GeometryLock(geometry_, GeometryLockPositions);
    const CapturedPacket& moved = Run();
    // The same entry is refreshed in place, not allocated again.
    EXPECT_EQ(geometry_->instanceData, kept);
    EXPECT_EQ(moved.vertices[2].position.y, 7.0f);
    EXPECT_EQ(moved.vertices[2].color, 0xFF508040u) << "colours were not locked";
    EXPECT_EQ(geometry_->lockFlags, 0);
    GeometryLock(geometry_, GeometryLockAll & ~GeometryLockTriangles);
    EXPECT_EQ(Run().vertices[2].color, 0x04010203u);
}

TEST_F(SoftwareInstanceNodeTest, ARecordOfTheDeviceKindIsRebuiltNotReadAsItsOwn) {
    // The device node's record of this geometry, as a switch of pipelines leaves it behind.
    MeshHeader* header = geometry_->meshHeader;
    const std::int32_t size = D3D7InstanceRecordSize(header->numMeshes, header->totalIndices, 5);
    ASSERT_NE(ResourcesAllocateEntry(geometry_, &geometry_->instanceData, size, InstanceReleaseVertexBuffer), nullptr);
    // Serial and counts match the geometry's own, so they cannot give the record away as foreign;
    // its kind has to.
    D3D7InstanceRecordInit(geometry_->instanceData, header->serial, header->numMeshes, header->totalIndices, 5);
    const CapturedPacket& packet = Run();
    EXPECT_EQ(packet.indices.size(), 9u);
    const auto* record = static_cast<const SoftwareInstanceRecord*>(ResourceEntryData(geometry_->instanceData));
    EXPECT_EQ(record->kind, InstanceKind::Software);
}

TEST_F(SoftwareInstanceNodeTest, MorphingAtomicsKeepTheirOwnRecord) {
    GeometryAddMorphTarget(geometry_);
    Run();
    // With two morph targets the vertices depend on the atomic's own interpolation, so a record
    // shared through the geometry would not fit every atomic using it.
    EXPECT_EQ(geometry_->instanceData, nullptr);
    EXPECT_NE(atomic_->instanceData, nullptr);
}

TEST_F(SoftwareInstanceNodeTest, AGeometryWithoutPositionsDrawsNothing) {
    Geometry* native = GeometryCreate(4, 2, GeometryPositions | GeometryNative);
    ASSERT_NE(native, nullptr);
    ASSERT_EQ(native->morphTargets[0].positions, nullptr);
    native->meshHeader = geometry_->meshHeader; // borrowed: meshes to draw, were there positions
    Atomic* atomic = AtomicCreate();
    AtomicSetGeometry(atomic, native, 0);
    CapturedPackets().clear();
    // Skipping the atomic counts as success: the pipeline is returned although no packet reaches
    // the capture node.
    EXPECT_EQ(PipelineExecute(pipeline_, atomic, 1), pipeline_);
    EXPECT_TRUE(CapturedPackets().empty());
    // The header belongs to geometry_, so it is taken away again before the native geometry is
    // destroyed.
    native->meshHeader = nullptr;
    AtomicDestroy(atomic);
    GeometryDestroy(native);
}

} // namespace
} // namespace enginetest
