#pragma once

#include "engine/world/atomic/Atomic.h"
#include "tools/modelkit/KitModels.h"

#include <vector>

namespace modelkit {

// The weather globe: a box 40 units across around its origin whose faces turn inwards, towards a viewer inside it,
// textured by "globe_rain_0" (the globe binds its frames itself). The engine must be started with the model plugins;
// null when it runs out of objects.
engine::Clump* MakeWeatherGlobe();

// "models/world/weather_globe_rain_0.dff", the engine started for it; none when the engine cannot make it.
std::vector<ModelFile> WeatherModelFiles();

} // namespace modelkit
