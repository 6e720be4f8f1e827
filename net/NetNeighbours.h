#pragma once

#include "gamedata/GroupList.h"
#include "util/Installed.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <array>
#include <cstdint>

namespace QN_Net {

class Order;

// What the lock-step layer asks of the subsystems above it and of those still to come. Each installs its own
// object when it exists. Until then the battle and the screens answer from these base classes as if none ran (no
// battle, no screen shown); the session messages post to the running manager.

// What a player's purchase starts from: the groups offered, the force held (in an operation's later battles the groups
// carried over, which are free) and the points to spend.
struct PurchaseStart {
    RVI::GroupList offered;
    RVI::GroupList held;
    std::int32_t points = 0;
};

// The player slots and roles of the player manager.
class PlayerRoles {
public:
    static constexpr std::int32_t kSlots = 2;

    virtual ~PlayerRoles() = default;
    virtual bool IsNetworkGame() const = 0;
    // 1 on a client (also one that plays on alone after losing its host), else 0: the local player's slot.
    virtual std::int32_t IsClient() const = 0;
    virtual void SetupSinglePlayer() = 0;
    virtual void SetupHost() = 0;
    virtual void SetupClient() = 0;
    // The other machine is gone during a battle: this one plays on alone as in single play, keeping its own slot and
    // side; the computer takes the other slot.
    virtual void PlayOnAlone() = 0;
    // On the host when a client joined: its name, and the side the host's is not.
    virtual void SetRemotePlayer(const QN_Util::String& name) = 0;
    // On the client when the host welcomed it: slot 0 is the host's player, slot 1 takes the other side.
    virtual void SetHostPlayer(const QN_Util::String& name, std::int32_t side) = 0;
    virtual QN_Util::String GetPlayerName(std::int32_t slot) const = 0;
    // -1 for a slot that does not exist.
    virtual std::int32_t GetPlayerSide(std::int32_t slot) const = 0;
    virtual void StartComputerPlayers() = 0;
    // The slot's lists and points as its purchase starts with them (until the bought forces go to the players); empty
    // for a slot that does not exist.
    virtual PurchaseStart GetPurchaseStart(std::int32_t slot) const = 0;
    virtual void ClearPlayerGroups() = 0;
    // The phase change to deployment has just executed, at the same frame on every machine.
    virtual void OnDeploymentPhase() = 0;
    // Both players' end of the battle has just executed, at the same frame on every machine: the battle is settled
    // (awards, lost vehicles, the carry-over) there and not when a screen of one machine unloads.
    virtual void OnBattleEnded() = 0;
};

// What the host hands the client of each soldier at a battle's end, in wire order: men and officers killed, the
// three vehicle tallies, the life state and the lost flag.
using SoldierRecord = std::array<std::int32_t, 7>;

// The battle state and the strategic map.
class NetBattle {
public:
    static constexpr std::int32_t kSoldierSlots = 280;

    virtual ~NetBattle() = default;
    // The order dispatcher; it takes its own reference.
    virtual bool ApplyOrderEvent(const QN_Util::RefPtr<Order>& /*order*/) { return false; }
    virtual void Start() {}
    virtual void Stop() {}
    virtual void Resume() {}
    // Ends the battle for good: nothing of it moves any more.
    virtual void Finish() {}
    virtual void SetSurrenderingSide(std::int32_t /*side*/) {}
    // The side of a group of the battle; -1 when there is no such group.
    virtual std::int32_t GroupSide(std::int32_t /*group*/) const { return -1; }
    // The map's extent in world x and z, for clamping order targets; false without a battle.
    virtual bool MapExtent(float& /*minX*/, float& /*minZ*/, float& /*maxX*/, float& /*maxZ*/) const { return false; }
    virtual void ClearOutlines() {}
    // After each frame's events ran: what must start on the same turn on every machine starts here.
    virtual void OnFrameExecuted() {}
    // The record of a soldier slot; false when it holds no soldier.
    virtual bool ReadSoldierRecord(std::int32_t /*slot*/, SoldierRecord& /*record*/) const { return false; }
    virtual void WriteSoldierRecord(std::int32_t /*slot*/, const SoldierRecord& /*record*/) {}
    // The side of a soldier of the battle; -1 when the slot holds none.
    virtual std::int32_t SoldierSide(std::int32_t /*slot*/) const { return -1; }
    // A side's medals of a kind still to hand out, and one handed to a soldier of that side.
    virtual std::int32_t MedalsLeft(std::int32_t /*side*/, std::int32_t /*kind*/) const { return 0; }
    virtual void AwardMedal(std::int32_t /*side*/, std::int32_t /*soldier*/, std::int32_t /*kind*/) {}
};

// What a message box's button does.
enum class NoticeAction { None, DispatchClientCanceled, PostClientCanceled };

// The screens, the window stack and the battle view. The game installs its screens' answers; this base class, which
// shows and opens nothing, answers for a machine without screens (the headless runner, tests).
class NetScreens {
public:
    // Message box kinds: plain text, with an OK window, with a Cancel window.
    static constexpr std::int32_t kPlainBox = 0;
    static constexpr std::int32_t kOkBox = 1;
    static constexpr std::int32_t kCancelBox = 2;

    virtual ~NetScreens() = default;
    virtual void ShowMessageBox(const QN_Util::String& /*text*/, std::int32_t /*kind*/, NoticeAction /*action*/) {}
    virtual void CloseMessageBox() {}
    // Closes the box only when it is a wait without a button: a notice stays until the player answers it.
    virtual void CloseWaitingBox() {}
    virtual void DispatchClientCanceled() {}
    virtual void OnJoinToNextScreen() {}
    virtual void OnPlayerReadyAgain() {}
    virtual void OnDataLoaded() {}
    virtual void OnContinueOp() {}
    virtual void RequestDebriefing() {}
    // The purchase screen: the other player's force as it arrived, and both forces known.
    virtual void SetTaskForce(const RVI::GroupList& /*available*/, const RVI::GroupList& /*chosen*/,
                              std::int32_t /*points*/) {}
    virtual void OnTaskForceReceived() {}
    virtual void OnSurrender() {}
    // The fade-in of the battle screen and the in-game briefing (the camera has moved first, see NetCamera).
    virtual void StartInGameFade() {}
    // Every window closed and the client lobby opened.
    virtual void OpenClientLobby() {}
};

// The session messages, posted to the running manager.
class SessionMessages {
public:
    virtual ~SessionMessages() = default;
    virtual void PostChat(std::int32_t from, std::int32_t to, const QN_Util::String& text);
    virtual void PostClientWelcome(const QN_Util::String& hostName, std::int32_t side);
    virtual void PostDataChecksum();
    virtual void PostDataSync();
    virtual void PostScenarioData();
    virtual void PostFileXfer(const QN_Util::String& fileName);
    virtual void PostTaskForce(const RVI::GroupList& available, const RVI::GroupList& chosen, std::int32_t points);
    virtual void PostMedal(std::int32_t soldierIndex, std::int32_t medal);
};

// The battle view's camera as the battle's events move it; without a battle view it stays where it is.
class NetCamera {
public:
    virtual ~NetCamera() = default;
    // One jump behind the selected group as the battle fades in.
    virtual void FollowSelectedGroup() {}
};

inline QN_Util::Installed<PlayerRoles> playerRoles;
// The installed roles; while no player manager runs there is no session: no network game, slot 0 local, no player
// in any slot.
PlayerRoles& InstalledRoles();
inline QN_Util::Installed<NetBattle> netBattle;
inline QN_Util::Installed<NetScreens> netScreens;
inline QN_Util::Installed<NetCamera> netCamera;
inline QN_Util::Installed<SessionMessages> sessionMessages;

} // namespace QN_Net
