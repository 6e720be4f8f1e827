#pragma once

#include <cstdint>

namespace engine {

struct Stream;

// The native-data extension (0x510) of geometries: a native geometry keeps its vertices and indices only in its
// device instance record, which travels in the stream and gets a vertex buffer of its own when read. The reader
// refuses data whose counts disagree with its length, meshes beyond the vertices, indices beyond their mesh,
// materials the geometry does not list, and a vertex buffer that cannot be made or filled.
Stream* GeometryNativeStreamRead(Stream* stream, std::uint32_t length, void* geometry, std::int32_t offset,
                                 std::int32_t size);
Stream* GeometryNativeStreamWrite(Stream* stream, std::uint32_t length, const void* geometry, std::int32_t offset,
                                  std::int32_t size);
std::int32_t GeometryNativeStreamGetSize(const void* geometry, std::int32_t offset, std::int32_t size);

} // namespace engine
