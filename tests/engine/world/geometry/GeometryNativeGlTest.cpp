/*
 * Takes a geometry through its native form: instanced once, marked native, written, read back and
 * drawn. The fixture does the first half, so a test begins with the finished bytes, the original's
 * device record and the packet it drew. Tests then read the bytes as they are, read them between
 * frames, or patch them so that they contradict themselves. Drawing goes through a pipeline of an
 * instancing node and a node that captures packets, which lets the copy be compared with the
 * original.
 */
#include "engine/world/geometry/GeometryNative.h"

#include "engine/core/arena/ResourceArena.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/pipelines/WorldPipelineNodes.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/plugin/WorldPluginIds.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/support/PacketCapture.h"
#include "tests/engine/world/support/TestModels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;

// A native geometry: its vertices and indices live only in its device record, which its stream carries.
class GeometryNativeGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig_.Start(CameraRig::Mode::FullScreen, 0, [] { return WorldPluginAttach() != 0; }));
        ASSERT_TRUE(rig_.Begin());
        atomics_ = BuildChain({NodeDefinitionGetAtomicInstance(), PacketCaptureNode()});
        ASSERT_NE(atomics_, nullptr);
        material_ = MaterialCreate();
        original_ = MakeRingGeometry(6, GeometryPositions | GeometryPreLit, {material_});
        Atomic* atomic = MakeAtomic(original_);
        // The run has to come before the native flag is set: it builds the device record from the
        // vertex arrays, and the writer then takes the native data from that record.
        packets_ = Run(atomic);
        ASSERT_EQ(packets_.size(), 1u);
        // As instancing for good leaves it.
        original_->flags |= GeometryNative;
        // Written once for each test; the tests read these bytes or patch a copy of them.
        bytes_ = WrittenBytes([this](Stream* stream) { ASSERT_NE(GeometryStreamWrite(original_, stream), nullptr); });
    }

    void TearDown() override {
        // Users go before what they use: atomics, then geometries, then the material, all while
        // the rig is still running.
        for (Atomic* atomic : made_) {
            AtomicDestroy(atomic);
        }
        for (Geometry* geometry : read_) {
            GeometryDestroy(geometry);
        }
        GeometryDestroy(original_);
        MaterialDestroy(material_);
        PipelineDestroy(atomics_);
        rig_.End();
        rig_.Stop();
    }

    Atomic* MakeAtomic(Geometry* geometry) {
        Atomic* atomic = AtomicCreate();
        AtomicSetGeometry(atomic, geometry, 0);
        made_.push_back(atomic);
        return atomic;
    }

    std::vector<CapturedPacket> Run(Atomic* atomic) {
        // The list of captured packets is shared between runs, so leftovers are cleared first. The
        // caller gets a copy, which a later run cannot change.
        CapturedPackets().clear();
        EXPECT_NE(PipelineExecute(atomics_, atomic, 1), nullptr);
        return CapturedPackets();
    }

    Geometry* Read(const std::string& bytes) {
        Stream* stream = ReadingStream(bytes);
        Geometry* geometry = nullptr;
        if (StreamFindChunk(stream, ChunkTypeGeometry, nullptr, nullptr) != 0) {
            geometry = GeometryStreamRead(stream);
        }
        StreamClose(stream, nullptr);
        if (geometry != nullptr) {
            // Kept for TearDown to destroy, so nothing read is leaked when an assertion ends a
            // test early.
            read_.push_back(geometry);
        }
        return geometry;
    }

    // The record lives in the geometry's resource entry and is not the caller's to free. Tests
    // rule out null instance data on a geometry they have read before they come here.
    static D3D7InstanceRecord* Record(const Geometry* geometry) {
        return static_cast<D3D7InstanceRecord*>(ResourceEntryData(geometry->instanceData));
    }

    // Where the native data's struct body lies.
    std::size_t NativeData() const { return ChunkBody(bytes_, WorldPluginNativeData) + kChunkHeaderSize; }

    CameraRig rig_;
    Pipeline* atomics_ = nullptr;
    Material* material_ = nullptr;
    Geometry* original_ = nullptr;
    // What the original drew, the standard the copies are held to.
    std::vector<CapturedPacket> packets_;
    std::string bytes_;
    std::vector<Atomic*> made_;
    std::vector<Geometry*> read_;
};

TEST_F(GeometryNativeGlTest, ANativeGeometryReadBackDrawsFromItsOwnVertexBuffer) {
    ASSERT_EQ(bytes_.size(), kChunkHeaderSize + static_cast<std::size_t>(GeometryStreamGetSize(original_)));
    // 28 fixed bytes plus a morph target made of a 16-byte sphere and two flag words: 28 + 24 =
    // 52. Neither colours nor triangles are in the struct, although the geometry was made pre-lit.
    EXPECT_EQ(WordAt(bytes_, ChunkBody(bytes_, ChunkTypeStruct) - 8), 52u) << "one morph target without arrays";
    const D3D7InstanceRecord* before = Record(original_);
    // A platform word and 28 bytes of header, then 24 bytes a mesh, 2 an index and 44 a vertex;
    // the six vertices alone take 264.
    EXPECT_EQ(WordAt(bytes_, NativeData() - 8),
              4 + 28 + 24 * before->numMeshes + 2 * before->totalIndices + 44 * before->numVertices);

    Geometry* read = Read(bytes_);
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read->flags & GeometryNative, 0u);
    EXPECT_EQ(read->morphTargets[0].positions, nullptr);
    ASSERT_NE(read->instanceData, nullptr);
    D3D7InstanceRecord* record = Record(read);
    EXPECT_EQ(record->kind, InstanceKind::Device);
    ASSERT_NE(record->vertexBuffer.Get(), nullptr);
    // The copy's record has to belong to the copy's own mesh header, which the shared serial
    // shows.
    EXPECT_EQ(record->serial, read->meshHeader->serial);
    ASSERT_EQ(record->numVertices, before->numVertices);
    ASSERT_EQ(record->totalIndices, before->totalIndices);
    ASSERT_EQ(record->numMeshes, before->numMeshes);
    EXPECT_EQ(std::memcmp(record->vertices, before->vertices, sizeof(InstanceVertex) * before->numVertices), 0);
    // The cast only allows the calls to Indices() and Meshes(); nothing is changed through it.
    auto* beforeRecord = const_cast<D3D7InstanceRecord*>(before);
    EXPECT_EQ(std::memcmp(record->Indices(), beforeRecord->Indices(), 2 * before->totalIndices), 0);
    const D3D7InstanceMesh& mesh = record->Meshes()[0];
    // Pointers cannot come from a stream: the mesh must point into the new record's indices and at
    // the copy's own material.
    EXPECT_EQ(mesh.indices, record->Indices());
    EXPECT_EQ(mesh.numIndices, beforeRecord->Meshes()[0].numIndices);
    EXPECT_EQ(mesh.material, read->materials.materials[0]);

    // A fresh atomic's first blend has nothing to refresh from: the record read is what it draws.
    const auto packets = Run(MakeAtomic(read));
    // The same record as before the draw: the run used it and did not put another in its place.
    EXPECT_EQ(Record(read), record);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].bufferInfo.vertexBuffer, record->vertexBuffer.Get());
    EXPECT_EQ(packets[0].indices, packets_[0].indices);
    EXPECT_EQ(packets[0].mesh.primitiveCount, packets_[0].mesh.primitiveCount);
}

TEST_F(GeometryNativeGlTest, ANativeGeometryReadBetweenFramesStillGetsItsVertexBuffer) {
    // Models load between frames, when no camera is being updated.
    rig_.End();
    Geometry* read = Read(bytes_);
    // Begins the camera again before the assertions, because TearDown ends it and a failed
    // assertion would otherwise leave that end without a begin.
    ASSERT_TRUE(rig_.Begin());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->instanceData, nullptr);
    EXPECT_NE(Record(read)->vertexBuffer.Get(), nullptr);

    const auto packets = Run(MakeAtomic(read));
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].bufferInfo.vertexBuffer, Record(read)->vertexBuffer.Get());
}

TEST_F(GeometryNativeGlTest, NativeDataThatDisagreesWithItselfIsRefused) {
    const std::size_t data = NativeData();
    // The meshes follow the platform word and 28 bytes of header, which has the mesh count at 16
    // and the vertex count at 24. After the meshes, 24 bytes each, come the 16-bit indices.
    const std::size_t meshes = data + 4 + 28;
    const std::size_t indices = meshes + 24 * Record(original_)->numMeshes;
    struct Case {
        const char* what;
        std::function<void(std::string&)> patch;
    };
    // One mesh and six vertices are stored, so 2 and 7 are each one too many. Moving the mesh's
    // start to vertex 3 makes its six vertices run to 9. Byte 2 of the indices is the low byte of
    // the second one, and 9 is past the last vertex, 5. The geometry lists a single material, so
    // index 1 names none.
    const Case cases[] = {
        {"another platform", [&](std::string& b) { SetWordAt(b, data, 2); }},
        {"one mesh more than the data holds", [&](std::string& b) { SetWordAt(b, data + 4 + 16, 2); }},
        {"one vertex more than the data holds", [&](std::string& b) { SetWordAt(b, data + 4 + 24, 7); }},
        {"a mesh beyond the vertices", [&](std::string& b) { SetWordAt(b, meshes + 8, 3); }},
        {"an index beyond its mesh", [&](std::string& b) { b[indices + 2] = 9; }},
        {"a material the geometry does not list", [&](std::string& b) { SetWordAt(b, meshes + 16, 1); }},
        {"more indices than the total", [&](std::string& b) { SetWordAt(b, meshes + 4, 99); }},
    };
    for (const Case& c : cases) {
        std::string broken = bytes_;
        c.patch(broken);
        EXPECT_EQ(Read(broken), nullptr) << c.what;
    }
    // The unpatched bytes still read, so the refusals above came from the patches and not from the
    // data or the state of the engine.
    EXPECT_NE(Read(bytes_), nullptr);
}

} // namespace
} // namespace enginetest
