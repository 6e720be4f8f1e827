/*
 * Builds each fixture from a fresh Hill 108 battle in one of two ways. An oddity that a
 * BattleSample can hold is set on the sample before BattleFile writes it, while the others are
 * made by editing the written text through Replaced. EditorFixtureName cuts a fixture's path down
 * to its bare name.
 */
#include "tools/datakit/EditorBattleFixtures.h"

#include "tools/datakit/Hill108Battles.h"

namespace datakit {
namespace {

constexpr std::int32_t kFirstAxisId = 101;
constexpr std::size_t kLongBriefing = 1500;

// The file with the first occurrence of `from` replaced.
std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
    // Text that is not found leaves the file unchanged and reports nothing, so `from` must match
    // what BattleFile writes to the character, or the fixture loses its oddity.
    const std::size_t at = bytes.find(from);
    return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
}

BattleSample Base(const std::string& name) {
    return Hill108Battle(name, 2);
}

} // namespace

std::vector<ScenarioFileSample> EditorFixtureBattles() {
    BattleSample controlThree = Base("Control Three");
    controlThree.victoryLocations.insert(controlThree.victoryLocations.begin(), {{30, 5}, 3, 4});
    BattleSample longBriefing = Base("Long Briefing");
    longBriefing.briefings->at(0) = std::string(kLongBriefing, 'b');
    BattleSample quote = Base("Quote");
    quote.briefings->at(0) = "Hold the \"hill\" at all costs";
    BattleSample axisInAllies = Base("Axis In Allies");
    axisInAllies.forceIds[0].push_back(kFirstAxisId);
    BattleSample unsized = Base("Unsized");
    unsized.worldFile = kUnsizedWorldFile;
    // Nine Texts loses its whole DRAW line, One Briefing keeps the second text under another key,
    // and More Groups changes the count alone.
    return {
        {"game/battles/control three.btl", BattleFile(controlThree)},
        {"game/battles/nine texts.btl", Replaced(BattleFile(Base("Nine Texts")), "DRAW = \"German draw\"\n", "")},
        {"game/battles/one briefing.btl",
         Replaced(BattleFile(Base("One Briefing")), "BRIEFING_1 = ", "ANOTHER_TEXT = ")},
        {"game/battles/long briefing.btl", BattleFile(longBriefing)},
        {"game/battles/quote.btl", BattleFile(quote)},
        {"game/battles/more groups.btl", Replaced(BattleFile(Base("More Groups")), "NUM_GROUPS = 2", "NUM_GROUPS = 5")},
        {"game/battles/axis in allies.btl", BattleFile(axisInAllies)},
        {"game/battles/ridge.v2.btl", BattleFile(Base("Ridge.v2"))},
        {"game/battles/unsized.btl", BattleFile(unsized)},
    };
}

std::string EditorFixtureName(const ScenarioFileSample& file) {
    const std::size_t slash = file.name.find_last_of('/');
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    const std::string base = file.name.substr(slash + 1);
    // Cuts at the last dot only, so "ridge.v2.btl" gives "ridge.v2".
    return base.substr(0, base.find_last_of('.'));
}

} // namespace datakit
