#pragma once

#include "ai/DrivenMachine.h"
#include "ai/Player.h"
#include "util/RefPtr.h"
#include "util/StateHash.h"
#include "util/String.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QN_Util {
class ObjectStream;
}

namespace RVI {

// The one owner of the two player slots: the machine's roles (single play, host, client), which slot is local,
// remote or computer, every slot's record for the screens, the players' machines in the per-step update, the
// group-ready reports, the battle's result levels and the slots of saved games.
class CPlayerManager : public QN_Util::StateHashContributor {
public:
    // Machine states.
    static constexpr std::int32_t kStarting = 1;
    static constexpr std::int32_t kRunning = 2;
    static constexpr std::int32_t kWaiting = 3;
    static constexpr std::int32_t kEnded = 4;
    // Machine inputs.
    static constexpr std::int32_t kSetUpInput = 5;
    static constexpr std::int32_t kRunInput = 6;
    static constexpr std::int32_t kReleaseInput = 7;
    static constexpr std::int32_t kEndInput = 8;

    static constexpr std::int32_t kSlots = 2;
    static constexpr std::int32_t kComputerSlot = 1;
    // Result levels.
    static constexpr std::int32_t kNoResult = -1;
    static constexpr std::int32_t kMajorDefeat = 0;
    static constexpr std::int32_t kMinorDefeat = 1;
    static constexpr std::int32_t kDraw = 2;
    static constexpr std::int32_t kMinorVictory = 3;
    static constexpr std::int32_t kMajorVictory = 4;

    // Takes the global pointer when no other manager holds it.
    CPlayerManager();
    ~CPlayerManager() override;
    CPlayerManager(const CPlayerManager&) = delete;
    CPlayerManager& operator=(const CPlayerManager&) = delete;

    void Init();
    void ReleasePlayers();
    void Update();
    // The pending input of the machine (the training battle's start stops the players with the end input).
    void GiveInput(std::int32_t input) { machine_.GiveInput(input); }
    // The phase change to deployment has executed: every machine starts the players' set-up at the same frame.
    void OnDeploymentPhase();

    // Slots and roles.
    void CreatePlayers();
    void ClearPlayers();
    void SetupSinglePlayer();
    void SetupHost();
    void SetupClient();
    // The other machine is gone during a battle: from now on this machine plays it as single play, keeping its own
    // slot and side, the other slot going to the computer.
    void PlayOnAlone() { networked_ = false; }
    void SetRemotePlayer(const QN_Util::String& name);
    void SetHostPlayer(const QN_Util::String& name, Side side);
    bool IsNetworkGame() const { return networked_; }
    // The local slot: 1 on a client, also one that plays on alone after losing its host.
    std::int32_t IsClient() const { return host_ ? 0 : 1; }
    Side GetLocalSide() const { return GetPlayerSide(IsClient()); }
    std::int32_t GetRemoteSlot() const { return 1 - IsClient(); }
    Side GetRemoteSide() const { return GetPlayerSide(GetRemoteSlot()); }
    // The slot single play gives the computer: slot 1, or the lost host's slot 0 on a client playing on alone.
    std::int32_t GetComputerSlot() const { return networked_ || host_ ? kComputerSlot : 0; }
    Side GetComputerSide() const { return GetPlayerSide(GetComputerSlot()); }
    bool IsComputerSlot(std::int32_t slot) const;
    bool IsHumanSlot(std::int32_t slot) const { return !IsComputerSlot(slot); }
    bool IsLocalSlot(std::int32_t slot) const;
    bool IsRemoteSlot(std::int32_t slot) const { return !IsLocalSlot(slot); }
    std::int32_t GetHumanPlayerCount() const { return networked_ ? 2 : 1; }
    std::int32_t GetPlayerCount() const { return static_cast<std::int32_t>(players_.size()); }
    // Null for a slot that does not exist.
    CPlayer* GetPlayer(std::int32_t slot) const;
    std::int32_t FindPlayerBySide(Side side) const;
    std::deque<QN_Util::RefPtr<CPlayer>> GetEnemyPlayers(Side side) const;

    // A testing switch of the headless runner, never set by the game: the computer plays both slots in single play.
    void SetComputerPlaysBothSlots(bool on) { computerPlaysBoth_ = on; }
    // Another switch of the runner alone: in a network game the computer plays this machine's slot as a person
    // would, privately (its own draws, its play no battle state); only its orders reach the other machine.
    void SetComputerPlaysLocalSlot(bool on) { computerPlaysLocal_ = on; }
    bool IsPrivateComputerSlot(std::int32_t slot) const {
        return networked_ && computerPlaysLocal_ && IsLocalSlot(slot);
    }

    // Per-slot accessors; a slot that does not exist reads as empty and takes nothing.
    QN_Util::String GetPlayerName(std::int32_t slot) const;
    void SetPlayerName(std::int32_t slot, const QN_Util::String& name);
    Side GetPlayerSide(std::int32_t slot) const;
    void SetPlayerSide(std::int32_t slot, Side side);
    void ComputePlayerNationality(std::int32_t slot);
    GroupList* GetPlayerGroups(std::int32_t slot) const;
    GroupList* GetAvailableGroups(std::int32_t slot) const;
    void CopyPlayerGroups(std::int32_t slot, const GroupList& list);
    void CopyAvailableGroups(std::int32_t slot, const GroupList& list);
    std::int32_t GetPlayerPoints(std::int32_t slot) const;
    void SetPlayerPoints(std::int32_t slot, std::int32_t points);
    std::int32_t GetPlayerGroupValue(std::int32_t slot) const;
    void GetPlayerEnemyDirection(std::int32_t slot, float out[2]) const;
    void GetPlayerBaseCell(std::int32_t slot, float out[2]) const;
    std::int32_t GetPlayerGroupCount(std::int32_t slot) const;
    std::int32_t GetPlayerForceValue(std::int32_t slot) const;

    // Campaign and purchase.
    void LoadPlayerGroups();
    void LoadPlayerPoints();
    void ClearPlayerGroups();
    void BuyComputerForces();

    // Battle.
    void StartComputerPlayers();
    void ReportGroupReady(GroupIndex group);
    // Ends the players' updates and settles the battle set up last (once, however often it is called).
    void EndBattle();
    bool IsBattleSettled() const { return battleSettled_; }
    void ComputeBattleResults();
    // What the result levels compare: the slot's victory points plus its force value, each scaled by its side's
    // score factor; 0 for a slot that does not exist.
    std::int32_t GetBattleScore(std::int32_t slot) const;
    std::int32_t GetBattleResult(std::int32_t slot);
    void RequestAllTaskForceActions();

    // Saved games.
    bool WritePlayers(QN_Util::ObjectStream& stream) const;
    // The number of players the file gave. The slots change only when it holds exactly the two records of slots
    // 0 and 1 with lists of known group types; otherwise they stay as they were and the answer is -1.
    std::int32_t ReadPlayers(const QN_Util::String& fileName);

    std::int32_t GetState() const { return machine_.GetState(); }
    std::int32_t GetInput() const { return machine_.GetInput(); }
    bool IsActive() const { return active_; }

    // Told what the computer players do (set-up, waking, orders sent, support called) while one is given; the
    // headless runner prints it.
    std::function<void(const std::string&)> onTrace;
    void Trace(const std::string& line) const {
        if (onTrace) {
            onTrace(line);
        }
    }

    void AddToStateHash(QN_Util::StateHasher& hasher) const override;

private:
    void BuildStateMachine();
    void RunState();
    void AppendPlayer(QN_Util::RefPtr<CPlayer> player);

    DrivenMachine machine_;
    bool active_ = false;
    std::deque<QN_Util::RefPtr<CPlayer>> players_;
    bool networked_ = false;
    bool host_ = true;
    std::vector<std::int32_t> results_;
    // The end-of-battle awards and carry-over have run for the battle set up last.
    bool battleSettled_ = false;
    bool computerPlaysBoth_ = false;
    bool computerPlaysLocal_ = false;
};

// The program's manager, or null.
inline CPlayerManager* thePlayerManager = nullptr;

// Whether what computer players plan (their machines, task forces, the map cells they assign) is battle state: in
// single play the computer plays on the machine that runs the battle; in a network game any computer plays on one
// machine alone, and the other knows nothing of its plans.
inline bool ComputerPlayIsBattleState() {
    return thePlayerManager == nullptr || !thePlayerManager->IsNetworkGame();
}

} // namespace RVI
