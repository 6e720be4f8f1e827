/*
 * Holds the terrain as a grid of tiles, draws the part around the viewer and answers line tests
 * against the ground. Read fills the grid, the height field and the textures from one payload, and
 * Write puts them back in the same order. Update picks a square window of tiles around the viewer,
 * and Render culls and draws only that window. The line tests go through the whole grid instead,
 * so they also work far from the viewer. The window holds bare pointers into the tile vector, so
 * the vector must not change without the window being cleared.
 */
#include "world/land/LandSystem.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/Lighting.h"
#include "platform/d3d/SphereVisibility.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "platform/debug/DebugOutput.h"
#include "shell/base/Neighbours.h"
#include "world/EnvironmentSystem.h"
#include "world/ViewerPosition.h"
#include "world/collide/PlaneTests.h"
#include "world/collide/RowMatrix.h"
#include "world/collide/SegmentTests.h"
#include "world/file/WorldStream.h"
#include "world/file/WorldStreamFields.h"

#include <cmath>

namespace {

namespace d3d = platform::d3d;
using TS = d3d::TextureStageState;

// 1/180 in single precision.
constexpr float kInverseTileSize = 0.0055555557f;
// Tiles on the low side of the viewer's own; a side of 5, say, would give 2 and a window from two
// tiles before to two after.
constexpr std::int32_t kHalfWindow = LandSystemClass::kWindowSide / 2;
// The smallest tile record: its fixed fields with no vertices.
constexpr std::int64_t kMinTileRecord = 72;

// Truncated toward zero; a viewer beyond any map (or not a number) stands far outside it.
std::int32_t TileOf(float coordinate) {
    // A coordinate of 450 gives 2.5 and so tile 2. The factor has to stay the inverse of
    // LandTile::kSize, or the window would be centred on other tiles than those the origins are
    // laid out for.
    const float scaled = coordinate * kInverseTileSize;
    // Written as a negated "less than" because each comparison with a NaN is false; NaN and
    // infinity both end up here and never reach the integer cast, where they would be undefined.
    if (!(std::fabs(scaled) < 1.0e6f)) {
        return -1000000;
    }
    return static_cast<std::int32_t>(scaled);
}

// While this holds, Update leaves the last window and its tiles as they were, and Render goes on
// drawing them.
bool WindowFrozen() {
    return shell::Net().Paused() || shell::Net().Stalled();
}

} // namespace

LandSystemClass::LandSystemClass(WorldTextureSource* textures)
    : Collideable(CategoryTerrain), Renderable(kRenderPriority, "LandSystem"),
      Updateable(kUpdatePriority, "LandSystem"), textures_(textures),
      detailTexture_(QN_Util::Texture::Load(
          QN_Util::String("detail.bmp"), QN_Util::TextureFlagMipmaps | QN_Util::TextureFlagStage1, QN_Util::String())) {
}

LandSystemClass::~LandSystemClass() {
    Clear();
}

bool LandSystemClass::Read(WorldStream& stream, std::int32_t payloadEnd) {
    Clear();
    std::int32_t across = 0;
    std::int32_t down = 0;
    if (!ReadInt32(stream, across)) {
        return false;
    }
    // With the marker in front, the real tile count comes after 524 further bytes; without it, the
    // first word already is the count.
    if (across == kSkipMarker && (!SkipBytes(stream, 12 + 512) || !ReadInt32(stream, across))) {
        return false;
    }
    // The counts are held against the bytes left before the tiles are allocated. 100 by 100 tiles,
    // for example, need at least 720,000 bytes.
    if (!ReadInt32(stream, down) || across < 0 || down < 0 ||
        static_cast<std::int64_t>(across) * down * kMinTileRecord > stream.BytesLeft()) {
        return false;
    }
    auto heightField = std::make_unique<HeightField>();
    if (!heightField->Read(stream)) {
        return false;
    }
    std::vector<LandTile> tiles(static_cast<std::size_t>(across) * static_cast<std::size_t>(down));
    for (LandTile& tile : tiles) {
        // The owner is set before the tile reads its record.
        tile.SetOwner(this);
        if (!tile.Read(stream)) {
            return false;
        }
    }
    if (!textures_.Read(stream, payloadEnd)) {
        return false;
    }
    // The members take the new map only after everything has been read. Since Clear ran first, a
    // failed read leaves no tiles and a grid of 0 by 0, not the previous map.
    heightField_ = std::move(heightField);
    tiles_ = std::move(tiles);
    tilesAcross_ = across;
    tilesDown_ = down;
    return true;
}

bool LandSystemClass::Write(WorldStream& stream) {
    WriteInt32(stream, tilesAcross_);
    // A map without a height field still writes an empty one, because Read expects a height field
    // after the two counts.
    WriteInt32(stream, tilesDown_);
    (heightField_ != nullptr ? *heightField_ : HeightField()).Write(stream);
    for (const LandTile& tile : tiles_) {
        tile.Write(stream);
    }
    textures_.Write(stream);
    return false;
}

std::int32_t LandSystemClass::FileSize() {
    // The 8 bytes are the two tile counts. This sum has to follow Write: a part added there must
    // be added here too.
    std::int32_t size = (heightField_ != nullptr ? heightField_->FileSize() : HeightField().FileSize()) + 8;
    for (const LandTile& tile : tiles_) {
        size += tile.FileSize();
    }
    return size + textures_.FileSize();
}

void LandSystemClass::Clear() {
    // The window goes first, since its pointers would dangle once the tiles are destroyed.
    window_.fill(nullptr);
    tilesAcross_ = 0;
    tilesDown_ = 0;
    tiles_.clear();
    heightField_.reset();
    textures_.Clear();
}

void LandSystemClass::Update(float) {
    if (WindowFrozen() || tilesAcross_ == 0 || tilesDown_ == 0) {
        return;
    }
    // The first column and row may be negative or beyond the map near its edges; the range test in
    // the loop deals with that tile by tile.
    const std::int32_t firstColumn = TileOf(ViewerPosition.x) - kHalfWindow;
    const std::int32_t firstRow = TileOf(ViewerPosition.z) - kHalfWindow;
    for (std::int32_t r = 0; r < kWindowSide; ++r) {
        for (std::int32_t c = 0; c < kWindowSide; ++c) {
            const std::int32_t row = firstRow + r;
            const std::int32_t column = firstColumn + c;
            LandTile* tile = nullptr;
            if (row >= 0 && row < tilesDown_ && column >= 0 && column < tilesAcross_) {
                // Tiles are stored row by row: on a map 10 tiles across, row 2 and column 3 is
                // tile 23.
                tile = &tiles_[static_cast<std::size_t>(row * tilesAcross_ + column)];
                tile->SetOrigin(
                    {LandTile::kSize * static_cast<float>(column), 0.0f, LandTile::kSize * static_cast<float>(row)});
                // Each update starts the window's tiles again at level 0, the level the line tests
                // use as well.
                tile->SetDrawnLevel(0);
            }
            // Cells off the map are set to null too, so no tile of an earlier window is left
            // behind; Render skips them.
            window_[static_cast<std::size_t>(r * kWindowSide + c)] = tile;
        }
    }
    textures_.Update();
}

void LandSystemClass::Render() {
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr || tiles_.empty()) {
        return;
    }
    std::uint32_t address = 0;
    std::uint32_t mipFilter = 0;
    // These two states are put back at the end of the method, so they have to be fetched before
    // anything is set.
    device->GetTextureStageState(0, TS::Address, address);
    device->GetTextureStageState(1, TS::MipFilter, mipFilter);
    device->SetTextureStageState(1, TS::MipFilter, d3d::MipFilter::Linear);

    d3d::Material white;
    // A plain white material adds no tint of its own to the land.
    white.diffuse = white.ambient = white.specular = {1.0f, 1.0f, 1.0f, 1.0f};
    device->SetMaterial(white);
    device->SetTextureStageState(0, TS::TexCoordIndex, 0);
    device->SetTextureStageState(0, TS::Address, d3d::TextureAddress::Clamp);
    // The detail layer is optional: without its surface, the land is drawn without setting up the
    // second stage's blending.
    if (platform::ddraw::Surface* detail = detailTexture_ ? detailTexture_->GetSurface() : nullptr) {
        device->SetTextureStageState(1, TS::TexCoordIndex, 1);
        // Adds the two colours and subtracts a half, so mid-grey detail changes nothing: 0.6 with
        // 0.5 stays 0.6, and with 0.7 becomes 0.8.
        device->SetTextureStageState(1, TS::ColorOp, d3d::TextureOp::AddSigned);
        device->SetTextureStageState(1, TS::ColorArg1, d3d::TextureArg::Current);
        device->SetTextureStageState(1, TS::ColorArg2, d3d::TextureArg::Texture);
        device->SetTextureStageState(1, TS::MinFilter, d3d::MinFilter::Linear);
        device->SetTextureStageState(1, TS::MagFilter, d3d::MagFilter::Linear);
        device->SetTexture(1, detail);
    }
    device->SetTransform(d3d::TransformState::World, IdentityMatrix);

    // One visibility test for every tile of the window: a tile wholly outside any plane of the view is not drawn.
    std::vector<d3d::Vector> centres;
    std::vector<float> radii;
    // Filled in step with the centres and radii. Null cells are left out, so an index into the
    // results belongs to this list and not to the window.
    std::vector<LandTile*> tested;
    for (LandTile* tile : window_) {
        if (tile != nullptr) {
            const LandTile::Sphere& sphere = tile->Bounds();
            centres.push_back({sphere.centre.x, sphere.centre.y, sphere.centre.z});
            radii.push_back(sphere.radius);
            tested.push_back(tile);
        }
    }
    std::vector<std::uint32_t> status(tested.size(), 0);
    // When the test fails, the tiles keep the visibility they had before. An empty list is not
    // sent to the device at all.
    if (!tested.empty() &&
        d3d::Succeeded(device->ComputeSphereVisibility(centres.data(), radii.data(),
                                                       static_cast<std::uint32_t>(tested.size()), 0, status.data()))) {
        for (std::size_t k = 0; k < tested.size(); ++k) {
            // Only the intersection bits hide a tile; a status with other bits alone leaves it
            // drawn.
            tested[k]->SetVisible((status[k] & d3d::ClipStatus::IntersectionAll) == 0);
        }
    }
    device->SetTransform(d3d::TransformState::World, IdentityMatrix);
    for (LandTile* tile : window_) {
        if (tile != nullptr && tile->Visible()) {
            tile->Draw(*device);
        }
    }
    // Switches the second stage off so that what is drawn next does not get the detail layer.
    device->SetTextureStageState(1, TS::ColorOp, d3d::TextureOp::Disable);
    device->SetTextureStageState(1, TS::MipFilter, mipFilter);
    device->SetTextureStageState(0, TS::Address, address);
}

bool LandSystemClass::SegmentTouchesSquare(const LandTile& tile, const engine::Vector3& start,
                                           const engine::Vector3& end) const {
    const float x0 = LandTile::kSize * static_cast<float>(tile.Column());
    const float x1 = x0 + LandTile::kSize;
    const float z0 = LandTile::kSize * static_cast<float>(tile.Row());
    const float z1 = z0 + LandTile::kSize;
    // Open on the low side and closed on the high side, so a point on the border between two
    // neighbours counts for one of them only. Height plays no part.
    const auto inside = [&](const engine::Vector3& p) { return x0 < p.x && p.x <= x1 && z0 < p.z && p.z <= z1; };
    std::int32_t count = (inside(start) ? 1 : 0) + (inside(end) ? 1 : 0);
    // With both ends inside, the answer is settled and the edges need no test. Otherwise crossings
    // are added: a segment leaving the tile gives one end and one edge, one passing through gives
    // two edges.
    if (count < 2) {
        const engine::Vector3 corners[4] = {{x0, 0.0f, z0}, {x1, 0.0f, z0}, {x1, 0.0f, z1}, {x0, 0.0f, z1}};
        for (std::size_t k = 0; k < 4; ++k) {
            // The remainder closes the square, joining corner 3 to corner 0.
            if (SegmentsCrossXZ(start, end, corners[k], corners[(k + 1) % 4])) {
                ++count;
            }
        }
    }
    // Only reported; the tile still counts as touched.
    if (count > 2) {
        platform::debug::DebugOutput("LandSystemClass: FindAgainstLine() - more than 2 intersections.\n");
    }
    return count > 0;
}

bool LandSystemClass::FindAgainstLine(const engine::Vector3& start, const engine::Vector3& end) {
    for (LandTile& tile : tiles_) {
        // Each tile's own sphere, around its ground at its true height.
        const LandTile::Sphere& sphere = tile.Bounds();
        // Two cheap tests come before the triangles: the bounding sphere first, then the tile's
        // square seen from above.
        if (!LineNearSphereRadius(start, end, sphere.centre, sphere.radius) ||
            !SegmentTouchesSquare(tile, start, end)) {
            continue;
        }
        const LandTile::Level& level = tile.GetLevel(0);
        // Three indices make one triangle. The search ends at the first tile that reports a hit,
        // so the order of the tiles decides which one that is, not the distance from the start.
        if (SegmentFindTriangles(start, end, level.vertices.data(), sizeof(LandVertex), level.indices.data(),
                                 static_cast<std::int32_t>(level.indices.size() / 3), this)) {
            return true;
        }
    }
    return false;
}

// A plain yes or no for a segment. Unlike FindAgainstLine, it does not pass this object on to the
// triangle test and goes from the sphere straight to the triangles, without the square test
// between.
bool LandSystemClass::HitsLine(const engine::Vector3& start, const engine::Vector3& end) {
    for (const LandTile& tile : tiles_) {
        const LandTile::Sphere& sphere = tile.Bounds();
        const LandTile::Level& level = tile.GetLevel(0);
        if (LineNearSphereRadius(start, end, sphere.centre, sphere.radius) &&
            SegmentHitsTriangles(start, end, level.vertices.data(), sizeof(LandVertex), level.indices.data(),
                                 static_cast<std::int32_t>(level.indices.size() / 3))) {
            return true;
        }
    }
    return false;
}
