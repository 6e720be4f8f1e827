/*
 * Converts between battlefield points and screen pixels for the battle maps. WorldToMap reduces a
 * point to fractions of the field, turns them and scales them to the picture; MapToWorld runs the
 * same steps backwards. A projection copies its rectangle, extent and turns when constructed, so
 * it has to be made anew when the options or the grid change.
 */
#include "screens/MapProjection.h"

#include "gamedata/AIOptionsC.h"
#include "world/terrain/TerrainHeight.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

namespace screens {
namespace {

constexpr std::int32_t kQuarterTurns = 4;

// The fraction (u, v) turned by the quarter turns: a quarter turn takes (u, v) to (1 - v, u).
MapPoint Turn(MapPoint fraction, std::int32_t turns) {
    // Expects turns already reduced to 0-3; any other value leaves the point unturned. One turn
    // takes (0.2, 0.3) to (0.7, 0.2).
    switch (turns) {
        case 1:
            return {1.0f - fraction.y, fraction.x};
        case 2:
            return {1.0f - fraction.x, 1.0f - fraction.y};
        case 3:
            return {fraction.y, 1.0f - fraction.x};
        default:
            return fraction;
    }
}

float Fraction(float value, float extent) {
    // An empty extent gives 0 instead of a division by zero.
    return extent > 0.0f ? value / extent : 0.0f;
}

} // namespace

MapProjection::MapProjection(const QN_Util::BitmapRect& picture, float width, float depth, std::int32_t quarterTurns)
    : left_(static_cast<float>(picture.left)), top_(static_cast<float>(picture.top)),
      across_(static_cast<float>(picture.right - picture.left)),
      down_(static_cast<float>(picture.bottom - picture.top)), width_(width), depth_(depth),
      turns_(NormalQuarterTurns(quarterTurns)) {}

MapPoint MapProjection::WorldToMap(float x, float z) const {
    // With one turn, x = 250 and z = 500 on a field of 1000 by 1000 become (0.25, 0.5) and then
    // (0.5, 0.25). On a picture 200 pixels square at (100, 50) that is pixel (200, 100).
    const MapPoint turned = Turn({Fraction(x, width_), Fraction(z, depth_)}, turns_);
    return {left_ + turned.x * across_, top_ + turned.y * down_};
}

// Pixels outside the picture are not clamped and give points beyond the battlefield.
MapPoint MapProjection::MapToWorld(float px, float py) const {
    // Three more quarter turns undo the turn.
    const MapPoint fraction =
        Turn({Fraction(px - left_, across_), Fraction(py - top_, down_)}, (kQuarterTurns - turns_) % kQuarterTurns);
    return {fraction.x * width_, fraction.y * depth_};
}

std::int32_t NormalQuarterTurns(std::int32_t quarterTurns) {
    // The remainder of a negative number is negative in C++, so 4 is added before the second
    // remainder: -1 gives -1, then 3, and 5 gives 1, then 5, then 1.
    return ((quarterTurns % kQuarterTurns) + kQuarterTurns) % kQuarterTurns;
}

std::int32_t MapQuarterTurns() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr ? NormalQuarterTurns(options->jumpMapRotation) : 0;
}

MapProjection BattleMapProjection(const QN_Util::BitmapRect& picture) {
    const MapPoint extent = BattlefieldExtent();
    return MapProjection(picture, extent.x, extent.y, MapQuarterTurns());
}

MapPoint BattlefieldExtent() {
    const TerrainLogicGrid* grid = EnvironmentTerrainLogic;
    if (grid == nullptr) {
        return {0.0f, 0.0f};
    }
    // The grid counts cells, so the counts are multiplied by the cell size to give world units,
    // the same units that WorldToMap takes.
    return {static_cast<float>(grid->Columns()) * TerrainLogicGrid::kCellSize,
            static_cast<float>(grid->Rows()) * TerrainLogicGrid::kCellSize};
}

float MapGroundHeight(float x, float z) {
    return TerrainHeight(x, z, 0.0f);
}

} // namespace screens
