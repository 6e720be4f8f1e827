#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace datakit {

// Every field of the options record that "options.sav" keeps, in file order, with the defaults the game gives
// them. The flags are bytes so that fixtures can store values the game never writes.
struct OptionsFields {
    std::int32_t version = 0;
    std::string playerName = "Player";
    std::string hostAddress = "0.0.0.0";
    float soldierViewRange = 100.0F;
    // highResTextures, showTrees, showGroupMarkers, showOrderMarkers, showWeatherGlobe, showGroupRing,
    // showJumpMap, showOrdersMenu.
    std::array<std::uint8_t, 8> displayFlags{1, 1, 1, 1, 1, 1, 1, 1};
    std::int32_t cameraMinHeight = 2;
    std::int32_t cameraMaxHeight = 100;
    std::uint8_t ordersWhilePaused = 1;
    std::uint8_t autoPause = 0;
    std::int32_t autoPauseInterval = 60;
    std::int32_t accuracyLevel = 2;
    std::int32_t gameSpeed = 1;
    std::uint8_t musicOn = 1;
    std::uint8_t vehicleSounds = 1;
    std::int32_t ambience = 1;
    std::uint8_t germanVoicesNative = 1;
    std::uint8_t frenchVoicesNative = 1;
    std::int32_t localSide = 0;
    std::array<std::int32_t, 2> scoreHandicap{1, 1};
    std::int32_t timeLimitChoice = 0;
    // fixedMorale, noSoldierVariation, allEnemiesVisible, announceEndCountdown.
    std::array<std::uint8_t, 4> ruleFlags{0, 0, 0, 0};
    std::array<std::uint32_t, 3> delays{30000, 30000, 30000};
};

// The bytes of an "options.sav" holding one options record with these fields.
std::string OptionsFile(const OptionsFields& fields = {});

} // namespace datakit
