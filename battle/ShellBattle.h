#pragma once

#include "shell/base/Neighbours.h"

namespace battle {

// The battle state and the game tables as the shell reaches them. The developer's cycling through units and his
// clicks on them are not served yet: the base class answers them as without a battle, while one runs too.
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
