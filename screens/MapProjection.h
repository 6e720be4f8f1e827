#pragma once

#include "util/2d/Bitmap.h"

#include <cstdint>

namespace screens {

struct MapPoint {
    float x;
    float y;
};

// The battlefield drawn on a square picture of the screen and turned by quarter turns, as both battle maps show it.
// A point is turned as its fractions of the battlefield's extent about the field's middle, so a field that is not
// square still fills the picture and each map pixel leads back to exactly the point it shows.
class MapProjection {
public:
    // `width` and `depth` are the battlefield's extent in x and z; `quarterTurns` any whole number of quarter turns.
    MapProjection(const QN_Util::BitmapRect& picture, float width, float depth, std::int32_t quarterTurns);

    // The screen pixel of the battlefield point (x, z); the picture's top-left corner for an empty battlefield.
    MapPoint WorldToMap(float x, float z) const;
    // The battlefield point (x, z) under the screen pixel.
    MapPoint MapToWorld(float px, float py) const;
    // The quarter turns, 0-3.
    std::int32_t Turns() const { return turns_; }

private:
    float left_;
    float top_;
    float across_;
    float down_;
    float width_;
    float depth_;
    std::int32_t turns_;
};

// The quarter turns as 0-3.
std::int32_t NormalQuarterTurns(std::int32_t quarterTurns);
// The options' quarter turns of both battle maps; 0 without options.
std::int32_t MapQuarterTurns();
// The projection onto the picture of the battlefield's extent, by the options' quarter turns.
MapProjection BattleMapProjection(const QN_Util::BitmapRect& picture);

// The battlefield's extent in x and z: the battle grid's cells across and down; zero without a grid.
MapPoint BattlefieldExtent();
// The ground's height at (x, z); 0 without land.
float MapGroundHeight(float x, float z);

} // namespace screens
