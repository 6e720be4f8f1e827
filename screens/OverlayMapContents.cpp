/*
 * Draws the overlay map's ground layer and then hands over to the group icons. DrawMapContents
 * takes one projection for the frame and passes it to the deployment boxes, drawn only in the
 * deployment phase, and to the victory locations. Both walk the strategic cells, turn a cell's
 * centre into a battlefield point and that into a screen pixel. Without cells, neither draws
 * anything.
 */
#include "screens/OverlayMapScreen.h"

#include "ai/MapCell.h"
#include "screens/MapGroups.h"
#include "screens/MapPictures.h"
#include "shell/base/LocalSide.h"

namespace screens {
namespace {

constexpr std::int32_t kAllies = 0;
constexpr std::int32_t kAxis = 1;
constexpr std::int32_t kNobody = 2;
constexpr std::int32_t kMinorValue = 2;
constexpr std::int32_t kMajorValue = 4;

struct BoxColour {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};
constexpr BoxColour kAlliedZone{0, 0, 255};
constexpr BoxColour kAxisZone{255, 0, 0};

} // namespace

void OverlayMapScreen::DrawMapContents() {
    const MapProjection projection = Projection();
    if (MapViewRules::Current().deployment) {
        DrawDeploymentBoxes(projection);
    }
    DrawLocations(projection);
    DrawGroupIcons();
}

void OverlayMapScreen::DrawDeploymentBoxes(const MapProjection& projection) {
    const StrategicCells map = StrategicCells::Current();
    if (map.cells == nullptr || !box_) {
        return;
    }
    const MapPoint extent = BattlefieldExtent();
    // One cell's share of the map picture: the picture is 533 pixels wide, so 20 columns would
    // give 26.65 each. The fraction is kept until the corners are rounded, so that the error does
    // not add up across the map.
    const float width = static_cast<float>(kMapRect.right - kMapRect.left) / static_cast<float>(map.columns);
    const float height = static_cast<float>(kMapRect.bottom - kMapRect.top) / static_cast<float>(map.rows);
    for (const RVI::CMapCell& cell : *map.cells) {
        if (cell.deployZone != kAllies && cell.deployZone != kAxis) {
            continue;
        }
        const BoxColour colour = cell.deployZone == kAllies ? kAlliedZone : kAxisZone;
        const MapPoint world = map.CentreOf(cell, extent);
        const MapPoint centre = projection.WorldToMap(world.x, world.y);
        const float left = centre.x - width / 2.0f;
        const float top = centre.y - height / 2.0f;
        // One white picture serves every cell, so its tint must be set before each draw.
        box_->red = colour.red;
        box_->green = colour.green;
        box_->blue = colour.blue;
        DrawOver(box_.Get(), {WholePixel(left), WholePixel(top), WholePixel(left + width), WholePixel(top + height)});
    }
}

// Returns an index into locations_, relying on each major picture following its minor one in
// LocationPicture. An axis location worth 4 gives kAxisMinor + 1 = 3 for the axis player, but
// kNeutralMinor + 1 = 5 for the allied one.
std::int32_t OverlayMapScreen::LocationPictureFor(std::int32_t owner, std::int32_t value, std::int32_t localSide) {
    if ((value != kMinorValue && value != kMajorValue) || owner < kAllies || owner > kNobody) {
        return kNoPicture;
    }
    LocationPicture minor = kNeutralMinor;
    if (owner == kAllies && localSide == kAllies) {
        minor = kAlliedMinor;
    } else if (owner == kAxis && localSide == kAxis) {
        minor = kAxisMinor;
    }
    return minor + (value == kMajorValue ? 1 : 0);
}

void OverlayMapScreen::DrawLocations(const MapProjection& projection) {
    const StrategicCells map = StrategicCells::Current();
    if (map.cells == nullptr) {
        return;
    }
    const MapPoint extent = BattlefieldExtent();
    const std::int32_t localSide = shell::GetLocalSide();
    for (const RVI::CMapCell& cell : *map.cells) {
        const std::int32_t picture = LocationPictureFor(cell.locationOwner, cell.locationValue, localSide);
        // This must come before the cast below: -1 as a size_t would index far outside the array.
        if (picture == kNoPicture) {
            continue;
        }
        const MapPoint world = map.CentreOf(cell, extent);
        const MapPoint pixel = projection.WorldToMap(world.x, world.y);
        DrawCentred(locations_[static_cast<std::size_t>(picture)].Get(), WholePixel(pixel.x), WholePixel(pixel.y));
    }
}

} // namespace screens
