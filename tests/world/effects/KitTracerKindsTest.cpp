#include "tools/datakit/scenarios/SampleDatabases.h"
#include "world/effects/TracerController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace worldtest {
namespace {

// The weapon files' column holding a weapon's class.
constexpr std::size_t kClassColumn = 5;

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
TEST(KitTracerKindsTest, EachKitWeaponsShotsShowTheTracerOfWhatItFires) {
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
                found[name] = TracerOfKind(std::stoi(row.Fields()[kClassColumn]));
            }
        }
    }
    EXPECT_EQ(found, expected);
}

} // namespace
} // namespace worldtest
