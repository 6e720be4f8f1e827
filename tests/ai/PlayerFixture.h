#pragma once

#include "ai/Player.h"
#include "ai/PlayerManager.h"
#include "battle/records/GroupTypes.h"
#include "gamedata/TypeTables.h"
#include "net/NetManager.h"
#include "util/GameClock.h"

#include "tests/battle/records/support/TestBattle.h"
#include "tests/net/support/KeptRoles.h"

#include <map>
#include <utility>

namespace aitest {

// The program's player manager with its two default slots over a loaded, empty battle, and an offline lock-step
// manager whose game clock the test moves. Group types get the classes a test gives them, and get them back after.
class PlayerTest : public battletest::BattleTest {
protected:
    PlayerTest() : net_(QN_Net::NetLinks{.roles = &roles_, .seedSource = {}}) {
        QN_Net::TheNetManager = &net_;
        QN_Util::gameClock.Install(net_);
        Manager().CreatePlayers();
        Manager().SetupSinglePlayer();
    }
    ~PlayerTest() override {
        Manager().ClearPlayers();
        Manager().SetComputerPlaysBothSlots(false);
        for (const auto& [place, value] : savedSlots_) {
            Record(place.first)[static_cast<std::size_t>(place.second)] = value;
        }
        QN_Util::gameClock.Remove(net_);
        QN_Net::TheNetManager = nullptr;
    }

    static RVI::CPlayerManager& Manager() { return *RVI::thePlayerManager; }
    static RVI::CPlayer& Player(std::int32_t slot) { return *Manager().GetPlayer(slot); }
    static RV_GameSystem::GroupRecord& Record(std::int32_t type) {
        return RV_GameSystem::Group_data_base.records[static_cast<std::size_t>(type)];
    }

    // A group of the side whose type (the table row `type`) has the class given.
    battle::full_group& ClassGroup(battle::Side side, std::int32_t type, std::int32_t groupClass,
                                   std::int32_t value = 10) {
        SetTypeSlot(type, battle::group_type_slot::kGroupClass, groupClass);
        battle::full_group& group = NewGroup(side);
        group.type_index = type;
        group.strength_points = value;
        group.player_slot = side;
        return group;
    }
    // A value of a group type's record for this test.
    void SetTypeSlot(std::int32_t type, int slot, std::int32_t value) {
        savedSlots_.try_emplace({type, slot}, Record(type)[static_cast<std::size_t>(slot)]);
        Record(type)[static_cast<std::size_t>(slot)] = value;
    }
    // The slot's deployment set-up, as the manager's set-up input runs it.
    static void SetUp(std::int32_t slot) {
        Player(slot).GiveInput(RVI::CPlayer::kSetUpInput);
        Player(slot).Update();
    }
    void Clock(std::int32_t ms) { net_.gameClock = ms; }

    nettest::KeptRoles roles_;
    QN_Net::NetManager net_;

private:
    std::map<std::pair<std::int32_t, int>, std::int32_t> savedSlots_;
};

} // namespace aitest
