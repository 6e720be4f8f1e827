#pragma once

#include "shell/base/Neighbours.h"

namespace battle {

// The battle state and the game tables as the shell reaches them. What the later parts of the battle bring
// (thinking, spotting, the developer's cycling through units) the shell's stand-in still answers for.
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
};

} // namespace battle
