#pragma once

#include "net/NetManager.h"
#include "net/Order.h"
#include "tests/net/support/KeptRoles.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nettest {

// The battle as the lock-step layer sees it: every order it is handed, in order, each taking one draw of the C
// library generator so that the generators' state follows the orders; groups with sides; a map 0..1000.
class RecordingBattle : public QN_Net::NetBattle {
public:
    bool ApplyOrderEvent(const QN_Util::RefPtr<QN_Net::Order>& order) override;
    void Start() override { ++starts; }
    void Stop() override { ++stops; }
    void Resume() override { ++resumes; }
    void Finish() override { ++finishes; }
    void SetSurrenderingSide(std::int32_t side) override { surrenderingSide = side; }
    void OnFrameExecuted() override;
    std::int32_t GroupSide(std::int32_t group) const override;
    bool MapExtent(float& minX, float& minZ, float& maxX, float& maxZ) const override;
    bool ReadSoldierRecord(std::int32_t slot, QN_Net::SoldierRecord& record) const override;
    void WriteSoldierRecord(std::int32_t slot, const QN_Net::SoldierRecord& record) override;
    std::int32_t SoldierSide(std::int32_t slot) const override;
    std::int32_t MedalsLeft(std::int32_t side, std::int32_t kind) const override;
    void AwardMedal(std::int32_t side, std::int32_t soldier, std::int32_t kind) override;

    std::vector<QN_Util::RefPtr<QN_Net::Order>> orders;
    std::vector<int> draws;
    std::map<std::int32_t, std::int32_t> groupSides{{0, 0}, {1, 0}, {2, 1}, {3, 1}};
    int starts = 0;
    int stops = 0;
    int resumes = 0;
    int finishes = 0;
    std::int32_t surrenderingSide = -1;
    // The soldiers by slot, with their side and record; the medals left per side and kind, and each award as
    // "side soldier kind".
    std::map<std::int32_t, std::pair<std::int32_t, QN_Net::SoldierRecord>> soldiers;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> medalsLeft;
    std::vector<std::string> awards;
    // The running manager's turn at the end of each executed frame.
    std::vector<std::int64_t> framesExecutedAt;
};

// Every call of the screens, as a line: "box 1 1 The host has left the game.", "debriefing" and the like.
class RecordingScreens : public QN_Net::NetScreens {
public:
    void ShowMessageBox(const QN_Util::String& text, std::int32_t kind, QN_Net::NoticeAction action) override;
    void CloseMessageBox() override { calls.push_back("close"); }
    void CloseWaitingBox() override { calls.push_back("close wait"); }
    void DispatchClientCanceled() override { calls.push_back("dispatch"); }
    void OnJoinToNextScreen() override { calls.push_back("follow"); }
    void OnPlayerReadyAgain() override { calls.push_back("peer ready"); }
    void OnDataLoaded() override { calls.push_back("loaded"); }
    void OnContinueOp() override { calls.push_back("continue"); }
    void RequestDebriefing() override { calls.push_back("debriefing"); }
    void SetTaskForce(const RVI::GroupList& available, const RVI::GroupList& chosen, std::int32_t points) override;
    void OnTaskForceReceived() override { calls.push_back("forces known"); }
    void OnSurrender() override { calls.push_back("surrender"); }
    void StartInGameFade() override { calls.push_back("fade"); }
    void OpenClientLobby() override { calls.push_back("lobby"); }

    int Count(const std::string& call) const;
    std::vector<std::string> calls;
    // The lists of the last force installed.
    RVI::GroupList remoteAvailable;
    RVI::GroupList remoteChosen;
};

// Records each chat line, then posts it as the program does.
class RecordingSession : public QN_Net::SessionMessages {
public:
    void PostChat(std::int32_t from, std::int32_t to, const QN_Util::String& text) override;
    std::vector<std::string> chat;
};

// A transport that only tells which role its machine plays.
class RoleTransport : public QN_Net::Transport {
public:
    bool dp_is_connected() const override { return connected_; }
    bool dp_is_server_started() const override { return server_; }
    void BeClient() {
        connected_ = true;
        server_ = false;
    }
    void BeHost() {
        connected_ = true;
        server_ = true;
    }
    void BeAlone() {
        connected_ = false;
        server_ = false;
    }

private:
    bool connected_ = false;
    bool server_ = false;
};

// Kept roles, counting the times the computer players are started and noting the turn of each battle's end.
class RecordingRoles : public KeptRoles {
public:
    void StartComputerPlayers() override { ++computerStarts; }
    void OnBattleEnded() override {
        battleEndTurns.push_back(QN_Net::TheNetManager != nullptr ? QN_Net::TheNetManager->turn : -1);
    }
    int computerStarts = 0;
    std::vector<std::int64_t> battleEndTurns;
};

// One machine: its manager with its own neighbours and generators.
struct NetMachine {
    explicit NetMachine(QN_Net::Transport* transport = nullptr, std::int32_t seed = 1234);

    // A step of the machine; the battle's steps and the hash are the manager's.
    void Step() { manager.Update(); }
    // Posts an order as the order placement does: queued, and recorded.
    void Post(QN_Net::Event* event);

    RecordingRoles roles;
    RecordingBattle battle;
    RecordingScreens screens;
    RecordingSession session;
    QN_Net::NetManager manager;
    std::vector<std::pair<std::int64_t, std::uint64_t>> hashes;
};

// One machine whose role the test sets, alone: a host or a client in a session whose other machine is not there, or
// a machine in single play.
struct RoleMachine {
    RoleMachine() : machine(&transport) {}
    void BeClient() {
        transport.BeClient();
        machine.roles.SetupClient();
        machine.manager.sessionConnected = true;
    }
    void BeHost() {
        transport.BeHost();
        machine.roles.SetupHost();
        machine.manager.sessionConnected = true;
    }
    void BeAlone() {
        transport.BeAlone();
        machine.roles.SetupSinglePlayer();
        machine.manager.sessionConnected = false;
    }
    // The session ended, as a protocol error ends it.
    bool Disconnected() const { return !machine.roles.IsNetworkGame(); }
    // The events of class T waiting in the queues.
    template <class T>
    std::vector<T*> Queued() const {
        std::vector<T*> found;
        for (const QN_Net::EventQueue& queue : machine.manager.queues) {
            for (const auto& event : queue.Events()) {
                if (event->GetClassInfo() == &T::classInfo) {
                    found.push_back(static_cast<T*>(event.Get()));
                }
            }
        }
        return found;
    }

    RoleTransport transport;
    NetMachine machine;
};

// A one-group selection.
QN_AI::SelectList Groups(std::initializer_list<std::int32_t> groups);

} // namespace nettest
