/*
 * Forwards console calls to the current skirt and the weather globe's shared record, holding no
 * state of its own.
 */
#include "world/weather/WorldConsoleServices.h"

#include "world/weather/SkirtClass.h"
#include "world/weather/WeatherGlobeState.h"

namespace {

WorldConsoleServices services;

} // namespace

// TheSkirt is looked up afresh on every call, so a skirt made or removed between calls needs no
// reinstall.
bool WorldConsoleServices::SkirtIsEnabled() const {
    return TheSkirt != nullptr && TheSkirt->IsEnabled();
}

void WorldConsoleServices::EnableSkirt() {
    if (TheSkirt != nullptr) {
        TheSkirt->Enable();
    }
}

void WorldConsoleServices::DisableSkirt() {
    if (TheSkirt != nullptr) {
        TheSkirt->Disable();
    }
}

bool WorldConsoleServices::GlobeDrawn() const {
    return TheWeatherGlobeState.shown;
}

// Changes only the flag; no globe is made and no frames are loaded here.
void WorldConsoleServices::SetGlobeDrawn(bool drawn) {
    TheWeatherGlobeState.shown = drawn;
}

float WorldConsoleServices::GlobeScale() const {
    return TheWeatherGlobeState.scale;
}

void WorldConsoleServices::SetGlobeScale(float scale) {
    TheWeatherGlobeState.scale = scale;
}

void InstallWorldConsoleServices() {
    shell::consoleWorldServices.Install(services);
}

// Names the same static object that was installed.
void RemoveWorldConsoleServices() {
    shell::consoleWorldServices.Remove(services);
}
