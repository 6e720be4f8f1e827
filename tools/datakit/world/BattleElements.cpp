/*
 * Builds the rows of the battle element table, one for each element type number from zero up. A
 * type's values are kept in terms of the element record's slots, and two small mappings turn slots
 * and flag bits into the file's columns while a row is filled. Types without an entry of their own
 * get the open field's values under a numbered name, so a row's position in the result is always
 * its type number.
 */
#include "tools/datakit/world/BattleElements.h"

#include "tools/datakit/scenarios/SampleDatabases.h"

#include <array>
#include <map>
#include <string>

namespace datakit {

namespace {

// Each flag is one bit of the record's flag word and ends up in a column of its own, so a new one
// must be a single bit no higher than 18, the last that Row writes.
constexpr std::int32_t kSolid = 1;
constexpr std::int32_t kVehicleEntry = 4;
constexpr std::int32_t kBuilding = 8;
constexpr std::int32_t kMined = 0x800;
constexpr std::int32_t kFlammable = 0x20000;

// The tables below fill this by position. Speed and foot have the same array type, as have cover
// and wheels, so swapping two such fields would still compile and put values in the wrong slots.
struct Ground {
    const char* name;
    std::int32_t height;                // slot 8, eighths
    std::array<std::int32_t, 3> speed;  // slots 9-11, prone / crouching / standing
    std::array<std::int32_t, 5> cover;  // slots 12-16
    std::array<std::int32_t, 4> sight;  // slots 17-20, by clearance band
    // In every entry the first two are 45 and 75 percent of the third, rounded: 80 gives 36 and
    // 60.
    std::array<std::int32_t, 3> foot;   // slots 24-26: pace percentages; 26 is also the infantry cost term
    std::array<std::int32_t, 5> wheels; // slots 27-31, by mobility class
    std::int32_t flags;                 // slot 34
    // Only the two buildings name a type here; the others leave it at 0.
    std::int32_t destroyed = 0;         // slot 36: what a destroyed building's cells become
};

constexpr Ground kOpen{"Open Field",         0, {50, 60, 70}, {5, 5, 0, 5, 5}, {0, 0, 0, 0}, {27, 45, 60},
                       {60, 60, 60, 60, 60}, 0};

// Keyed by element type and built once, on the first call. A key listed twice would keep only one
// of its entries.
const std::map<std::int32_t, Ground>& Grounds() {
    static const std::map<std::int32_t, Ground> grounds{
        {GroundElement,
         {"Ground", 0, {50, 60, 70}, {5, 5, 0, 5, 5}, {0, 0, 0, 0}, {27, 45, 60}, {60, 60, 60, 60, 60}, 0}},
        {RoadElement, {"Road", 0, {60, 80, 90}, {0, 0, 0, 0, 0}, {0, 0, 0, 0}, {36, 60, 80}, {90, 90, 90, 90, 90}, 0}},
        {FarmhouseElement,
         {"Farmhouse",
          24,
          {40, 40, 40},
          {80, 90, 70, 80, 60},
          {0, 0, 0, 0},
          {22, 38, 50},
          {0, 0, 0, 0, 0},
          kSolid | kVehicleEntry | kBuilding,
          RubbleElement}},
        {StreamElement,
         {"Stream", 0, {20, 20, 20}, {10, 0, 0, 10, 0}, {0, 0, 0, 0}, {9, 15, 20}, {0, 0, 20, 20, 20}, 0}},
        {HedgerowElement,
         {"Hedgerow",
          16,
          {30, 30, 30},
          {40, 30, 40, 40, 30},
          {300, 200, 100, 40},
          {14, 22, 30},
          {20, 20, 0, 0, 0},
          kFlammable}},
        {StoneWallElement,
         {"Stone Wall", 8, {20, 20, 20}, {70, 60, 70, 70, 60}, {0, 0, 0, 0}, {9, 15, 20}, {10, 0, 0, 0, 0}, kSolid}},
        {MinefieldElement,
         {"Minefield", 0, {50, 60, 70}, {5, 5, 0, 5, 5}, {0, 0, 0, 0}, {27, 45, 60}, {60, 60, 60, 60, 60}, kMined}},
        {OrchardElement,
         {"Orchard",
          40,
          {40, 45, 50},
          {20, 20, 10, 20, 20},
          {60, 60, 40, 20},
          {22, 38, 50},
          {40, 40, 30, 30, 30},
          kFlammable}},
        {BouldersElement,
         {"Boulders", 24, {10, 10, 10}, {90, 80, 90, 90, 80}, {0, 0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0, 0}, kSolid}},
        {TrenchElement,
         {"Trench", 0, {40, 30, 30}, {90, 80, 90, 90, 80}, {0, 0, 0, 0}, {18, 30, 40}, {0, 0, 0, 0, 0}, 0}},
        {RoughGroundElement,
         {"Rough Ground", 0, {40, 40, 45}, {15, 10, 5, 15, 10}, {0, 0, 0, 0}, {18, 30, 40}, {30, 30, 30, 30, 30}, 0}},
        {RubbleElement,
         {"Rubble", 8, {30, 30, 30}, {50, 40, 50, 50, 40}, {40, 20, 0, 0}, {14, 22, 30}, {0, 0, 0, 0, 0}, 0}},
        {StumpsElement,
         {"Tree Stumps", 4, {40, 40, 40}, {20, 10, 20, 20, 10}, {20, 0, 0, 0}, {18, 30, 40}, {0, 0, 0, 0, 0}, 0}},
        {WoodenFenceElement,
         {"Wooden Fence",
          8,
          {30, 30, 30},
          {15, 10, 10, 15, 10},
          {100, 50, 0, 0},
          {18, 30, 40},
          {40, 40, 40, 40, 40},
          kFlammable}},
        {WreckElement,
         {"Wreck", 16, {20, 20, 20}, {70, 60, 70, 70, 60}, {0, 0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0, 0}, kSolid}},
        {HayBalesElement,
         {"Hay Bales",
          12,
          {30, 30, 30},
          {30, 20, 30, 30, 20},
          {200, 150, 0, 0},
          {18, 30, 40},
          {0, 0, 0, 0, 0},
          kFlammable}},
        {FarmHallElement,
         {"Farm Hall",
          40,
          {40, 40, 40},
          {90, 90, 80, 90, 70},
          {0, 0, 0, 0},
          {22, 38, 50},
          {0, 0, 0, 0, 0},
          kSolid | kVehicleEntry | kBuilding,
          RubbleElement}},
        {CraterElement,
         {"Crater", 0, {40, 35, 35}, {60, 50, 60, 60, 50}, {0, 0, 0, 0}, {18, 30, 40}, {30, 30, 30, 30, 30}, 0}},
    };
    return grounds;
}

// The file's columns of the element record's slots: 7-20 from columns 1-14, 21-33 from 17-29; flag bits 0 and 1
// from columns 15 and 16, bits 2-18 from columns 30-46 (each the low bit of its column).
int ColumnOfSlot(int slot) {
    // The step changes after slot 20 because columns 15 and 16 hold flag bits: slot 20 is column
    // 14, slot 21 column 17. Slots past 33 must not come through here, as slot 34 would give
    // column 30, which belongs to flag bit 2.
    return slot <= 20 ? slot - 6 : slot - 4;
}

int ColumnOfFlagBit(int bit) {
    // A farmhouse's flags, 1 + 4 + 8, set bits 0, 2 and 3 and so mark columns 15, 30 and 31.
    return bit < 2 ? 15 + bit : 28 + bit;
}

// Slots 35-39 stand in columns 47-51.
constexpr int kDestroyedColumn = 48;
// Slots 41-48 (the cover search's two values for postures 0-3) stand in columns 52-59. The kit settles both from
// the direct cover: twice it for the first value, a thirtieth of it for the second, alike in every posture.
constexpr int kCoverSearchColumn = 52;
constexpr int kCoverSearchPostures = 4;

// The name is passed apart from the ground because many types can share the open field's values
// under different names. Slots without a source here, such as 7 and 21-23, keep what a new row
// starts with.
DataRow Row(const Ground& ground, const std::string& name) {
    DataRow row(kElementColumns);
    row.Set(0, name).Set(ColumnOfSlot(8), ground.height);
    for (int i = 0; i < 3; ++i) {
        row.Set(ColumnOfSlot(9 + i), ground.speed[static_cast<std::size_t>(i)]);
        row.Set(ColumnOfSlot(24 + i), ground.foot[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 5; ++i) {
        row.Set(ColumnOfSlot(12 + i), ground.cover[static_cast<std::size_t>(i)]);
        row.Set(ColumnOfSlot(27 + i), ground.wheels[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < 4; ++i) {
        row.Set(ColumnOfSlot(17 + i), ground.sight[static_cast<std::size_t>(i)]);
    }
    // Writes a 0 or 1 for every bit, so clear flags are written out too.
    for (int bit = 0; bit <= 18; ++bit) {
        row.Set(ColumnOfFlagBit(bit), (ground.flags >> bit) & 1);
    }
    row.Set(kDestroyedColumn, ground.destroyed);
    // The four first values fill columns 52-55 and the four second values 56-59. The division
    // drops the remainder: a cover of 80 gives 160 and 2, and one below 30 gives 0 for the second.
    for (int stance = 0; stance < kCoverSearchPostures; ++stance) {
        row.Set(kCoverSearchColumn + stance, 2 * ground.cover[0]);
        row.Set(kCoverSearchColumn + kCoverSearchPostures + stance, ground.cover[0] / 30);
    }
    return row;
}

} // namespace

std::vector<DataRow> BattleElements() {
    std::vector<DataRow> rows;
    // Goes by type number rather than over the map, so that gaps are filled and the order holds.
    // An entry numbered at or beyond the count would get no row.
    for (std::int32_t type = 0; type < BattleElementCount; ++type) {
        const auto found = Grounds().find(type);
        rows.push_back(found != Grounds().end()
                           ? Row(found->second, found->second.name)
                           : Row(kOpen, type == 0 ? "Open Field" : "Field " + std::to_string(type)));
    }
    return rows;
}

} // namespace datakit
