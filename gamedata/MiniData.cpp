/*
 * Reads the weather values from the mini-data file into the shared table, leaving absent keys
 * alone.
 */
#include "gamedata/MiniData.h"

#include "gamedata/DataFile.h"
#include "util/ParserClass.h"

#include <string>

namespace RV_GameSystem {
namespace {

// The order is the index into WeatherValues, so a key's place here decides which weather it sets.
constexpr std::array<const char*, kWeatherCount> kWeatherKeys = {"CLEAR",    "RAIN",  "LIGHTFOG",
                                                                 "HEAVYFOG", "NIGHT", "SNOW"};

} // namespace

std::string MiniDataPath() {
    return std::string(kDataFolder) + "MINI_DATA.TXT";
}

bool LoadMiniDataTriggers() {
    // Done before parsing, so the mode is off even when the file cannot be read.
    DeveloperMode = false;
    QN_Util::ParserClass parser;
    if (!parser.ParseFile(MiniDataPath().c_str())) {
        return false;
    }
    if (parser.SetKey("WEATHER")) {
        for (std::size_t weather = 0; weather < kWeatherKeys.size(); ++weather) {
            if (const QN_Util::ParserValue* value = parser.GetValue(kWeatherKeys[weather])) {
                WeatherValues[weather] = value->intValue;
            }
        }
    }
    return true;
}

} // namespace RV_GameSystem
