#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// A carried soldier as the battle state writes him: unit id, group index and name; his ratings, action counts and
// medals follow from `seed` so that each man reads back as himself.
struct CarriedManSample {
    std::int32_t unitId = 1002;
    std::string name;
    std::int32_t seed = 0;
};

// A carried group: its type id, group index and strength, then the men written after it.
struct CarriedGroupSample {
    std::int32_t typeId = 1;
    std::int32_t groupIndex = 0;
    std::int32_t strength = 0;
    std::vector<CarriedManSample> men;
};

// The carry-over part of a saved game: a battle-state record naming `groupCount` groups, then the groups and
// their men. `before` is written in front of the battle-state record, as a saved game writes its other objects.
std::string CarryOverSave(std::int32_t groupCount, const std::vector<CarriedGroupSample>& groups,
                          const std::string& before = {});

// The carry-over saves of the data kit, as whole files (header included):
// "carry-over-tank.sav": a tank group written as its crew of 4 (the tank writes nothing) and a rifle squad of 6,
//   behind a group and a selection of the saved game's own;
// "carry-over-strays.sav": a squad of 5 whose men are interleaved with a selection the reader skips, and a record
//   of another class where the second group is expected;
// "carry-over-short.sav": a squad of 8 of which only 3 men were written, then a squad of 2 whole, then a record
//   cut short.
struct CarryOverFile {
    std::string name;
    std::string bytes;
};
std::vector<CarryOverFile> CarryOverSaves();

} // namespace datakit
