#pragma once

#include <cstdint>

class WeatherGlobeClass;

// The battle's one weather globe: the battle's set-up makes it from the battle's weather value and the wind, freeing
// the battle frees it. Making a new one frees the one before.
void CreateBattleWeatherGlobe(std::int32_t battleWeather);
void FreeBattleWeatherGlobe();
// Null while there is none.
WeatherGlobeClass* CurrentWeatherGlobe();
