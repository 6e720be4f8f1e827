/*
 * Appends a land payload in a fixed order: the optional marker block, the tile counts, the height
 * field, the tile records row by row, and the texture table. Heights are sampled from `ground`
 * once, into the field, and the tiles then copy heights and normals out of that field.
 * Neighbouring tiles therefore agree exactly along their shared edge.
 */
#include "tests/world/support/LandFixture.h"

#include "tests/world/support/FakeWorldTextures.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "world/land/LandSystem.h"
#include "world/land/LandTextureTable.h"
#include "world/terrain/HeightField.h"
#include "world/terrain/LandTile.h"

#include <vector>

namespace worldtest {

std::int32_t LandFixture::Write(MemoryWorldStream& stream, FakeWorldTextures& textures) const {
    // The stream writes at its position, so without this step a rewound stream would have its
    // bytes overwritten.
    stream.Seek(static_cast<std::int32_t>(stream.Bytes().size()), WorldStream::kSeekSet);
    if (skipMarker) {
        stream.Int(LandSystemClass::kSkipMarker).Int(1).Int(2).Int(3).Zeros(512);
    }
    stream.Int(across).Int(down);

    // A tile has one square fewer than it has vertices a side, and neighbours share a line: with
    // 19 vertices, two tiles across need 2 * 18 + 1 = 37 columns.
    constexpr std::int32_t kSquares = LandTile::kGridSide - 1;
    const std::int32_t columns = across * kSquares + 1;
    const std::int32_t rows = down * kSquares + 1;
    std::vector<float> heights;
    for (std::int32_t j = 0; j < rows; ++j) {
        for (std::int32_t i = 0; i < columns; ++i) {
            heights.push_back(ground(10.0f * static_cast<float>(i), 10.0f * static_cast<float>(j)));
        }
    }
    HeightField field;
    field.Assign(columns, rows, heights);
    field.Write(stream);

    for (std::int32_t row = 0; row < down; ++row) {
        for (std::int32_t column = 0; column < across; ++column) {
            std::vector<float> tileHeights;
            std::vector<engine::Vector3> normals;
            for (std::int32_t n = 0; n < LandTile::kMaxVertices; ++n) {
                // n runs along x first. In tile column 1, row 0, n = 20 is the tile's vertex (1,
                // 1), which is the field's (19, 1).
                const std::int32_t i = column * kSquares + n % LandTile::kGridSide;
                const std::int32_t j = row * kSquares + n / LandTile::kGridSide;
                tileHeights.push_back(field.Height(i, j));
                normals.push_back(*field.GetVertexNormal(i, j));
            }
            LandTile tile;
            tile.SetPlace(column, row);
            tile.BuildGrid(tileHeights.data(), normals.data());
            tile.BuildLowerLevels();
            const std::int32_t index = row * across + column;
            // With three entries tile 3 wraps round to entry 0. The test for zero entries also
            // keeps the remainder from dividing by zero.
            tile.SetTextureEntry(textureEntries > 0 ? index % textureEntries : -1);
            tile.Write(stream);
        }
    }

    LandTextureTable table(&textures);
    table.Fill(textureEntries);
    table.Write(stream);
    return stream.Tell();
}

} // namespace worldtest
