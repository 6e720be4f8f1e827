#pragma once

#include "net/NetNeighbours.h"
#include "tools/battlerun/HeadlessGame.h"

#include <cstdint>
#include <functional>
#include <string>

namespace QN_Net {
class NetManager;
}

namespace battlerun {

// Which machine of a two-machine battle this run is: none, the host, or a client of the host at an address.
struct NetworkRole {
    enum class Kind { Alone, Host, Client };
    Kind kind = Kind::Alone;
    std::string address;
    std::uint16_t port = 1944;
};

// What the screens would tell the player of a network game (a lost connection, a refusal) and the chat lines the
// session posts (a player joining or leaving), reported as "BattleRun: notice <text>" and "BattleRun: chat <text>".
class SessionReports : public QN_Net::NetScreens, public QN_Net::SessionMessages {
public:
    explicit SessionReports(std::function<void(const std::string&)> report) : report_(std::move(report)) {}
    void ShowMessageBox(const QN_Util::String& text, std::int32_t kind, QN_Net::NoticeAction action) override;
    void PostChat(std::int32_t from, std::int32_t to, const QN_Util::String& text) override;
    // The battle screen fading in on the laid-out deployment: a player may press the start from here on.
    void StartInGameFade() override;
    // The other player's force, reported as "BattleRun: player <slot> forces received <force>".
    void SetTaskForce(const RVI::GroupList& available, const RVI::GroupList& chosen, std::int32_t points) override;
    void OnTaskForceReceived() override;
    // The debriefing asked for: on the host once both battle ends executed, on a client once the host's record did.
    void RequestDebriefing() override { debriefingRequested = true; }
    // Both players went on from the debriefing.
    void OnContinueOp() override { continued = true; }

    std::function<void()> onInGameFade;
    bool otherForceReceived = false;
    // Both forces have executed on this machine.
    bool forcesKnown = false;
    bool debriefingRequested = false;
    bool continued = false;

private:
    std::function<void(const std::string&)> report_;
};

// Takes the role from the end of the arguments, "host[:port]" or "client -<address>[:port]", and shortens argc;
// false with a message for a role that does not read.
bool TakeNetworkRole(int& argc, char** argv, NetworkRole& role, std::string& message);

// Makes the host's frames depend on the battle's turns alone, so that a network battle replays from its seed and
// orders as a single one does: each frame takes the events queued by the boundary before it, whenever the client's
// frame arrives, and a seed made from the run's seed rather than the clock: the run's seed itself before the battle,
// whose turns each session counts at its own pace, then the run's seed mixed with the frame's phase and turn, which
// both machines count alike from the deployment on.
void MakeReplayable(std::uint32_t seed, QN_Net::NetManager& manager);

// Hosts and waits for the client, or joins the host, then steps until both are in the lobby; false with a message
// when that does not happen within a minute.
bool OpenSession(const NetworkRole& role, HeadlessGame& game, QN_Net::NetManager& manager, std::string& message);

// Runs the manager alone until `done`, at most a minute; false when that passed. The battle already exists but must
// not move: the two machines wait for each other for different lengths of time, and only turns both execute may
// step it.
bool StepUntil(HeadlessGame& game, const std::function<bool()>& done);

// Ends the session after this run's last step: the host posts the game's end, and each run steps on until it
// executes it (at most a minute, and not once the other is gone), the client having played the host's last step by
// then; both leave at that one frame, neither telling of a lost partner.
void CloseSession(HeadlessGame& game, QN_Net::NetManager& manager);

} // namespace battlerun
