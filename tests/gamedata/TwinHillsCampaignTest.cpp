#include "gamedata/Campaign.h"

#include "tools/datakit/scenarios/TwinHillsCampaign.h"

#include "tests/gamedata/support/ScenarioFolder.h"
#include "tests/util/StringPrinter.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace gamedatatest {
namespace {

using QN_Util::RefPtr;
using QN_Util::String;
using RV_GameSystem::Battle;
using RV_GameSystem::Campaign;

constexpr std::int32_t kHill108 = 9;
constexpr std::int32_t kHill115 = 10;

class TwinHillsCampaignTest : public ScenarioFolderTest {
protected:
    static RefPtr<Campaign> LoadCampaign() { return Campaign::Load(datakit::kTwinHillsCampaign, 2); }
};

// The campaign of the data set loads whole: two operations of a small, a medium and a large battle each, over both
// worlds; each side's points buy its whole list at the game's own prices; a minor location of value 2 and a major one
// of value 4, the major one in the zone of the side that defends it, so that it is its own from the start, the minor
// one in nobody's; briefings and victory texts of their own, for both sides.
TEST_F(TwinHillsCampaignTest, EachBattleIsPlayableAndHasItsOwnTexts) {
    const RefPtr<Campaign> campaign = LoadCampaign();
    ASSERT_TRUE(campaign);
    ASSERT_EQ(campaign->GetOperationCount(), 2);
    EXPECT_EQ(campaign->GetBattleCount(), 6);
    std::set<std::int32_t> worlds;
    std::set<std::string> texts;
    for (std::int32_t op = 0; op < campaign->GetOperationCount(); ++op) {
        const RV_GameSystem::Operation& operation = *campaign->GetOperation(op);
        ASSERT_EQ(operation.GetBattleCount(), 3);
        std::set<std::int32_t> operationSizes;
        for (std::int32_t index = 0; index < operation.GetBattleCount(); ++index) {
            const Battle& battle = *operation.GetBattle(index);
            SCOPED_TRACE(battle.GetFileName().ToChars());
            EXPECT_TRUE(battle.IsValid()) << battle.ValidityFault();
            worlds.insert(battle.GetWorldNumber());
            for (std::int32_t side = 0; side < 2; ++side) {
                const std::int32_t cost = battle.GetGroupList(side).GetCost();
                EXPECT_GT(cost, 0) << "side " << side;
                EXPECT_GE(battle.GetPurchasePoints(side), cost) << "side " << side;
                EXPECT_TRUE(texts.insert(battle.GetBriefingText(side).ToChars()).second) << "side " << side;
                for (RV_GameSystem::ResultLevel level = 0; level < RV_GameSystem::kResultLevelCount; ++level) {
                    EXPECT_TRUE(texts.insert(battle.GetVictoryText(side, level).ToChars()).second)
                        << "side " << side << " level " << level;
                }
            }
            operationSizes.insert(battle.GetGroupList(0).GetTotal());
            std::map<std::int32_t, std::int32_t> holders;
            for (std::int32_t k = 0; k < battle.GetVictoryLocationCount(); ++k) {
                const RV_GameSystem::MapCell& cell = battle.GetVictoryLocationPosition(k);
                holders[battle.GetVictoryLocation(k).pointValue] = battle.GetControlPointSide(cell.column, cell.row);
            }
            ASSERT_EQ(battle.GetVictoryLocationCount(), 2);
            ASSERT_EQ(holders.size(), 2u) << "a location of value 2 and one of value 4";
            EXPECT_NE(holders[4], -1) << "the major location is nobody's";
            EXPECT_EQ(holders[2], -1) << "the minor location lies in a zone";
        }
        EXPECT_EQ(operationSizes, (std::set<std::int32_t>{2, 6, 12})) << "a small, a medium and a large battle";
    }
    EXPECT_EQ(worlds, (std::set<std::int32_t>{kHill108, kHill115}));
    EXPECT_FALSE(texts.contains(""));
}

// Each operation's first battle leads on three ways: a victory, a draw and a defeat to three different places;
// links only lead forward, so that every campaign ends. All victories cross both worlds, and the map keeps a result
// on each of their keys; all defeats end it after two battles.
TEST_F(TwinHillsCampaignTest, ResultsLeadOnDifferentlyAndEveryPathEnds) {
    const RefPtr<Campaign> campaign = LoadCampaign();
    ASSERT_TRUE(campaign);
    for (std::int32_t op = 0; op < campaign->GetOperationCount(); ++op) {
        const RV_GameSystem::Operation& operation = *campaign->GetOperation(op);
        const auto& links = operation.GetBattleSlot(0).links;
        EXPECT_EQ(
            (std::set<std::int32_t>{links[RV_GameSystem::kMajorVictory], links[2], links[RV_GameSystem::kMajorDefeat]})
                .size(),
            3u)
            << "operation " << op;
        for (std::int32_t index = 0; index < operation.GetBattleCount(); ++index) {
            for (const std::int32_t link : operation.GetBattleSlot(index).links) {
                EXPECT_TRUE(link == -1 || link > index) << "operation " << op << " battle " << index;
            }
        }
    }

    const struct {
        RV_GameSystem::ResultLevel level;
        std::vector<std::int32_t> keys;
    } paths[] = {
        {RV_GameSystem::kMajorVictory, {kHill115, kHill115, kHill108, kHill108, kHill115}},
        {2, {kHill115, kHill108, kHill108, kHill108}},
        {RV_GameSystem::kMajorDefeat, {kHill115, kHill108}},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.level);
        const RefPtr<Campaign> played = LoadCampaign();
        ASSERT_TRUE(played);
        std::vector<std::int32_t> keys;
        while (!played->IsFinished() && keys.size() < 7) {
            keys.push_back(played->GetBattleKey());
            played->Advance(path.level);
        }
        EXPECT_EQ(keys, path.keys);
        EXPECT_TRUE(played->IsFinished());
        EXPECT_EQ(played->GetResults().size(), 2u) << "a result on each world's key";
    }
}

} // namespace
} // namespace gamedatatest
