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

} // namespace
} // namespace enginetest
