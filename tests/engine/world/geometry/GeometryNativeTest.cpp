#include "engine/world/geometry/GeometryNative.h"

#include "engine/core/stream/ChunkHeader.h"
#include "engine/world/geometry/Geometry.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/ChunkTree.h"
#include "tests/engine/world/support/HandMadeMeshHeader.h"
#include "tests/engine/world/support/WorldTestFixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Native data whose vertices have nowhere to go: the scripted device makes no vertex buffers.
TEST_F(WorldTest, NativeDataWhoseVerticesFindNoVertexBufferFailsTheRead) {
    Geometry* geometry = GeometryCreate(3, 0, GeometryPositions | GeometryNative);
    ASSERT_NE(geometry, nullptr);
    HandMadeMeshHeader header(MeshTriangleList, {{0, 1, 2}}, nullptr, 7);
    MeshHeader* own = geometry->meshHeader;
    geometry->meshHeader = header.Get();
    // Platform, serial, buffer, rebuild, vertex data, 1 mesh, 3 indices, 3 vertices; the mesh; its indices; the
    // vertices, all zero.
    std::string data(4 + 28 + 24 + 6 + 3 * 44, '\0');
    const std::uint32_t words[] = {1, 7, 0, 0, 0, 1, 3, 3, 0, 3, 0, 3, 0xFFFFFFFF, 0};
    for (std::size_t i = 0; i < std::size(words); ++i) {
        SetWordAt(data, 4 * i, words[i]);
    }
    data[4 * std::size(words) + 2] = 1;
    data[4 * std::size(words) + 4] = 2;
    const std::string bytes =
        WrittenBytes([&data](Stream* stream) {
            StreamWriteChunkHeader(stream, ChunkTypeStruct, static_cast<std::uint32_t>(data.size()), kLibraryVersion,
                                   kLibraryBuild);
        }) +
        data;
    Stream* stream = ReadingStream(bytes);
    EXPECT_EQ(GeometryNativeStreamRead(stream, static_cast<std::uint32_t>(bytes.size()), geometry, 0, 0), nullptr);
    StreamClose(stream, nullptr);
    EXPECT_EQ(geometry->instanceData, nullptr) << "the record went with the failure";
    geometry->meshHeader = own;
    GeometryDestroy(geometry);
}

// A native geometry keeps no triangles in memory: its meshes must come from its file, never be built from them.
TEST_F(WorldTest, ANativeGeometryWithoutItsMeshesIsRefused) {
    Geometry* plain = GeometryCreate(3, 1, GeometryPositions);
    TriangleSetVertexIndices(plain, &plain->triangles[0], 0, 1, 2);
    GeometryBuildMeshHeader(plain);
    std::string bytes = WrittenBytes([plain](Stream* stream) { GeometryStreamWrite(plain, stream); });
    GeometryDestroy(plain);
    // The struct's format word becomes native and its triangle count huge, and the mesh extension goes.
    const std::size_t format = ChunkBody(bytes, ChunkTypeStruct);
    SetWordAt(bytes, format, WordAt(bytes, format) | GeometryNative);
    SetWordAt(bytes, format + 4, 0x7FFFFFF0);
    const std::size_t mesh = ChunkBody(bytes, 0x50E);
    if (mesh < bytes.size()) {
        SetWordAt(bytes, mesh - 12, 0x7E);
    }
    Stream* stream = ReadingStream(bytes);
    ASSERT_NE(StreamFindChunk(stream, ChunkTypeGeometry, nullptr, nullptr), 0);
    EXPECT_EQ(GeometryStreamRead(stream), nullptr);
    StreamClose(stream, nullptr);
}

} // namespace
} // namespace enginetest
