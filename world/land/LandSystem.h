#pragma once

#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "util/2d/Texture.h"
#include "util/RefPtr.h"
#include "world/collide/Collideable.h"
#include "world/land/LandTextureTable.h"
#include "world/terrain/HeightField.h"
#include "world/terrain/LandTile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class WorldTextureSource;
class WorldStream;

// The terrain of the loaded battle map: the height field, the tiles and their textures. It keeps a window of
// 19 x 19 tiles around the viewer, draws the visible ones with a detail texture before the world, and answers line
// queries against the ground as the terrain collideable.
class LandSystemClass : public Collideable, public shell::Renderable, public shell::Updateable {
public:
    static constexpr std::int32_t kWindowSide = 19;
    static constexpr std::int32_t kRenderPriority = -900;
    static constexpr std::int32_t kUpdatePriority = 1;
    // The land payload may open with this marker, three int32 and 512 bytes that readers skip.
    static constexpr std::int32_t kSkipMarker = -42;

    // Loads the detail texture; `textures` makes the tiles' textures (null: the tiles draw untextured).
    explicit LandSystemClass(WorldTextureSource* textures);
    ~LandSystemClass() override;

    // Reads the land chunk's payload, which ends at `payloadEnd` (the chunk's end marker). False, leaving the land
    // empty, when a count or size cannot be right for the bytes the chunk holds.
    bool Read(WorldStream& stream, std::int32_t payloadEnd);
    // Always false, as the world-file writer expects.
    bool Write(WorldStream& stream);
    std::int32_t FileSize();
    // Empty: no window, tiles, height field or textures.
    void Clear();

    void Update(float stepSeconds) override;
    void Render() override;
    std::int32_t GetRenderKind() override { return -1; }
    // The hits of the first tile in index order that the segment meets.
    bool FindAgainstLine(const engine::Vector3& start, const engine::Vector3& end) override;
    bool HitsLine(const engine::Vector3& start, const engine::Vector3& end) override;
    void UpdateBounds() override {}

    // Null until a land chunk was read.
    const HeightField* GetHeightField() const { return heightField_.get(); }
    LandTextureTable& Textures() { return textures_; }
    std::int32_t TilesAcross() const { return tilesAcross_; }
    std::int32_t TilesDown() const { return tilesDown_; }
    LandTile& Tile(std::int32_t index) { return tiles_[static_cast<std::size_t>(index)]; }
    // The window entry (row, column); null where no tile is.
    LandTile* WindowTile(std::int32_t row, std::int32_t column) const {
        return window_[static_cast<std::size_t>(row * kWindowSide + column)];
    }

private:
    // The tile's square in x/z holds the segment's end or start, or the segment crosses its edges.
    bool SegmentTouchesSquare(const LandTile& tile, const engine::Vector3& start, const engine::Vector3& end) const;

    std::array<LandTile*, kWindowSide * kWindowSide> window_{};
    std::vector<LandTile> tiles_;
    std::int32_t tilesAcross_ = 0;
    std::int32_t tilesDown_ = 0;
    LandTextureTable textures_;
    std::unique_ptr<HeightField> heightField_;
    QN_Util::RefPtr<QN_Util::Texture> detailTexture_;
};

// The one land, made by the environment's start and deleted at its shut-down; null outside them.
inline LandSystemClass* EnvironmentLand = nullptr;
