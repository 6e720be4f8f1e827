/*
 * Sorts a weapon into a group by its database id and gives the posture for that group. The first
 * function searches fixed id lists, and its result feeds the second, where None comes out as -1.
 */
#include "battle/WeaponGroups.h"

#include <algorithm>
#include <array>
#include <span>

namespace battle {
namespace {

// The array sizes must match the ids listed: a larger size would be filled up with zeros, and id 0
// would then match. No id stands in two lists, so the search order does not affect the answer.
constexpr std::array<std::int32_t, 17> kProneA{1014,  1047,  1071,  1087,  1103,  12015, 12016, 12017, 12018,
                                               12019, 12020, 12092, 12093, 12094, 12095, 12096, 12097};
constexpr std::array<std::int32_t, 4> kProneB{12023, 12024, 12025, 12099};
constexpr std::array<std::int32_t, 11> kCrouchC{1015, 1016, 1048, 1072, 1088, 1104, 1134, 1135, 12021, 12022, 12098};
constexpr std::array<std::int32_t, 11> kCrouchD{1017, 1049, 1073, 1089, 1105, 1136, 12027, 12028, 12029, 12030, 12100};
constexpr std::array<std::int32_t, 17> kCrouchE{1018, 1019, 1050, 1051,  1074,  1075,  1090,  1091, 1106,
                                                1107, 1137, 1138, 12031, 12032, 12033, 12101, 12102};
constexpr std::array<std::int32_t, 10> kCrouchF{1021, 1052, 1076, 1092, 1108, 1139, 12034, 12035, 12036, 12103};

struct GroupIds {
    WeaponGroup group;
    std::span<const std::int32_t> ids;
};

constexpr std::array<GroupIds, 6> kGroups{{{WeaponGroup::ProneA, kProneA},
                                           {WeaponGroup::ProneB, kProneB},
                                           {WeaponGroup::CrouchC, kCrouchC},
                                           {WeaponGroup::CrouchD, kCrouchD},
                                           {WeaponGroup::CrouchE, kCrouchE},
                                           {WeaponGroup::CrouchF, kCrouchF}}};

} // namespace

WeaponGroup weapon_group_of_id(std::int32_t weaponId) {
    for (const GroupIds& entry : kGroups) {
        // For example, 12023 is not in kProneA but is found in kProneB, which gives posture 0.
        if (std::find(entry.ids.begin(), entry.ids.end(), weaponId) != entry.ids.end()) {
            return entry.group;
        }
    }
    return WeaponGroup::None;
}

std::int32_t posture_for_weapon_group(WeaponGroup group) {
    switch (group) {
        case WeaponGroup::None:
            return -1;
        case WeaponGroup::ProneA:
        case WeaponGroup::ProneB:
            return 0;
        // Takes the four crouch groups, and would take a newly added group too.
        default:
            return 1;
    }
}

} // namespace battle
