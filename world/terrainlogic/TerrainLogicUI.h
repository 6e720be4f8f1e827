#pragma once

#include "shell/base/Renderable.h"

#include <array>
#include <cstdint>
#include <vector>

class TerrainLogicGrid;
class WorldTexture;
class WorldTextureSource;

// The developer's colour view of the terrain-logic grid, which nothing in play makes: each cell coloured by its
// element type (from "TerrainColors.txt", every other cell a little darker), on textures of 256 x 256 cells laid flat
// at the grid's origin height.
class TerrainLogicUIClass : public shell::Renderable {
public:
    static constexpr std::int32_t kRenderPriority = -899;
    static constexpr std::int32_t kCellsPerTexture = 256;
    // 256 cells of 2.5 units.
    static constexpr float kTextureSpan = 640.0f;

    struct Colour {
        std::int32_t red, green, blue;
    };

    TerrainLogicUIClass(const TerrainLogicGrid& grid, WorldTextureSource& textures);
    ~TerrainLogicUIClass() override;
    TerrainLogicUIClass(const TerrainLogicUIClass&) = delete;
    TerrainLogicUIClass& operator=(const TerrainLogicUIClass&) = delete;

    void Render() override;
    std::int32_t GetRenderKind() override { return -1; }

    const Colour& ElementColour(std::int32_t type) const { return colours_[static_cast<std::size_t>(type)]; }
    std::int32_t TexturesAcross() const { return across_; }
    std::int32_t TexturesDown() const { return down_; }
    // The colour cell (i, j) is painted with, before it is packed into the texture's format.
    Colour CellColour(std::int32_t i, std::int32_t j) const;

private:
    void ReadColours();
    void Paint(WorldTexture& texture, std::int32_t textureColumn, std::int32_t textureRow) const;

    const TerrainLogicGrid& grid_;
    WorldTextureSource& textures_;
    std::array<Colour, 256> colours_{};
    std::int32_t across_ = 0;
    std::int32_t down_ = 0;
    // Row by row; null where a texture could not be loaded.
    std::vector<WorldTexture*> tiles_;
};
