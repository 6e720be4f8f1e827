#include "tools/modelkit/world/WeatherModels.h"

#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/ModelEngine.h"

namespace modelkit {
namespace {

// Every vertex's normal points up the globe, so that the world's light falls on each face alike: lit by its faces'
// own normals, the faces the sun is behind showed the rain darker than the others, a wedge fixed on the screen.
engine::Atomic* LightEvenly(engine::Atomic* atomic, void* /*unused*/) {
    engine::Geometry* geometry = atomic->geometry;
    if (geometry == nullptr || (geometry->flags & engine::GeometryNormals) == 0) {
        return atomic;
    }
    engine::GeometryLock(geometry, engine::GeometryLockNormals);
    engine::Vector3* normals = geometry->morphTargets[0].normals;
    for (std::int32_t vertex = 0; vertex < geometry->numVertices; ++vertex) {
        normals[vertex] = {0.0f, 1.0f, 0.0f};
    }
    engine::GeometryUnlock(geometry);
    return atomic;
}

} // namespace

engine::Clump* MakeWeatherGlobe() {
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    // A negative half width mirrors the box, which turns every face's winding inwards.
    engine::Clump* globe = Assemble(root, {{root, {0, 0, 0}, {-1, 1, 1}, "globe_rain_0", {255, 255, 255, 255}}});
    if (globe != nullptr) {
        engine::ClumpForAllAtomics(globe, LightEvenly, nullptr);
    }
    return globe;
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
