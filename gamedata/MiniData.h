#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace RV_GameSystem {

// The sight obstruction a line of sight meets in every map cell it crosses, by the battle's weather: clear, rain,
// light fog, heavy fog, night, snow.
constexpr int kWeatherCount = 6;
inline std::array<std::int32_t, kWeatherCount> WeatherValues{};

// The extra hot keys, the console key and the unit debug clicks. Reading the mini data turns it off, so it is off in
// every build; the shell acts on it.
inline bool DeveloperMode = false;

// Where the mini-data file lies; the world reads its vegetation sections from the same file.
std::string MiniDataPath();

// Turns developer mode off and reads the weather values of "data\base\MINI_DATA.TXT"; a key the file lacks keeps
// its value. False when the file cannot be read.
bool LoadMiniDataTriggers();

} // namespace RV_GameSystem
