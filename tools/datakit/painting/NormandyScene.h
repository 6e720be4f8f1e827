#pragma once

#include "tools/datakit/painting/PictureShading.h"

namespace datakit {

// A Normandy battlefield painted into the rectangle: sky and clouds, far hills, a patchwork of fields between dark
// hedgerows, a farmhouse and a church, a dirt road with a tank on it and smoke rising behind the hedges. At dusk the
// light is low and warm.
void PaintNormandyScene(Picture& picture, const PictureRect& area, bool dusk);

} // namespace datakit
