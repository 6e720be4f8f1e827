#pragma once

#include <cstdint>
#include <functional>

namespace worldtest {

class FakeWorldTextures;
class MemoryWorldStream;

// A land chunk's payload made with the land's own writers: a height field of 18 x 18 cells a tile, tiles laid out
// on the same vertices as the editor's generator lays them, and a texture table of `textureEntries` entries of the
// "landfieldb" pictures, tile n using entry n mod the count (none without entries).
struct LandFixture {
    std::int32_t across = 2;
    std::int32_t down = 2;
    std::function<float(float x, float z)> ground = [](float, float) { return 0.0f; };
    std::int32_t textureEntries = 0;
    // Written before the sizes, as some files open the payload.
    bool skipMarker = false;

    // Appends the payload at the stream's end; the result is where it ends.
    std::int32_t Write(MemoryWorldStream& stream, FakeWorldTextures& textures) const;
};

} // namespace worldtest
