#pragma once

#include "engine/world/atomic/Atomic.h"

#include <cstdint>

namespace engine {

struct Stream;

constexpr std::uint32_t ChunkTypeClump = 0x10;
constexpr std::uint32_t ChunkTypeAtomic = 0x14;
constexpr std::uint32_t ChunkTypeGeometryList = 0x1A;

// The distinct geometries of a clump's atomics in atomic-list order, one reference held on each, while the clump is
// streamed.
struct GeometryList {
    Geometry** geometries;
    std::int32_t count;
};

// Null when memory runs out or an atomic has no geometry.
GeometryList* GeometryListInitialize(GeometryList* list, Clump* clump);
GeometryList* GeometryListDeinitialize(GeometryList* list);

// Reads the contents of a clump chunk (its header already found). Null, with nothing left made, for a chunk that
// names frames or geometries beyond its lists, holds struct chunks longer than their fields or breaks off.
Clump* ClumpStreamRead(Stream* stream);
const Clump* ClumpStreamWrite(Clump* clump, Stream* stream);
// The clump chunk's length; 0 when its frame or geometry list cannot be made.
std::int32_t ClumpStreamGetSize(Clump* clump);
// Reads the first word of the next struct chunk and passes over the rest; `size` receives its length with its
// header.
Stream* ClumpStreamReadStructCount(Stream* stream, std::int32_t* count, std::int32_t* size);

// A stand-alone atomic: its chunk carries its geometry.
Atomic* AtomicStreamRead(Stream* stream);
const Atomic* AtomicStreamWriteAlone(Atomic* atomic, Stream* stream);
std::int32_t AtomicStreamGetSize(Atomic* atomic);

// The atomic's rights extension (plugin 0x1F) in its extension chunk.
bool AtomicRightsAttach();

} // namespace engine
