/*
 * Writes object streams holding the groups and men carried from one battle to the next, both
 * well-formed and deliberately irregular. Small helpers append one record each to a shared writer,
 * so the order of calls is the order in the file. A group's record comes before its men, and each
 * man repeats the group's index.
 */
#include "tools/datakit/scenarios/CarryOverSaves.h"

#include "tools/datakit/formats/ObjectStreamWriter.h"

namespace datakit {
namespace {

constexpr int kRatings = 8;
constexpr int kActionCounts = 5;
constexpr int kMedalKinds = 6;

void Man(ObjectStreamWriter& out, const CarriedManSample& man, std::int32_t groupIndex) {
    out.Record("soldier", "").Int(0).Int(man.unitId).Int(groupIndex).Text(man.name);
    for (int k = 0; k < kRatings; ++k) {
        // Steps of 100 keep the men's ratings apart: seed 20 gives 2000 to 2007, seed 21 gives
        // 2100 to 2107.
        out.Int(100 * man.seed + k);
    }
    for (int k = 0; k < kActionCounts; ++k) {
        out.Int(man.seed + k);
    }
    for (int k = 0; k < kMedalKinds; ++k) {
        // Only the first medal kind is ever set, and only for an odd seed: 21 gives 1, 0, 0, 0, 0,
        // 0.
        out.Int(k == 0 ? man.seed % 2 : 0);
    }
}

void Group(ObjectStreamWriter& out, const CarriedGroupSample& group) {
    out.Record("full_group", "").Int(0).Int(group.typeId).Int(group.groupIndex).Int(group.strength);
}

std::string Selection() {
    return ObjectStreamWriter().Record("SelectList", "").Int(1).Int(4).Int(4).Int(-1).Bytes();
}

// Names count from 1 but seeds from the given one: "Rifle", 6 men and seed 20 give Rifle1 with 20
// up to Rifle6 with 25.
std::vector<CarriedManSample> Men(const char* prefix, int count, std::int32_t unitId, int seed) {
    std::vector<CarriedManSample> men;
    for (int k = 0; k < count; ++k) {
        men.push_back({unitId, prefix + std::to_string(k + 1), seed + k});
    }
    return men;
}

} // namespace

std::string CarryOverSave(std::int32_t groupCount, const std::vector<CarriedGroupSample>& groups,
                          const std::string& before) {
    ObjectStreamWriter out;
    // The count is written as given and not compared with the list, which lets a save promise more
    // groups than it holds.
    out.Raw(before).Record("scenario", "").Int(0).Int(groupCount);
    for (const CarriedGroupSample& group : groups) {
        Group(out, group);
        for (const CarriedManSample& man : group.men) {
            Man(out, man, group.groupIndex);
        }
    }
    return out.Bytes();
}

std::vector<CarryOverFile> CarryOverSaves() {
    const std::string header = ObjectStreamWriter().Header().Bytes();
    const CarriedGroupSample tank{105, 3, 4, Men("Crew", 4, 1006, 10)};
    const CarriedGroupSample squad{1, 7, 6, Men("Rifle", 6, 1002, 20)};
    // Has the same class name as a carried group but lies before the scenario record, so the name
    // alone does not mark a group as carried over.
    const std::string saved = ObjectStreamWriter().Record("full_group", "").Int(0).Int(2).Int(0).Int(9).Bytes();

    // Put together by hand because CarryOverSave writes a group's men back to back, with no room
    // for records between them.
    ObjectStreamWriter strays;
    strays.Raw(header).Record("scenario", "").Int(0).Int(2);
    const CarriedGroupSample squad2{1, 2, 5, Men("Stray", 5, 1002, 30)};
    Group(strays, squad2);
    for (const CarriedManSample& man : squad2.men) {
        Man(strays, man, squad2.groupIndex);
        strays.Raw(Selection());
    }
    // Follows the last man's own selection, so two stand in a row before the second group's
    // record.
    strays.Raw(Selection());
    Group(strays, {2, 4, 0, {}});

    const CarriedGroupSample cut{1, 1, 8, Men("Short", 3, 1002, 40)};
    const CarriedGroupSample whole{2, 5, 2, Men("Whole", 2, 1002, 50)};
    // The count of 3 covers the two groups given and a third whose record ends after one of the
    // four numbers that Group writes.
    const std::string shortChain =
        header + CarryOverSave(3, {cut, whole}) + ObjectStreamWriter().Record("full_group", "").Int(0).Bytes();

    return {{"carry-over-tank.sav", header + CarryOverSave(2, {tank, squad}, saved + Selection())},
            {"carry-over-strays.sav", strays.Bytes()},
            {"carry-over-short.sav", shortChain}};
}

} // namespace datakit
