#pragma once

#include "net/NetNeighbours.h"

namespace nettest {

// Roles kept as the player manager keeps them, without one: single play with the options' player in slot 0 on
// side 0 and the computer in slot 1 on side 1, until the test sets a session up.
class KeptRoles : public QN_Net::PlayerRoles {
public:
    KeptRoles();

    bool IsNetworkGame() const override { return networked_; }
    std::int32_t IsClient() const override { return host_ ? 0 : 1; }
    void SetupSinglePlayer() override;
    void SetupHost() override;
    void SetupClient() override;
    void PlayOnAlone() override { networked_ = false; }
    void SetRemotePlayer(const QN_Util::String& name) override;
    void SetHostPlayer(const QN_Util::String& name, std::int32_t side) override;
    QN_Util::String GetPlayerName(std::int32_t slot) const override;
    std::int32_t GetPlayerSide(std::int32_t slot) const override;
    void StartComputerPlayers() override {}
    QN_Net::PurchaseStart GetPurchaseStart(std::int32_t slot) const override;
    void ClearPlayerGroups() override {}
    void OnDeploymentPhase() override {}
    void OnBattleEnded() override {}

    // Each slot's purchase, which tests set.
    QN_Net::PurchaseStart purchases[kSlots];

private:
    bool networked_ = false;
    bool host_ = true;
    QN_Util::String names_[kSlots];
    std::int32_t sides_[kSlots] = {0, 1};
};

} // namespace nettest
