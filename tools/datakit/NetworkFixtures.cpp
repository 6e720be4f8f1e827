/*
 * Makes altered data files: a battle with extra console lines, and a names file that differs from
 * its source in one byte.
 */
#include "tools/datakit/NetworkFixtures.h"

#include "tools/datakit/Hill108Battles.h"

namespace datakit {

std::pair<std::string, std::string> ConsoleLinesBattle() {
    BattleSample battle = Hill108SmallBattle();
    battle.name = "Console Lines";
    std::string bytes = BattleFile(battle);
    const std::string lines = "[END_STUFF]\nCONSOLE0 = \"fps on\"\nCONSOLE1 = \"fc 50\"\n";
    const std::size_t end = bytes.find("[END_OF_FILE]");
    // The lines must come before the end marker; without one they go at the end.
    bytes.insert(end == std::string::npos ? bytes.size() : end, lines);
    return {"game/save/custombattles/console lines.btl", bytes};
}

std::string WithOneByteChanged(std::string names) {
    // The first line is the count; the first name follows it.
    const std::size_t line = names.find('\n');
    if (line != std::string::npos && line + 1 < names.size()) {
        // A 'Z' becomes 'Y', so the byte differs whatever it was: "2\nAdam" gives "2\nZdam". Text
        // with nothing after its first line comes back unchanged.
        names[line + 1] = names[line + 1] == 'Z' ? 'Y' : 'Z';
    }
    return names;
}

} // namespace datakit
