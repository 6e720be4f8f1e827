/*
 * Builds the table of spoken cue variants at compile time from formulas over group ranges, and
 * looks groups up with a bounds check. The ranges together fill all 47 groups; one left out would
 * keep the zero ids it starts with.
 */
#include "shell/audio/SoundVariantTable.h"

namespace shell {
namespace {

constexpr SoundVariants Same(std::int32_t id) {
    return {id, id, id};
}

constexpr SoundVariants Run(std::int32_t first) {
    return {first, first + 1, first + 2};
}

constexpr std::array<SoundVariants, kSoundVariantGroups> kTable = [] {
    std::array<SoundVariants, kSoundVariantGroups> table{};
    table[0] = Same(0);
    // Groups 1-16: three consecutive cues each, from 1000.
    for (std::int32_t group = 1; group <= 16; ++group) {
        // Group 1 gives 1000-1002 and group 16 gives 1045-1047.
        table[group] = Run(997 + 3 * group);
    }
    // Groups 17-20: one cue each, 1100-1103.
    for (std::int32_t group = 17; group <= 20; ++group) {
        table[group] = Same(1083 + group);
    }
    // Groups 21-29: three consecutive cues each, from 1104.
    for (std::int32_t group = 21; group <= 29; ++group) {
        table[group] = Run(1104 + 3 * (group - 21));
    }
    // Groups 30-36: one cue each, 1131-1137; groups 37-43: 1200-1206.
    for (std::int32_t group = 30; group <= 36; ++group) {
        table[group] = Same(1101 + group);
    }
    for (std::int32_t group = 37; group <= 43; ++group) {
        table[group] = Same(1163 + group);
    }
    // Groups 44 and 45 list their first cue twice, so it fills two of the three places; these cues
    // also belong to groups 25 and 26.
    table[44] = {1116, 1117, 1116};
    table[45] = {1119, 1120, 1119};
    table[46] = Same(1125);
    return table;
}();

} // namespace

std::optional<SoundVariants> SoundVariantGroup(std::int32_t group) {
    if (group < 0 || group >= kSoundVariantGroups) {
        return std::nullopt;
    }
    return kTable[group];
}

} // namespace shell
