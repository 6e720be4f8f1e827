#pragma once

#include "shell/base/Neighbours.h"

namespace battle {

// The battle state and the game tables as the shell reaches them.
class ShellBattle : public shell::BattleServices {
public:
    void InitGameTables() override;
    void FreeGameTables() override;
    void FreeBattle() override;
    bool ScenarioExists() const override;
    bool BattleStarted() const override;
    bool BattleFinished() const override;
    void ClearDebugPoints() override;
    void SpottingPass() override;
    void UpdateSoldiers() override;
    void TickActionTimers(float stepSeconds) override;
    std::int32_t SoldierCount() const override;
    std::int32_t TeamCount() const override;
    std::int32_t GroupCount() const override;
    void UpdateGroupStatus() override;
    QN_Util::GameTimer* SpottingTimer() override;
    QN_Util::GameTimer* RegionTimer() override;
    void UpdateAi() override;
    // The developer's cycling through the battle's units and his clicks on them.
    DebugCycling* Cycling() override;
    shell::Soldier* SoldierAt(std::int32_t index) override;
    shell::Soldier* FirstSoldierOfTeam(std::int32_t team) override;
    shell::Soldier* FirstSoldierOfGroup(std::int32_t group) override;
    std::int32_t UnitKind(const shell::Soldier& soldier) const override;
    void DisbandGroup(shell::Soldier& soldier) override;
};

} // namespace battle
