#pragma once

#include <cstdint>

// The grid's fixed numbers, decided once here; the data kit writes its element file to match, and the later combat
// parts (cover, fire, vehicle motion) read the same names.
//
// Element slots (41 int32 per record of "3D_Elements.txt"):
//
// | slot     | name                  | read as                                                          |
// |----------|-----------------------|------------------------------------------------------------------|
// | 8        | kHeight               | element height in eighths of a unit                              |
// | 9-11     | kSpeed + posture      | terrain speed value, prone / crouching / standing (also cover)   |
// | 12       | kIndirectCover        | cover against indirect fire                                      |
// | 13       | kBlastCover           | cover against blast (also the second direct cover value)         |
// | 15, 16   | kProneBlastCover, kSupportCover | the remaining cover values                             |
// | 17-20    | kSightCost + band     | sight cost for clearance of <= 6, 7-12, 13-16, > 16 eighths      |
// | 23       | kConcealsVehicles     | non-zero hides a vehicle standing here                           |
// | 24-26    | kFootPass + posture   | 0 = impassable on foot in that posture; 26 is also kInfantryCost |
// | 27-31    | kVehicleValue + class | vehicle terrain value by mobility class 0-4 (0 = cannot enter)   |
// | 34       | kFlags                | the flag bits below                                              |
//
// Flag bits of slot 34: 1 solid (blocks sight), 4 vehicles may enter (the -150 / 45 step base), 8 building,
// 0x800 mined, 0x20000 flammable.
//
// Element types with a fixed meaning: 11 and 56 large obstacles (7 x 7 near-obstacle mark), 27, 28, 33 and 41 small
// obstacles (3 x 3), 17 makes infantry crouch, 59 a crater or blown mine, 19 rough ground that costs like a crater.
//
// Vehicle motion columns (float slots of a vehicle-table record, copied into the team record as it is set up):
//
// | slot | name             | read as                                                     |
// |------|------------------|-------------------------------------------------------------|
// | 25   | kBaseSpeed       | speed at full movement mode, units per second               |
// | 26   | kHullTurnRate    | hull turn in place, degrees per second (0: does not turn)   |
// | 27   | kTurretRate      | turret traverse, degrees per second                         |
// | 28   | kHullWidth       | track-to-track width in units, for the wheels of a turn     |
// | 29   | kMobilityClass   | mobility class 0-4, truncated (the element slots 27-31)     |
//
// Movement modes 3-6 scale speed and turning by 0.1, 0.4, 0.95 and 1.0; any other mode moves at full speed, so a
// record that never had a mode set is not left standing still.
//
// Terrain under a moving unit: its step distance reads the foot slots 24-26 by posture as a percentage of the
// posture's pace (0 also keeps it off the cell), and a vehicle's the slots 27-31 of its class; the data kit's values
// make sense as both.
//
// A destroyed vehicle shows the model of its record's model base + 28, an immobilised one base + 27.
//
// Danger decay: each decay moves a current value above its floor to floor + (current - floor) * 3 / 4 in integers.
// The distance to the floor shrinks by at least 1 every decay (3d / 4 < d for every d >= 1), so every value reaches
// its floor; a value at or below the floor becomes the floor.
//
// Diagonal footprints (mode 1, odd octant, size a): a rows of a cells. Entry i of row r lies at (x0 + r + i,
// z0 + i) for octants 1 and 5, and at (x0 + r + i, z0 + a - 1 - i) for octants 3 and 7: each row steps one cell in
// x and one in z per entry, and each row starts one cell further in x. The corner (x0, z0) is the point's cell less
// (a - 1) in x and (a - 1) / 2 in z, moved inward until the whole shape, 2a - 1 cells along x by a along z, lies in
// the grid.
namespace combat {

namespace element_slot {
constexpr int kHeight = 8;
constexpr int kSpeed = 9;
constexpr int kIndirectCover = 12;
constexpr int kBlastCover = 13;
constexpr int kProneBlastCover = 15;
constexpr int kSupportCover = 16;
constexpr int kSightCost = 17;
constexpr int kConcealsVehicles = 23;
constexpr int kFootPass = 24;
constexpr int kInfantryCost = 26;
constexpr int kVehicleValue = 27;
constexpr int kFlags = 34;
// The cover search's two values by posture 0-3: a quarter of the first and ten times the second add to a cell's
// score. Slots of their own after the file's first 41, so that they never read the name.
constexpr int kCoverChoice = 41;
constexpr int kCoverChoiceBonus = 45;
} // namespace element_slot

namespace element_flag {
constexpr std::int32_t kSolid = 1;
constexpr std::int32_t kVehicleEntry = 4;
// The same bit keeps the cover search off the cell.
constexpr std::int32_t kNoCoverSearch = kVehicleEntry;
constexpr std::int32_t kBuilding = 8;
constexpr std::int32_t kMined = 0x800;
constexpr std::int32_t kFlammable = 0x20000;
} // namespace element_flag

namespace element_type {
constexpr std::int32_t kLargeObstacle = 11;
constexpr std::int32_t kLargeBuilding = 56;
constexpr std::int32_t kSmallObstacles[] = {27, 28, 33, 41};
constexpr std::int32_t kCrouchGround = 17;
constexpr std::int32_t kCrater = 59;
constexpr std::int32_t kRoughGround = 19;
} // namespace element_type

namespace vehicle_column {
constexpr int kBaseSpeed = 25;
constexpr int kHullTurnRate = 26;
constexpr int kTurretRate = 27;
constexpr int kHullWidth = 28;
constexpr int kMobilityClass = 29;
} // namespace vehicle_column

namespace vehicle_model {
constexpr std::int32_t kImmobilized = 27;
constexpr std::int32_t kDestroyed = 28;
} // namespace vehicle_model

constexpr std::int32_t kMobilityClasses = 5;
constexpr std::int32_t kPostures = 3;

// The decay of one danger value toward its floor.
constexpr std::int32_t DecayedDanger(std::int32_t current, std::int32_t floor) {
    return current <= floor ? floor : floor + (current - floor) * 3 / 4;
}

} // namespace combat
