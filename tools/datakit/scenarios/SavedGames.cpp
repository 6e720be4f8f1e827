#include "tools/datakit/scenarios/SavedGames.h"

#include "tools/datakit/formats/ObjectStreamWriter.h"
#include "tools/datakit/scenarios/CarryOverSaves.h"
#include "tools/datakit/scenarios/SavedPlayers.h"

#include <array>

namespace datakit {
namespace {

constexpr std::int32_t kBattleKind = 0;
constexpr int kSides = 2;
constexpr int kOutcomeLevels = 5;
constexpr std::size_t kSquadSize = 8;
constexpr std::int32_t kRifleman = 1002;

// A playable battle fields a group a side at least and gives each side this many control points.
constexpr std::int32_t kControlPointsPerSide = 20;
constexpr std::int32_t kLastMapRow = 35;
// The force groups by side: two Allied and two German rows of the group table.
const std::array<std::vector<GroupEntrySample>, kSides> kForces{{{{0, 1, 0}, {1, 1, 0}}, {{6, 1, 0}, {7, 1, 0}}}};

void Battle(ObjectStreamWriter& out, const SavedBattleSample& battle) {
    out.Record("Battle", "").Text(battle.file).Int(kBattleKind);
    out.Record("World", "models\\world\\Hill 108").Int(battle.world);
    // Each side's reserve (empty) and force.
    for (const std::vector<GroupEntrySample>& force : kForces) {
        out.Raw(GroupListRecord({})).Raw(GroupListRecord(force));
    }
    // Purchase points; side 0's control points along the map's first row and side 1's along its last; one victory
    // location held by neither side.
    out.Int(300).Int(250);
    out.Int(kSides * kControlPointsPerSide);
    for (std::int32_t side = 0; side < kSides; ++side) {
        for (std::int32_t column = 0; column < kControlPointsPerSide; ++column) {
            out.Int(column).Int(side == 0 ? 0 : kLastMapRow).Int(1).Int(side);
        }
    }
    out.Int(1).Int(10).Int(12).Int(2).Int(2).Int(50);
    out.Text("Take the hill.").Text("Hold the hill.");
    for (int side = 0; side < kSides; ++side) {
        for (int level = 0; level < kOutcomeLevels; ++level) {
            out.Text("Outcome " + std::to_string(level));
        }
    }
    for (const std::int32_t link : battle.links) {
        out.Int(link);
    }
}

void Operation(ObjectStreamWriter& out, const SavedOperationSample& operation) {
    out.Record("Operation", "").Text(operation.file).Int(1).Int(static_cast<std::int32_t>(operation.battles.size()));
    for (const SavedBattleSample& battle : operation.battles) {
        Battle(out, battle);
    }
    out.Int(operation.current).Byte(operation.firstBattle ? 1 : 0);
}

// A squad of eight riflemen named by `prefix` and their place, the last places taken by the men `incoming` names.
std::vector<CarriedManSample> Squad(const std::string& prefix, const std::vector<std::string>& incoming, int seed) {
    std::vector<CarriedManSample> men;
    const std::size_t own = kSquadSize - incoming.size();
    for (std::size_t k = 0; k < kSquadSize; ++k) {
        men.push_back(
            {kRifleman, k < own ? prefix + std::to_string(k) : incoming[k - own], seed + static_cast<int>(k)});
    }
    return men;
}

} // namespace

std::string CampaignRecord(const SavedCampaignSample& campaign) {
    ObjectStreamWriter out;
    out.Record("Campaign", "").Text(campaign.file).Int(campaign.kind);
    out.Int(static_cast<std::int32_t>(campaign.operations.size()));
    for (const SavedOperationSample& operation : campaign.operations) {
        Operation(out, operation);
    }
    out.Int(campaign.current)
        .Byte(campaign.firstBattle ? 1 : 0)
        .Int(static_cast<std::int32_t>(campaign.results.size()));
    for (const auto& [key, level] : campaign.results) {
        out.Int(key).Int(level);
    }
    return out.Bytes();
}

std::string ScenarioOptionsRecord(const ScenarioChoiceSample& choice) {
    ObjectStreamWriter out;
    // Side, the two score factors, the time-limit choice, four rule flags.
    out.Record("_ScenarioOptionsStreamer", "").Int(choice.localSide).Int(1).Int(2).Int(3);
    out.Byte(1).Byte(0).Byte(0).Byte(1);
    // Game type, fire-modifier level, game speed, three names, three delays.
    out.Int(choice.gameType).Int(2).Int(1);
    out.Text(choice.scenarioName).Text(choice.scenarioName).Text(choice.saveName);
    return out.Int(30000).Int(45000).Int(60000).Bytes();
}

std::vector<SavedGameFile> SavedGames() {
    const std::string header = ObjectStreamWriter().Header().Bytes();
    // The data set's advance, after its small battle was won.
    const SavedOperationSample advance{"game\\operations\\Advance.op",
                                       {{"game\\battles\\Hill 108 Small.btl", 9, {1, 1, 0, -1, -1}},
                                        {"game\\battles\\Hill 108 Medium.btl", 9, {-1, -1, 1, 0, -1}}},
                                       1,
                                       false};
    const std::string operation = CampaignRecord({1, advance.file, {advance}, 0, false, {{9, 1}}});
    const std::string players = PlayerRecord({0, "Montgomery", 0, 1, {{0, 2, 0}}, {{1, 1, 0}}, 150}) +
                                PlayerRecord({1, "HAL2000", 1, 4, {{6, 1, 0}}, {{7, 2, 1}}, 400});
    const std::string carried =
        CarryOverSave(2, {{1, 0, 8, Squad("Man 0.", {"Man 1.6", "Man 1.7", "Recruit Baker"}, 10)},
                          {1, 2, 8, Squad("Man 2.", {}, 30)}});
    const std::string choice = ScenarioOptionsRecord({0, 1, "Advance", "default"});
    const std::string wholeOperation = header + operation + choice + players + carried;

    const SavedOperationSample first{
        "game\\operations\\Coast.op",
        {{"game\\battles\\Beach.btl", 3, {1, 1, 1, 1, 1}}, {"game\\battles\\Dunes.btl", 7}},
        -1,
        false};
    const SavedOperationSample second{
        "game\\operations\\Bocage.op",
        {{"game\\battles\\Hedges.btl", 12, {1, 1, 1, 1, 1}}, {"game\\battles\\Village.btl", 20}},
        1,
        false};
    const std::string campaign =
        CampaignRecord({2, "game\\campaigns\\Normandy.cpn", {first, second}, 1, false, {{3, 0}, {7, 4}, {12, 1}}});
    const std::string wholeCampaign =
        header + campaign + ScenarioOptionsRecord({1, 2, "Normandy", "default 2"}) + players + CarryOverSave(0, {});

    return {{"saved-operation.sav", wholeOperation},
            {"saved-campaign.sav", wholeCampaign},
            {"saved-no-options.sav", header + operation + players + carried},
            {"saved-seven-bytes.sav", wholeOperation.substr(0, 7)},
            {"saved-version-10.sav", ObjectStreamWriter().Header(10).Bytes() + wholeOperation.substr(header.size())}};
}

} // namespace datakit
