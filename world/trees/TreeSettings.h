#pragma once

#include <array>
#include <cstdint>
#include <string>

// The vegetation values of the mini-data file, read once at start-up and kept for the whole run: where trees of each
// stored kind are drawn from, how their levels of detail change with distance and how they sway in the wind.

constexpr std::int32_t kTreeSpecies = 36;
constexpr std::int32_t kTreeLodDistances = 10;

struct TreeSettingsRecord {
    // The species drawn for each kind a world file stores.
    std::array<std::int32_t, kTreeSpecies> speciesMap{};
    // Squares of distances in world units.
    std::array<float, kTreeLodDistances> lodDistances{};
    std::int32_t lodBandCount = 0;
    bool randomHeading = false;
    // Stored only: nothing acts on it.
    bool animate = false;
};

// Degrees per update at the reference turn length for the speeds, degrees for the limits.
struct TreeSwayTable {
    std::array<float, kTreeSpecies> twistSpeed{};
    std::array<float, kTreeSpecies> twistMax{};
    std::array<float, kTreeSpecies> twistMin{};
    std::array<float, kTreeSpecies> leanSpeed{};
    std::array<float, kTreeSpecies> leanMax{};
    std::array<float, kTreeSpecies> leanMin{};
};

inline TreeSettingsRecord TreeSettings;
// Degrees.
inline std::int32_t WindHeading = 0;
inline std::int32_t WindSpeed = 1;
inline std::int32_t TreeSpeciesCount = kTreeSpecies;
// On: placed models sort their translucent atomics and the species models stay unloaded.
inline std::int32_t TreeAlphaSort = 1;
inline std::array<std::string, kTreeSpecies> TreeSpeciesNames;
inline TreeSwayTable TreeSwayRanges;

// Species 25 shows only near the viewer; 26 to 29 are grass tufts; 24 (barbed wire) and above never fade.
constexpr std::int32_t kNearOnlySpecies = 25;
constexpr std::int32_t kFirstGrassSpecies = 26;
constexpr std::int32_t kLastGrassSpecies = 29;
constexpr std::int32_t kFirstUnfadedSpecies = 24;

// Reads the vegetation sections of the mini-data file (a missing file or key leaves the values as they were), loads
// the species models when sorting is switched off, then scales every species' sway by the wind and by random factors.
void LoadMiniData();
// 0 to 0.999 from the engine's generator, counted in its second counter.
float RandomFraction();
// A species number made safe to index the species tables with.
std::int32_t ClampSpecies(std::int32_t species);
// Back to the values before any file was read.
void ResetTreeSettings();
