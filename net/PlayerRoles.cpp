/*
 * Gives callers a usable set of player roles even when none is installed, by falling back to an
 * object that ignores commands and gives neutral answers.
 */
#include "net/NetNeighbours.h"

namespace QN_Net {
namespace {

class NoSession final : public PlayerRoles {
public:
    bool IsNetworkGame() const override { return false; }
    std::int32_t IsClient() const override { return 0; }
    void SetupSinglePlayer() override {}
    void SetupHost() override {}
    void SetupClient() override {}
    void PlayOnAlone() override {}
    void SetRemotePlayer(const QN_Util::String& /*name*/) override {}
    void SetHostPlayer(const QN_Util::String& /*name*/, std::int32_t /*side*/) override {}
    QN_Util::String GetPlayerName(std::int32_t /*slot*/) const override { return {}; }
    // Neither side 0 nor side 1, so a caller has to test it before using it as an index.
    std::int32_t GetPlayerSide(std::int32_t /*slot*/) const override { return -1; }
    void StartComputerPlayers() override {}
    PurchaseStart GetPurchaseStart(std::int32_t /*slot*/) const override { return {}; }
    void ClearPlayerGroups() override {}
    void OnDeploymentPhase() override {}
    void OnBattleEnded() override {}
};

} // namespace

// The pointer is looked up on each call, so roles installed later take over from the next call on;
// the fallback is one static object, built at the first call.
PlayerRoles& InstalledRoles() {
    static NoSession none;
    PlayerRoles* roles = playerRoles.Get();
    return roles != nullptr ? *roles : none;
}

} // namespace QN_Net
