/*
 * Owns the battle's single weather globe, built from the battle's weather value and the current
 * WindHeading.
 */
#include "world/weather/BattleWeatherGlobe.h"

#include "world/trees/TreeSettings.h"
#include "world/weather/WeatherGlobeClass.h"

#include <memory>

namespace {

std::unique_ptr<WeatherGlobeClass> globe;

} // namespace

void CreateBattleWeatherGlobe(std::int32_t battleWeather) {
    // Freed first, so the old and new globes never exist together.
    globe.reset();
    globe = std::make_unique<WeatherGlobeClass>(battleWeather, static_cast<float>(WindHeading));
}

void FreeBattleWeatherGlobe() {
    globe.reset();
}

WeatherGlobeClass* CurrentWeatherGlobe() {
    return globe.get();
}
