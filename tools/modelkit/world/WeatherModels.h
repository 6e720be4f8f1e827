#pragma once

#include "engine/world/atomic/Atomic.h"
#include "tools/modelkit/KitModels.h"

#include <vector>

namespace modelkit {

// The weather globe: a box 2 units across around its origin whose faces turn inwards, towards a viewer inside it,
// textured by "globe_rain_0" (the globe binds its frames itself) and lit alike on every face (each normal points up
// it). Drawn around the viewer it looks the same at any size, but the world drawn before it hides what lies behind: a
// unit from the viewer, beyond the camera's near plane (half a unit) and nearer than the ground the camera comes to,
// nothing hides the rain. The engine must be started with the model plugins; null when it runs out of objects.
engine::Clump* MakeWeatherGlobe();

// "models/world/weather_globe_rain_0.dff", the engine started for it; none when the engine cannot make it.
std::vector<ModelFile> WeatherModelFiles();

} // namespace modelkit
