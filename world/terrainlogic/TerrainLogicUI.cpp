/*
 * Paints the terrain-logic grid into textures once, at construction, and then draws those textures
 * as flat quads each time Render is called. The constructor reads the colour table first, because
 * Paint takes each texel from CellColour, which looks the cell's element type up in that table.
 * The textures are kept row by row and Render finds them by the same index, so their order ties
 * painting to drawing. Cells changed after construction do not show, and both the grid and the
 * texture source must outlive this object.
 */
#include "world/terrainlogic/TerrainLogicUI.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "platform/ddraw/PixelCodec.h"
#include "platform/fs/TextFile.h"
#include "util/ScanText.h"
#include "world/EnvironmentSystem.h"
#include "world/WorldTextureSource.h"
#include "world/collide/RowMatrix.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <algorithm>
#include <string>

namespace {

namespace d3d = platform::d3d;
namespace ddraw = platform::ddraw;

// Every texture is its own: a shared one would carry another part of the grid.
constexpr std::int32_t kNoSharing = 0x10;
// Taken off each channel of the cells whose i + j is odd, so that neighbours of one type can be
// told apart.
constexpr std::int32_t kCheckerShade = 15;

// The device reads these as raw memory, so the field order must match kQuadFormat: position first,
// then one pair of texture coordinates.
struct QuadVertex {
    float x, y, z;
    float u, v;
};
constexpr std::uint32_t kQuadFormat = d3d::Fvf::Xyz | d3d::Fvf::Tex1;

// Rounds up for values from 0 and a positive divisor: 600 cells over 256 give 855 / 256 = 3
// textures, 512 give 2, and 0 gives none.
std::int32_t CeilDiv(std::int32_t value, std::int32_t divisor) {
    return (value + divisor - 1) / divisor;
}

} // namespace

TerrainLogicUIClass::TerrainLogicUIClass(const TerrainLogicGrid& grid, WorldTextureSource& textures)
    : Renderable(kRenderPriority, "TerrainLogicUI"), grid_(grid), textures_(textures) {
    ReadColours();
    across_ = CeilDiv(grid.Columns(), kCellsPerTexture);
    down_ = CeilDiv(grid.Rows(), kCellsPerTexture);
    for (std::int32_t row = 0; row < down_; ++row) {
        for (std::int32_t column = 0; column < across_; ++column) {
            WorldTexture* texture = textures_.Load("Black.bmp", kNoSharing);
            if (texture != nullptr) {
                Paint(*texture, column, row);
            }
            // A failed load is stored as null too, since leaving it out would shift every later
            // texture away from its row * across_ + column place.
            tiles_.push_back(texture);
        }
    }
}

TerrainLogicUIClass::~TerrainLogicUIClass() {
    for (WorldTexture* texture : tiles_) {
        if (texture != nullptr) {
            textures_.Release(texture);
        }
    }
}

// Fills the table in file order, one line to an element type. Lines starting with '#' use up no
// type, but an empty line does; a number that cannot be read counts as 0. Types without a line
// stay black, as do all of them when the file cannot be opened.
void TerrainLogicUIClass::ReadColours() {
    platform::fs::TextFile file;
    if (!file.Open("TerrainColors.txt", platform::fs::Origin::Program)) {
        return;
    }
    std::size_t next = 0;
    std::string line;
    while (next < colours_.size() && file.ReadLine(line)) {
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        std::size_t at = 0;
        Colour& colour = colours_[next++];
        colour.red = QN_Util::ScanDecimal(line, at).value_or(0);
        colour.green = QN_Util::ScanDecimal(line, at).value_or(0);
        colour.blue = QN_Util::ScanDecimal(line, at).value_or(0);
    }
}

TerrainLogicUIClass::Colour TerrainLogicUIClass::CellColour(std::int32_t i, std::int32_t j) const {
    const TerrainCell* cell = grid_.GetCell(i, j);
    if (cell == nullptr) {
        return {0, 0, 0};
    }
    // The type is one byte and the table has 256 entries, so the index needs no check.
    Colour colour = colours_[cell->bytes[0]];
    // For example, cell (3, 4) has the odd sum 7, so a red of 200 becomes 185 and a red of 10
    // stops at 0.
    if ((i + j) % 2 != 0) {
        colour = {std::max(colour.red - kCheckerShade, 0), std::max(colour.green - kCheckerShade, 0),
                  std::max(colour.blue - kCheckerShade, 0)};
    }
    return colour;
}

void TerrainLogicUIClass::Paint(WorldTexture& texture, std::int32_t textureColumn, std::int32_t textureRow) const {
    ddraw::Surface* surface = texture.Surface();
    ddraw::SurfaceDesc desc;
    if (surface == nullptr || ddraw::Failed(surface->Lock(nullptr, desc, 0))) {
        return;
    }
    // With an unknown pixel format nothing is painted, but the surface is still unlocked below.
    if (const std::optional<ddraw::PixelLayout> layout = ddraw::LayoutOf(desc.pixelFormat)) {
        // The loaded bitmap decides the surface's size, so the loop keeps to the smaller of that
        // size and 256. Texels past the grid's edge come out black, because CellColour returns
        // black where there is no cell.
        const auto width = static_cast<std::int32_t>(std::min<std::uint32_t>(desc.width, kCellsPerTexture));
        const auto height = static_cast<std::int32_t>(std::min<std::uint32_t>(desc.height, kCellsPerTexture));
        for (std::int32_t y = 0; y < height; ++y) {
            auto* row = static_cast<std::uint8_t*>(desc.surface) + static_cast<std::ptrdiff_t>(y) * desc.pitch;
            for (std::int32_t x = 0; x < width; ++x) {
                const Colour c = CellColour(textureColumn * kCellsPerTexture + x, textureRow * kCellsPerTexture + y);
                // The file's numbers are not limited when read; without the clamp, a red of 300 or
                // a negative blue would spill into the bits of other channels.
                const auto argb = 0xFF000000u | static_cast<std::uint32_t>(std::clamp(c.red, 0, 255)) << 16 |
                                  static_cast<std::uint32_t>(std::clamp(c.green, 0, 255)) << 8 |
                                  static_cast<std::uint32_t>(std::clamp(c.blue, 0, 255));
                ddraw::WritePixel(row, x, *layout, ddraw::FromArgb(argb, *layout));
            }
        }
    }
    surface->Unlock(nullptr);
}

void TerrainLogicUIClass::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    // Lighting and culling are saved here and put back at the end. The quads have no normals to
    // light, and without culling they show from above and below.
    std::uint32_t lighting = 0;
    std::uint32_t cull = 0;
    device->GetRenderState(d3d::RenderState::Lighting, lighting);
    device->GetRenderState(d3d::RenderState::CullMode, cull);
    device->SetRenderState(d3d::RenderState::Lighting, 0);
    device->SetRenderState(d3d::RenderState::CullMode, d3d::Cull::None);
    device->SetTextureStageState(0, d3d::TextureStageState::ColorOp, d3d::TextureOp::SelectArg1);
    device->SetTextureStageState(0, d3d::TextureStageState::ColorArg1, d3d::TextureArg::Texture);

    // One quad serves every texture: u runs with x and v with z, matching Paint, where texel x is
    // the column and texel y the row.
    const QuadVertex quad[4] = {
        {0, 0, 0, 0, 0}, {kTextureSpan, 0, 0, 1, 0}, {kTextureSpan, 0, kTextureSpan, 1, 1}, {0, 0, kTextureSpan, 0, 1}};
    const std::uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
    for (std::int32_t row = 0; row < down_; ++row) {
        for (std::int32_t column = 0; column < across_; ++column) {
            WorldTexture* texture = tiles_[static_cast<std::size_t>(row * across_ + column)];
            RowMatrix place;
            // With the origin at 0, the texture in column 2 of row 1 is moved to x = 1280 and z =
            // 640.
            MakeTranslationMatrix(place, {grid_.Origin().x + kTextureSpan * static_cast<float>(column),
                                          grid_.Origin().y, grid_.Origin().z + kTextureSpan * static_cast<float>(row)});
            device->SetTransform(d3d::TransformState::World, place);
            device->SetTexture(0, texture != nullptr ? texture->Surface() : nullptr);
            device->DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, kQuadFormat, quad, 4, indices, 6, 0);
        }
    }
    device->SetTransform(d3d::TransformState::World, IdentityMatrix);
    device->SetRenderState(d3d::RenderState::Lighting, lighting);
    device->SetRenderState(d3d::RenderState::CullMode, cull);
}
