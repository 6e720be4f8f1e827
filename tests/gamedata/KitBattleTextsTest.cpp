#include "gamedata/Battle.h"

#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace gamedatatest {
namespace {

using QN_Util::RefPtr;
using QN_Util::String;
using RV_GameSystem::Battle;

// The battles mission selection offers and the operations and campaigns play, as the game reads them.
class KitBattleTextsTest : public ScenarioFolderTest {
protected:
    std::vector<RefPtr<Battle>> KitBattles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(fixture_.Path() + "/game/battles")) {
            if (entry.path().extension() == ".btl") {
                names.push_back(entry.path().filename().string());
            }
        }
        std::ranges::sort(names);
        std::vector<RefPtr<Battle>> battles;
        for (const std::string& name : names) {
            RefPtr<Battle> battle =
                Battle::Load(String(("game\\battles\\" + name).c_str()), RV_GameSystem::kBattleFile);
            EXPECT_TRUE(battle) << name;
            if (battle) {
                battles.push_back(battle);
            }
        }
        return battles;
    }
};

// Each battle tells both players what is at stake and ends in words of its own. Each side's briefing gives the worth
// of every victory location; no briefing leans on a compass, which no map the player sees shows (mission selection's
// and the editor's maps are drawn with the Allies' end at the top, the battle's maps turned half round for the
// Allies); no result text is the editor's default for a new battle, which says nothing of what happened; and what a
// side's victory means is told in no side's own voice, since the other side's defeat tells it too.
TEST_F(KitBattleTextsTest, EveryBattleIsBriefedAndEndedInItsOwnWords) {
    const std::vector<RefPtr<Battle>> battles = KitBattles();
    ASSERT_GE(battles.size(), 11u);
    const RefPtr<Battle> editorTexts = Battle::Load(battles.front()->GetFileName(), RV_GameSystem::kBattleFile);
    ASSERT_TRUE(editorTexts && editorTexts->LoadDefaultVictoryTexts());
    std::set<std::string> defaults;
    for (std::int32_t side = 0; side < 2; ++side) {
        for (RV_GameSystem::ResultLevel level = 0; level < RV_GameSystem::kResultLevelCount; ++level) {
            defaults.insert(editorTexts->GetVictoryText(side, level).ToChars());
        }
    }

    const std::regex compass("\\b(north|south|east|west)(ern|ward|wards)?\\b", std::regex::icase);
    const std::regex victory("^Major victory: (.*)\\.$");
    const std::regex ownVoice("\\b(we|us|our|ours|enemy|he|him|his)\\b", std::regex::icase);
    for (const RefPtr<Battle>& battle : battles) {
        SCOPED_TRACE(battle->GetFileName().ToChars());
        EXPECT_GT(battle->GetVictoryLocationCount(), 0) << "nothing to take or hold";
        for (std::int32_t side = 0; side < 2; ++side) {
            const std::string briefing = battle->GetBriefingText(side).ToChars();
            for (std::int32_t k = 0; k < battle->GetVictoryLocationCount(); ++k) {
                const std::string worth = "worth " + std::to_string(battle->GetVictoryLocation(k).pointValue);
                EXPECT_NE(briefing.find(worth), std::string::npos)
                    << "side " << side << " location " << k << ": " << briefing;
            }
            std::smatch word;
            EXPECT_FALSE(std::regex_search(briefing, word, compass)) << "side " << side << ": " << word.str();
            std::set<std::string> results;
            for (RV_GameSystem::ResultLevel level = 0; level < RV_GameSystem::kResultLevelCount; ++level) {
                const std::string text = battle->GetVictoryText(side, level).ToChars();
                EXPECT_FALSE(defaults.contains(text)) << "side " << side << " level " << level << ": " << text;
                results.insert(text);
                std::smatch meaning;
                if (std::regex_match(text, meaning, victory)) {
                    const std::string told = meaning[1].str();
                    EXPECT_FALSE(std::regex_search(told, word, ownVoice)) << "side " << side << ": " << told;
                }
            }
            EXPECT_EQ(results.size(), static_cast<std::size_t>(RV_GameSystem::kResultLevelCount)) << "side " << side;
        }
    }
}

} // namespace
} // namespace gamedatatest
