#include "battle/BattleSetup.h"

#include "battle/DefaultBattleSettings.h"
#include "battle/MapSize.h"
#include "battle/records/BattleTables.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "battle/records/SetupStore.h"
#include "battle/records/ShellSoldier.h"
#include "battle/records/Soldier.h"
#include "combat/AnimationPlayback.h"
#include "combat/BattleGridLife.h"
#include "combat/StrategicMapSize.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "gamedata/SoldierSideList.h"
#include "shell/Application.h"
#include "shell/Step.h"
#include "shell/base/SharedState.h"
#include "shell/input/UnitSelection.h"
#include "util/DebugLog.h"
#include "util/ErrorBox.h"
#include "util/LoadPhaseLog.h"
#include "util/ParserClass.h"
#include "world/EnvironmentSystem.h"
#include "world/cover/CoverGrid.h"
#include "world/cover/CoverMap.h"
#include "world/land/LandSystem.h"
#include "world/terrain/LandTile.h"
#include "world/terrainlogic/TerrainLogicGrid.h"
#include "world/weather/BattleWeatherGlobe.h"

#include <algorithm>
#include <string>

namespace battle {
namespace {

constexpr std::int32_t kTrainingGameType = 3;
constexpr float kFirstStart = 50.0f;
constexpr float kStartSpacing = 6.0f;
constexpr float kStartZ = 100.0f;
constexpr float kCameraHeight = 50.0f;
const engine::Vector3 kCameraOrientation{0.01f, 0.01f, 0.0f};

// By action; only a fatigue rate that nothing in play calls reads them.
constexpr std::array<float, kBattleFactors> kBattleFactorValues{
    0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f,  1.0f,  1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
    2.0f, 2.0f, 1.0f, 1.0f, 8.0f, 4.0f, 16.0f, 24.0f, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f, 1.0f, 0.0f};

void load_campaign_world(const RV_GameSystem::Campaign& campaign) {
    if (!campaign.GetWorldFileName().IsEmpty()) {
        shell::LoadWorld(campaign.GetWorldFilePath().ToChars());
    }
}

// The map size the map manager works with: the world file's name without its extension names the world.
void size_map_for_world(const RV_GameSystem::Campaign& campaign, ForceManagers& players) {
    std::string name = campaign.GetWorldFileName().ToChars();
    if (name.empty()) {
        return;
    }
    name.erase(std::min(name.size(), name.rfind('.')));
    std::int32_t xCells = 0;
    std::int32_t zCells = 0;
    const QN_Util::String world(name.c_str());
    get_map_size_cells(world, xCells, zCells);
    players.set_map_size(world, xCells);
}

// The victory locations the battle plays are those on the map, which the terrain just loaded sizes: the strategic
// map, the flags and the victory points all read the battle's list after this.
void drop_victory_locations_off_map(const RV_GameSystem::Campaign& campaign) {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    RV_GameSystem::Battle* played = campaign.GetCurrentBattle();
    if (played != nullptr && combat::StrategicMapSize(columns, rows)) {
        played->DropVictoryLocationsOffMap(columns, rows);
    }
}

// The "default.ext" step: the battle's enemy table, the console lines and what the store keeps for fire and models.
// The file is this machine's own.
void apply_default_settings(scenario& battle, const QN_AI::AIOptionsC* options) {
    const std::int32_t firing = options != nullptr ? options->accuracyLevel : QN_AI::AIOptionsC().accuracyLevel;
    const DefaultBattleSettings defaults = read_default_battle_settings(firing, false, battle.enemy_sides);
    setup_store.default_file_loaded = defaults.default_file_loaded;
    setup_store.firing_modifier = defaults.firing_modifier;
}

// Every group each player slot bought, built from its type; a group of a type the last battle kept takes over that
// group's men.
void build_bought_groups(scenario& battle, ForceManagers& players, full_group*& carried) {
    for (std::int32_t slot = 0; slot < players.player_slot_count(); ++slot) {
        for (const BoughtGroups& bought : players.bought_groups(slot)) {
            const RV_GameSystem::GroupRecord* type = group_type(bought.row);
            if (type == nullptr) {
                QN_Util::DebugLog("A bought group's type is not in the group database.");
                continue;
            }
            const GroupTypeId typeId = (*type)[RV_GameSystem::group_slot::kTypeId];
            for (std::int32_t n = 0; n < bought.count; ++n) {
                const GroupIndex index = battle.new_group();
                full_group* group = group_at(index);
                if (group == nullptr) {
                    return;
                }
                group->reset();
                group->player_slot = slot;
                group->side = players.side_of_slot(slot);
                const float start = kFirstStart + kStartSpacing * static_cast<float>(index + 1);
                group->start_point = {start, start, kStartZ};
                full_group* template_group = take_carried_group(carried, typeId);
                group->setup_from_type(typeId, template_group);
                release_carried_groups(template_group);
            }
        }
    }
}

// Without a world there are no cells to stand on: going on would place every unit off the map. False, with the
// error box, then.
bool require_world() {
    EnvironmentSystemInfo world;
    GetEnvironmentSystem(&world);
    if (world.terrainLogic == nullptr || world.terrainLogic->Columns() <= 0) {
        QN_Util::ShowErrorBox("Need a Main World at this time HOB");
        return false;
    }
    return true;
}

void place_camera_over_world(BattleSetup& setup) {
    const float sizeX =
        EnvironmentLand != nullptr ? static_cast<float>(EnvironmentLand->TilesAcross()) * LandTile::kSize : 0.0f;
    const float sizeZ =
        EnvironmentLand != nullptr ? static_cast<float>(EnvironmentLand->TilesDown()) * LandTile::kSize : 0.0f;
    setup.place_camera({sizeX / 2.0f, kCameraHeight, sizeZ / 2.0f}, kCameraOrientation);
    shell::BattleClockMs = 0;
}

void bind_selection(soldier* member) {
    if (shell::UnitSelection* selection = shell::unitSelection.Get()) {
        selection->SetGroup(member != nullptr ? shell_handle(member) : nullptr);
    }
}

} // namespace

void BattleSetup::place_camera(const engine::Vector3& position, const engine::Vector3& orientation) {
    camera_start_ = {position, orientation};
}

void reset_battle_factors() {
    battle_factors = kBattleFactorValues;
}

void build_side_soldier_list(Side side) {
    RV_GameSystem::SoldierSideList* list = RV_GameSystem::GetSideSoldierList(side);
    if (list == nullptr || !list->Reset(side)) {
        return;
    }
    const scenario* battle = scenario_instance;
    for (soldier* member = battle != nullptr ? battle->soldier_list : nullptr; member != nullptr;
         member = member->next_in_battle) {
        if (member->identity.side == side) {
            list->Append(*member);
        }
    }
}

bool BattleSetup::setup_battle(scenario& battle, std::int32_t /*argument*/) {
    ForceManagers& players = force_managers();
    // The options that shape a battle travel with the host's scenario choice; a client reads them only then.
    if (!players.host_settings_adopted()) {
        QN_Util::DebugLog("The battle waits for the host's scenario choice.");
        return false;
    }
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();

    {
        const QN_Util::LoadPhaseLog phase("computer's force and map");
        players.buy_computer_forces();
        clear_battle_tables();
        players.init_map_manager();
    }
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign != nullptr) {
        const QN_Util::LoadPhaseLog phase("world");
        load_campaign_world(*campaign);
    }
    if (!require_world()) {
        return false;
    }
    QN_Util::ParserClass file;
    if (campaign != nullptr) {
        file.ParseFile(campaign->GetBattleFileName());
    }
    battle.read_battle_settings(file);
    // The groups the last battle kept carry their men over; the campaign's first battle has none.
    full_group* carried = nullptr;
    if (campaign != nullptr && !campaign->IsFirstBattle() && options != nullptr) {
        carried = read_carry_over_file(options->GetSavePath());
    }
    build_bought_groups(battle, players, carried);
    release_carried_groups(carried);
    battle.read_linked_battles(file);
    battle.read_support_lists(file);
    apply_default_settings(battle, options);

    CreateBattleWeatherGlobe(battle.weather);
    bind_selection(soldier_at(0));
    reset_battle_factors();
    combat::attach_battle_grid_to_world();
    // The map manager's map lies over the square grid of the world just loaded, so it is sized and loaded now.
    if (campaign != nullptr) {
        size_map_for_world(*campaign, players);
        drop_victory_locations_off_map(*campaign);
    }
    {
        const QN_Util::LoadPhaseLog phase("map cells");
        players.load_map_cells();
    }
    fill_world_bounds();
    combat::set_weather_sight_cost(current_weather_value);
    {
        const QN_Util::LoadPhaseLog phase("cover map");
        create_cover_map();
    }
    build_side_soldier_list(0);
    build_side_soldier_list(1);
    {
        const QN_Util::LoadPhaseLog phase("soldiers placed");
        combat::ResetSoldierAnimations(battle);
        battle.place_teams_on_ground();
    }
    place_camera_over_world(*this);
    battle.running = 0;
    battle.started = 0;
    battle.decided = 0;
    battle.finished = 0;
    battle.losing_side = kNone;
    battle.training_game = options != nullptr && options->gameType == kTrainingGameType ? 1 : 0;
    const QN_Util::LoadPhaseLog phase("players");
    players.refresh_map_cells();
    place_victory_flags();
    players.init_player_manager();
    return true;
}

bool BattleSetup::setup_world_only(scenario& /*battle*/, std::int32_t /*argument*/) {
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    if (campaign != nullptr && campaign->IsValid()) {
        load_campaign_world(*campaign);
    }
    bind_selection(nullptr);
    reset_battle_factors();
    if (!require_world()) {
        return false;
    }
    combat::attach_battle_grid_to_world();
    fill_world_bounds();
    place_camera_over_world(*this);
    return true;
}

void BattleSetup::create_cover_map() {
    TheCoverMap.Clear();
    const RV_GameSystem::Campaign* campaign = RV_GameSystem::CurrentCampaign.Get();
    // Only a campaign's world has a file the map belongs beside.
    if (campaign == nullptr || campaign->GetWorldFileName().IsEmpty()) {
        return;
    }
    const HeightField* heights = EnvironmentLand != nullptr ? EnvironmentLand->GetHeightField() : nullptr;
    CoverGrid* grid = coverGrid.Get();
    if (grid != nullptr && TheCoverMap.Allocate(*grid, heights)) {
        TheCoverMap.renderFrame = &shell::Render;
        TheCoverMap.LoadOrBuild(campaign->GetWorldFilePath().ToChars());
    }
}

void BattleSetup::free_cover_map() {
    TheCoverMap.Free();
}

void BattleSetup::free_weather_globe() {
    FreeBattleWeatherGlobe();
}

} // namespace battle
