#pragma once

#include "ai/TaskForceOwner.h"
#include "battle/PlayerForces.h"
#include "net/NetNeighbours.h"
#include "shell/base/LocalSide.h"

namespace RVI {

class CPlayerManager;

// The player manager behind the interfaces the layers below ask it through: the lock-step layer's roles, the end of
// battle's force lists, the local side and the task forces' players. A manager without slots gets the two default ones,
// so that a battle always has its two players.
class PlayerLinks : public QN_Net::PlayerRoles,
                    public battle::PlayerForces,
                    public shell::LocalSide,
                    public TaskForcePlayers {
public:
    explicit PlayerLinks(CPlayerManager& players);

    bool IsNetworkGame() const override;
    std::int32_t IsClient() const override;
    void SetupSinglePlayer() override;
    void SetupHost() override;
    void SetupClient() override;
    void PlayOnAlone() override;
    void SetRemotePlayer(const QN_Util::String& name) override;
    void SetHostPlayer(const QN_Util::String& name, std::int32_t side) override;
    QN_Util::String GetPlayerName(std::int32_t slot) const override;
    std::int32_t GetPlayerSide(std::int32_t slot) const override;
    void StartComputerPlayers() override;
    QN_Net::PurchaseStart GetPurchaseStart(std::int32_t slot) const override;
    void ClearPlayerGroups() override;
    void OnDeploymentPhase() override;
    void OnBattleEnded() override;

    std::int32_t FindPlayerBySide(battle::Side side) const override;
    GroupList GetPlayerGroups(std::int32_t slot) const override;
    void CopyPlayerGroups(std::int32_t slot, const GroupList& list) override;

    std::int32_t GetLocalSide() const override;

    TaskForceOwner* GetTaskForceOwner(std::int32_t slot) override;
    std::vector<TaskForceOwner*> GetEnemyTaskForceOwners(battle::Side side) override;
    bool OrdersSlot(std::int32_t slot) const override;
    std::int32_t OrderOrigin(std::int32_t slot, battle::Side side) const override;

private:
    CPlayerManager& players_;
};

} // namespace RVI
