#pragma once

#include "engine/core/raster/Raster.h"

namespace engine {

// What is left of a draw of a source rectangle onto a destination rectangle once the destination is cut to the
// clip rectangle.
struct ClippedDraw {
    EngineRect destination;
    EngineRect source;
};

// Unscaled: the source origin moves by what is cut off the left and top. False when nothing is left.
bool ClipDraw(const EngineRect& clip, const EngineRect& destination, EnginePoint sourceOrigin, ClippedDraw& out);
// Scaled: the source shrinks in proportion to what is cut. False when nothing is left or a side comes to 0.
bool ClipScaledDraw(const EngineRect& clip, const EngineRect& destination, const EngineRect& source, ClippedDraw& out);

} // namespace engine
