#include "tools/datakit/scenarios/SampleDatabases.h"
#include "world/effects/MuzzleFlashController.h"
#include "world/effects/TracerController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace worldtest {
namespace {

// Columns of the weapon files: a weapon's id, its class and the size of its muzzle flash.
constexpr std::size_t kIdColumn = 2;
constexpr std::size_t kClassColumn = 5;
constexpr std::size_t kFlashColumn = 54;
// The vehicle files' columns naming the weapons of the first set's four mounts and of the second set's.
constexpr int kFirstSetWeapons = 21;
constexpr int kSecondSetWeapons = 53;
constexpr std::int32_t kMountsPerSet = 4;
// A larger flash leaves a main gun's shot to the crew's firing animation.
constexpr std::int32_t kLargestFiredFlash = 20;

std::int32_t Number(const datakit::DataRow& row, std::size_t column) {
    return std::stoi(row.Fields()[column]);
}

constexpr const char* kRound = "a round's";
constexpr const char* kRocket = "a rocket's";
constexpr const char* kFlame = "a flame's";

std::string TracerOfKind(std::int32_t kind) {
    if (kind == TracerControllerClass::kAntiTank) {
        return kRocket;
    }
    return kind == TracerControllerClass::kFlame ? kFlame : kRound;
}

// A weapon's class is the kind of tracer its shots show. The kit's rifles, machine guns and submachine guns fire
// rounds that trail their heads from the muzzle, its anti-tank weapons rockets whose trails grow from the launcher,
// its flamethrowers jets of flame.
TEST(KitShotEffectsTest, EachKitWeaponsShotsShowTheTracerOfWhatItFires) {
    const std::map<std::string, std::string> expected{
        {"M1 Garand", kRound},       {"Kar98k", kRound},    {"M1919A4 MG", kRound},      {"MG42", kRound},
        {"M1A1 Thompson", kRound},   {"MP40", kRound},      {"M2HB .50 cal", kRound},    {"Bazooka M1A1", kRocket},
        {"Panzerfaust 30", kRocket}, {"Ofenrohr", kRocket}, {"M2 Flamethrower", kFlame}, {"Flammenwerfer 41", kFlame},
    };
    std::map<std::string, std::string> found;
    for (const datakit::Side side : {datakit::Side::Allied, datakit::Side::German}) {
        for (const datakit::DataRow& row : datakit::SampleWeapons(side)) {
            const std::string& name = row.Fields()[0];
            if (expected.contains(name)) {
                found[name] = TracerOfKind(Number(row, kClassColumn));
            }
        }
    }
    EXPECT_EQ(found, expected);
}

// Each weapon a kit vehicle or gun mounts shows a flash at its muzzle when it fires: a size of nothing draws the flash
// at scale 0, an invisible point, and a size above 20 would leave a main gun's shot to the crew's animation.
TEST(KitShotEffectsTest, EachWeaponOnAKitVehicleFlashesAtItsMuzzle) {
    for (const datakit::Side side : {datakit::Side::Allied, datakit::Side::German}) {
        std::set<std::int32_t> mounted;
        for (const datakit::DataRow& vehicle : datakit::SampleVehicles(side)) {
            for (const int set : {kFirstSetWeapons, kSecondSetWeapons}) {
                for (std::int32_t mount = 0; mount < kMountsPerSet; ++mount) {
                    if (const std::int32_t id = Number(vehicle, static_cast<std::size_t>(set + mount)); id != 0) {
                        mounted.insert(id);
                    }
                }
            }
        }
        EXPECT_FALSE(mounted.empty());
        for (const datakit::DataRow& weapon : datakit::SampleWeapons(side)) {
            if (!mounted.contains(Number(weapon, kIdColumn))) {
                continue;
            }
            SCOPED_TRACE(weapon.Fields()[0]);
            const std::int32_t size = Number(weapon, kFlashColumn);
            EXPECT_GE(MuzzleFlashController::ScaleOfSize(size), 1.0f);
            EXPECT_LE(size, kLargestFiredFlash);
        }
    }
}

} // namespace
} // namespace worldtest
