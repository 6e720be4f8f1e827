#pragma once

#include <cstdint>

// What the weather globe shares with the console (shown, scale) and the camera (enabled: off under a roof). It
// outlives any globe; only a new globe resets it. View state: nothing of the battle reads it.
struct WeatherGlobeState {
    float scale = 1.0f;
    std::int32_t reserved = 0;
    // A globe model and its frames were loaded.
    bool loaded = false;
    // The battle has rain or snow; the console may change it.
    bool shown = false;
    bool enabled = true;
};

inline WeatherGlobeState TheWeatherGlobeState;
