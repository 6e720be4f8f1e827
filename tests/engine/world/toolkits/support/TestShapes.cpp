/*
 * Builds small test meshes by formula and turns geometry into chunk bytes and back. One pair of
 * helpers yields the grid's points and triangles for both the geometry and the world sector, so
 * the two have the same layout for equal arguments. The geometry builders fill positions and
 * triangles first, then work out the bounding sphere from the positions, and unlock last. The
 * chunk helpers pass plain byte strings, so a test can write a geometry, swap one sub-chunk's body
 * and read the result.
 */
#include "tests/engine/world/toolkits/support/TestShapes.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/ChunkHeader.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tests/engine/world/support/ChunkTree.h"

namespace enginetest {
namespace {

constexpr float kRise = 0.01f;

// Row j slopes along x by 0.01 x (j % 3), so neighbouring rows tilt differently and each third row
// stays flat. With size 10 and x0 0, point (2, 1) is (20, 0.2, 10) and point (2, 3) is (20, 0,
// 30).
engine::Vector3 GridPoint(std::int32_t i, std::int32_t j, float size, float x0) {
    const float x = x0 + static_cast<float>(i) * size;
    return {x, kRise * x * static_cast<float>(j % 3), static_cast<float>(j) * size};
}

// Two triangles per cell facing +y: (a, c, b) and (b, c, d) with a, b along x and c, d one row on.
template <typename Emit>
void GridTriangles(std::int32_t cells, Emit emit) {
    const std::int32_t row = cells + 1;
    for (std::int32_t j = 0; j < cells; ++j) {
        for (std::int32_t i = 0; i < cells; ++i) {
            // Indices are 16 bits wide, so the grid's last vertex must not pass 65535. With 2
            // cells a row has 3 points, and cell (1, 0) gives a = 1, b = 2, c = 4, d = 5, hence
            // triangles (1, 4, 2) and (2, 4, 5).
            const auto a = static_cast<std::uint16_t>(j * row + i);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + row);
            const auto d = static_cast<std::uint16_t>(c + 1);
            emit(a, c, b);
            emit(b, c, d);
        }
    }
}

} // namespace

engine::Geometry* MakeGridGeometry(std::int32_t cells, float size) {
    const std::int32_t row = cells + 1;
    engine::Geometry* geometry = engine::GeometryCreate(row * row, 2 * cells * cells, engine::GeometryPositions);
    for (std::int32_t j = 0; j < row; ++j) {
        for (std::int32_t i = 0; i < row; ++i) {
            geometry->morphTargets[0].positions[j * row + i] = GridPoint(i, j, size, 0.0f);
        }
    }
    std::int32_t t = 0;
    GridTriangles(cells, [&](std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        engine::TriangleSetVertexIndices(geometry, &geometry->triangles[t++], a, b, c);
    });
    engine::MorphTargetCalcBoundingSphere(&geometry->morphTargets[0], &geometry->morphTargets[0].sphere);
    engine::GeometryUnlock(geometry);
    return geometry;
}

// Point i stands at x = i with z switching between -1 and 1, and triangle t joins the origin to
// points t + 1 and t + 2. The winding therefore alternates: triangle (0, 1, 2) faces down and (0,
// 2, 3) faces up.
engine::Geometry* MakeFanGeometry(std::int32_t count) {
    engine::Geometry* geometry = engine::GeometryCreate(count + 2, count, engine::GeometryPositions);
    engine::Vector3* positions = geometry->morphTargets[0].positions;
    positions[0] = {0.0f, 0.0f, 0.0f};
    for (std::int32_t i = 1; i < count + 2; ++i) {
        positions[i] = {static_cast<float>(i), 0.0f, static_cast<float>(i % 2 == 0 ? 1 : -1)};
    }
    for (std::int32_t t = 0; t < count; ++t) {
        engine::TriangleSetVertexIndices(geometry, &geometry->triangles[t], 0, static_cast<std::uint16_t>(t + 1),
                                         static_cast<std::uint16_t>(t + 2));
    }
    engine::MorphTargetCalcBoundingSphere(&geometry->morphTargets[0], &geometry->morphTargets[0].sphere);
    engine::GeometryUnlock(geometry);
    return geometry;
}

// Overwrites the sector's two arrays without freeing them, so it expects a sector that has none
// yet. The triangle count is kept in 16 bits, which limits cells to 181 (2 x 181 x 181 = 65522).
void FillSectorWithGrid(engine::WorldSector* sector, float x0, std::int32_t cells, float size) {
    const std::int32_t row = cells + 1;
    sector->numVertices = static_cast<std::uint16_t>(row * row);
    sector->numTriangles = static_cast<std::uint16_t>(2 * cells * cells);
    sector->positions =
        static_cast<engine::Vector3*>(engine::EngineMalloc(sizeof(engine::Vector3) * sector->numVertices));
    sector->triangles = static_cast<engine::SectorTriangle*>(
        engine::EngineMalloc(sizeof(engine::SectorTriangle) * sector->numTriangles));
    for (std::int32_t j = 0; j < row; ++j) {
        for (std::int32_t i = 0; i < row; ++i) {
            sector->positions[j * row + i] = GridPoint(i, j, size, x0);
        }
    }
    std::int32_t t = 0;
    GridTriangles(cells, [&](std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        sector->triangles[t++] = {0, {a, b, c}};
    });
}

std::string WrittenGeometry(const engine::Geometry* geometry) {
    return WrittenBytes([geometry](engine::Stream* stream) { engine::GeometryStreamWrite(geometry, stream); });
}

engine::Geometry* ReadGeometry(const std::string& bytes) {
    engine::Stream* stream = ReadingStream(bytes);
    engine::Geometry* geometry = nullptr;
    if (engine::StreamFindChunk(stream, engine::ChunkTypeGeometry, nullptr, nullptr) != 0) {
        geometry = engine::GeometryStreamRead(stream);
    }
    engine::StreamClose(stream, nullptr);
    return geometry;
}

std::string WithSubChunkBody(const std::string& bytes, std::uint32_t type, const std::string& body) {
    const std::vector<ChunkAt> chunks = ChunkTree(bytes);
    const ChunkAt* target = nullptr;
    for (const ChunkAt& chunk : chunks) {
        if (chunk.type == type) {
            target = &chunk;
            break;
        }
    }
    // With no chunk of that type the caller gets its bytes back unchanged.
    if (target == nullptr) {
        return bytes;
    }
    // Signed, because the new body may be shorter than the old one.
    const auto grow = static_cast<std::int64_t>(body.size()) - static_cast<std::int64_t>(target->length);
    std::string out = bytes.substr(0, target->body) + body + bytes.substr(target->body + target->length);
    // Every chunk that holds the target's header grows with it.
    for (const ChunkAt& chunk : chunks) {
        // The target passes this test too, so its own length is set here. If a parent's 40 bytes
        // hold a target of 8 and the new body has 20, grow is 12 and the lengths become 52 and 20.
        // The old offsets still fit the new string, since these headers all lie before the
        // replaced body.
        if (chunk.body <= target->body && target->body + target->length <= chunk.body + chunk.length) {
            SetWordAt(out, chunk.body - 8, static_cast<std::uint32_t>(chunk.length + grow));
        }
    }
    return out;
}

} // namespace enginetest
