#include "tools/datakit/scenarios/SampleDatabases.h"

#include "tools/datakit/scenarios/SampleSides.h"

#include <array>

namespace datakit {
namespace {

// File columns of the vehicle rows: crew, the set holding the main gun, the weapons of set 0 and 1 mount 1 and
// their stock of kind 0 (kind k of mount m lies 5 (m - 1) + k further), armour by face.
constexpr int kCrewColumn = 16;
constexpr int kMainSetColumn = 17;
constexpr int kFirstSetWeaponColumn = 21;
constexpr int kFirstSetStockColumn = 33;
constexpr int kSecondSetWeaponColumn = 53;
constexpr int kSecondSetStockColumn = 65;
constexpr int kArmourColumn = 85;

// Motion columns 7-11 of the tank, half-track, gun and truck alike on both sides: base speed, hull and turret turn
// rates in degrees per second, hull width, mobility class.
constexpr std::array<std::array<const char*, 5>, 4> kVehicleMotion = {{
    {"5.5", "25", "20", "3", "2"},
    {"8", "30", "0", "2.3", "1"},
    {"0.8", "10", "0", "2", "0"},
    {"9", "30", "0", "2.4", "1"},
}};

} // namespace

DataRow VehicleRow(const std::string& name, std::int32_t typeCode, std::int32_t id, std::int32_t weapon) {
    DataRow row(kVehicleColumns);
    row.Set(0, name).Set(1, typeCode).Set(2, id).Set(3, 1).Set(4, name).Set(5, name);
    row.Set(7, "12.5").Set(8, "0.75").Set(9, "3.5").Set(10, "2.25").Set(11, "1.5").Set(12, "0.5").Set(13, "8");
    return row.Set(21, weapon).SetRun(101, {4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 2, 2});
}

std::vector<DataRow> SampleVehicles(Side side) {
    const auto& vehicles = side == Side::Allied ? kAlliedVehicles : kGermanVehicles;
    const SideIds ids = IdsOf(side);
    std::vector<DataRow> rows;
    for (std::size_t k = 0; k < vehicles.size(); ++k) {
        const VehicleSample& vehicle = vehicles[k];
        const auto weaponId = [&](int place) { return place == 0 ? 0 : ids.weapon + place; };
        DataRow row = VehicleRow(vehicle.name, CodeOf(side), ids.vehicle + static_cast<std::int32_t>(k) + 1, 0);
        row.Set(3, vehicle.model).Set(5, vehicle.secondName).Set(6, vehicle.kind).Set(kCrewColumn, vehicle.crew);
        for (std::size_t column = 0; column < kVehicleMotion[k].size(); ++column) {
            row.Set(7 + static_cast<int>(column), kVehicleMotion[k][column]);
        }
        // A turret's guns are set 1, the main set; the hull's weapon is set 0.
        const int mainWeapons = vehicle.turret ? kSecondSetWeaponColumn : kFirstSetWeaponColumn;
        const int mainStock = vehicle.turret ? kSecondSetStockColumn : kFirstSetStockColumn;
        row.Set(kMainSetColumn, vehicle.turret ? 1 : 0);
        row.Set(mainWeapons, weaponId(vehicle.mainWeapon)).Set(mainWeapons + 1, weaponId(vehicle.secondWeapon));
        row.Set(mainStock, vehicle.mainArmourPiercing).Set(mainStock + 1, vehicle.mainHighExplosive);
        row.Set(mainStock + 5, vehicle.secondLoads);
        if (vehicle.hullWeapon != 0) {
            row.Set(kFirstSetWeaponColumn, weaponId(vehicle.hullWeapon)).Set(kFirstSetStockColumn, vehicle.hullLoads);
        }
        if (vehicle.turret) {
            row.SetRun(kArmourColumn, {80, 50, 50, 30, 80, 50, 50, 30, 60, 40, 40, 20, 20, 20, 10, 10});
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace datakit
