#include "tools/modelkit/world/WeatherModels.h"

#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/ModelEngine.h"

namespace modelkit {

engine::Clump* MakeWeatherGlobe() {
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    // A negative half width mirrors the box, which turns every face's winding inwards.
    return Assemble(root, {{root, {0, 0, 0}, {-1, 1, 1}, "globe_rain_0", {255, 255, 255, 255}}});
}

std::vector<ModelFile> WeatherModelFiles() {
    const ModelEngine started;
    std::vector<ModelFile> files;
    engine::Clump* globe = started.Started() ? MakeWeatherGlobe() : nullptr;
    if (globe != nullptr) {
        files.push_back({"models/world/weather_globe_rain_0.dff", ClumpFile(globe)});
        engine::ClumpDestroy(globe);
    }
    return files;
}

} // namespace modelkit
