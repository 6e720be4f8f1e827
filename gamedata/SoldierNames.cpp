#include "gamedata/SoldierNames.h"

#include "engine/world/toolkits/Random.h"
#include "gamedata/DataFile.h"
#include "util/FileUtilities.h"
#include "util/RandomDraws.h"
#include "util/ScanText.h"
#include "util/TextLines.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace RV_GameSystem {
namespace {

// One byte per list position; bit n marks the position drawn for nation n.
constexpr std::int32_t kRememberedPositions = 1000;
constexpr std::int32_t kNationBits = 8;
std::array<std::uint8_t, kRememberedPositions> usedNames{};

constexpr const char* kUnknownName = "Unknown";

const char* NameFileOf(std::int32_t nation) {
    switch (nation) {
        case 0:
            return "usnames.txt";
        case 1:
            return "brnames.txt";
        case 2:
            return "cdnames.txt";
        case 3:
            return "frnames.txt";
        default:
            return "genames.txt";
    }
}

void SetName(SoldierName& name, std::string_view text) {
    name.fill('\0');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), kSoldierNameLength), name.begin());
}

// A list position from 1 to the count, counted as a draw of the engine's generator.
std::int32_t DrawPosition(std::int32_t count) {
    ++QN_Util::EngineRandDrawCount;
    return static_cast<std::int32_t>(engine::RandomNext() % static_cast<std::uint32_t>(count)) + 1;
}

// The nation's bit; nations beyond the byte's bits have none, so their draws are never remembered.
std::uint8_t NationBit(std::int32_t nation) {
    return nation >= 0 && nation < kNationBits ? static_cast<std::uint8_t>(1U << nation) : 0;
}

} // namespace

void PickRandomName(std::int32_t nation, SoldierName& name) {
    const platform::fs::FilePtr file = QN_Util::OpenFileRetry(std::string(kDataFolder) + NameFileOf(nation), "r");
    SetName(name, kUnknownName);
    if (!file) {
        return;
    }
    std::vector<char> line(kDataLineBufferSize);
    QN_Util::ReadTextLine(line.data(), kDataLineBufferSize, file.get());
    std::size_t position = 0;
    const std::int32_t count = QN_Util::ScanDecimal(line.data(), position).value_or(0);
    // A list without names draws nothing, so both machines of a network game still draw alike.
    if (count < 1) {
        return;
    }
    std::int32_t drawn = DrawPosition(count);
    const std::uint8_t bit = NationBit(nation);
    if (drawn < kRememberedPositions) {
        if ((usedNames[static_cast<std::size_t>(drawn)] & bit) != 0) {
            drawn = DrawPosition(count);
        }
        if (drawn < kRememberedPositions) {
            usedNames[static_cast<std::size_t>(drawn)] |= bit;
        }
    }
    int length = 0;
    for (std::int32_t read = 0; read < drawn; ++read) {
        length = QN_Util::ReadTextLine(line.data(), kDataLineBufferSize, file.get());
        if (line[0] == '\n') {
            break;
        }
    }
    const std::string_view chosen(line.data(), static_cast<std::size_t>(length));
    const std::string_view first = chosen.substr(0, chosen.find_first_of("\t\r\n"));
    if (!first.empty()) {
        SetName(name, first);
    }
}

void ResetUsedNames() {
    usedNames.fill(0);
}

} // namespace RV_GameSystem
