/*
 * Keeps one machine's lock-step state and opens and closes its network session. Starting, pausing
 * and changing phase are not done on the spot: each is posted as an event to the queue of its
 * phase and takes effect when it executes. Hosting or joining clears the marks of any earlier
 * session, and closing clears them again. The digest functions reduce the state to numbers that
 * two machines can compare. InitNet creates the program's manager and installs it for other
 * subsystems, and ShutdownNet undoes this before destroying it.
 */
#include "net/NetManager.h"

#include "engine/world/toolkits/Random.h"
#include "gamedata/AIOptionsC.h"
#include "net/ControlEvents.h"
#include "net/DirectPlayTransport.h"
#include "net/FrameLog.h"
#include "net/ScenarioData.h"
#include "net/TaskForceData.h"
#include "platform/crt/CrtRandom.h"
#include "shell/Application.h"
#include "util/RandomDraws.h"

#include <cinttypes>
#include <cstdio>

namespace QN_Net {

// The lock-step generators and their draw counters of one machine, for tests that run two in one process.
class MachineGenerators {
public:
    // The machine starts from a copy of the process's generators as they stand at this moment.
    MachineGenerators() { Take(); }

    // Swaps this machine's generators with the process's.
    void Swap() {
        // The process's state is saved before it is overwritten, so a second Swap puts everything
        // back: the first brings this machine's values in, the next takes them out with whatever
        // draws were made between.
        const Saved process = Current();
        Restore(saved_);
        saved_ = process;
    }

private:
    struct Saved {
        std::uint32_t crt = 0;
        engine::RandomSnapshot engine{};
        bool engineValid = false;
        std::int32_t counters[4] = {};
    };

    static Saved Current() {
        Saved saved;
        saved.crt = platform::crt::GetRandState();
        saved.engineValid = engine::RandomGetState(saved.engine);
        saved.counters[0] = QN_Util::CRandDrawCount;
        saved.counters[1] = QN_Util::CRandDrawCount2;
        saved.counters[2] = QN_Util::EngineRandDrawCount;
        saved.counters[3] = QN_Util::EngineRandDrawCount2;
        return saved;
    }

    static void Restore(const Saved& saved) {
        platform::crt::SetRandState(saved.crt);
        // Without a valid snapshot the engine generator is left as it is, rather than set to the
        // zeros of an unfilled one.
        if (saved.engineValid) {
            engine::RandomSetState(saved.engine);
        }
        QN_Util::CRandDrawCount = saved.counters[0];
        QN_Util::CRandDrawCount2 = saved.counters[1];
        QN_Util::EngineRandDrawCount = saved.counters[2];
        QN_Util::EngineRandDrawCount2 = saved.counters[3];
    }

    void Take() { saved_ = Current(); }

    Saved saved_;
};

// The previous manager is remembered, so scopes may nest as long as they end in reverse order.
ActiveManager::ActiveManager(NetManager& manager) : manager_(manager), previous_(TheNetManager) {
    TheNetManager = &manager;
    if (manager.generators_) {
        manager.generators_->Swap();
    }
}

ActiveManager::~ActiveManager() {
    if (manager_.generators_) {
        manager_.generators_->Swap();
    }
    TheNetManager = previous_;
}

NetManager::NetManager(Links links)
    : randomSeed(static_cast<std::int32_t>(shell::StartupSeed)), links_(std::move(links)) {
    if (links_.ownGenerators) {
        generators_ = std::make_unique<MachineGenerators>();
    }
}

NetManager::~NetManager() {
    for (EventQueue& queue : queues) {
        queue.Clear();
    }
}

Transport& NetManager::GetTransport() const {
    // The program's one machine meets others over the network; until a screen starts the transport it is offline.
    static DirectPlayTransport network;
    // One transport serves each manager that was given none of its own. It is created on the first
    // call.
    return links_.transport != nullptr ? *links_.transport : network;
}

PlayerRoles& NetManager::Roles() const {
    return links_.roles != nullptr ? *links_.roles : InstalledRoles();
}

NetBattle& NetManager::Battle() const {
    return links_.battle != nullptr ? *links_.battle : QN_Util::InstalledOrBase(netBattle);
}

NetScreens& NetManager::Screens() const {
    return links_.screens != nullptr ? *links_.screens : QN_Util::InstalledOrBase(netScreens);
}

SessionMessages& NetManager::Session() const {
    return links_.session != nullptr ? *links_.session : QN_Util::InstalledOrBase(sessionMessages);
}

bool NetManager::IsConnected() const {
    // A loss still waiting for its frame counts as connected, even when the transport has already
    // dropped the link.
    return pendingLoss_ != PendingLoss::None || GetTransport().dp_is_connected();
}

bool NetManager::IsClientRole() const {
    return IsConnected() && !GetTransport().dp_is_server_started();
}

void NetManager::EnqueueEvent(Event* event) {
    // A phase beyond the queues is a poster's mistake or a hostile record: it waits nowhere.
    if (event == nullptr || event->phase < 0 || event->phase >= Event::kPhaseCount) {
        return;
    }
    // The phase is the index into the queues, which is why it was range-checked above.
    queues[static_cast<std::size_t>(event->phase)].Push(event);
}

void NetManager::SetPhase(std::int32_t p) {
    // The event carries no target phase, so the request is kept here for when the change executes.
    // A later call before then replaces it.
    requestedPhase = p;
    const QN_Util::RefPtr<Event> change(new EventPhaseChange(Event::kAnyPhase, Event::kUnscheduled, LocalSlot()));
    EnqueueEvent(change.Get());
}

// At the default 35 ms a turn, ten turns add 350 to the session clock. The game clock gains the
// same only if the battle has started and is not paused during them.
void NetManager::AdvanceTurn() {
    ++turn;
    sessionClock += turnLength;
    if (started && !paused) {
        gameClock += turnLength;
    }
}

// The session clock is not reset. With the default frame length the next frame boundary falls on
// turn 10.
void NetManager::ResetTurnCounter() {
    turn = 0;
    nextFrameTurn = frameLength;
    gameClock = 0;
}

void NetManager::ForgetEarlierBattle() {
    // Turn, phase and marks must stay equal on both machines, so one machine may not reset them
    // alone in a network game.
    if (IsNetworkGame()) {
        return;
    }
    phase = kStartPhase;
    started = false;
    paused = false;
    marks.ClearAll();
    ResetTurnCounter();
}

void NetManager::StartBattleTurns() {
    if (!IsNetworkGame()) {
        // For a frame holding A then B, B is pushed to the front first and A after it, so A leads
        // again, ahead of events queued since.
        if (frameReady && hostFrame) {
            // Back to front, so that each queue takes its events again in the order the frame held them.
            for (auto event = hostFrame->events.rbegin(); event != hostFrame->events.rend(); ++event) {
                const std::int32_t queue = (*event)->phase;
                if (queue >= 0 && queue < Event::kPhaseCount) {
                    queues[static_cast<std::size_t>(queue)].PushFront(event->Get());
                }
            }
            // Cleared once the queues have the events again. With frameReady left true, the old
            // frame would still count as the one to run.
            hostFrame->Clear();
            frameReady = false;
        }
        // The game clock stays: the phase change to deployment sets it going afresh.
        turn = 0;
        nextFrameTurn = frameLength;
    }
    // Applies to a network game too, where the turn count itself is left alone.
    turnClockRunning = true;
}

void NetManager::ClearSessionMarks() {
    marks.ClearAll();
    exchanges = {};
}

bool NetManager::HostSession() {
    ClearSessionMarks();
    // The callback holds a pointer to this manager, so the manager must outlive the transport's
    // use of it.
    const bool hosted = GetTransport().dp_host(
        Roles().GetPlayerName(0), transportSettings, Transport::kMaxPlayers,
        [this](std::int32_t code, const dp_player* entry) { OnHostSessionMessage(code, entry); });
    keepAliveEnabled = true;
    return hosted;
}

bool NetManager::JoinRefused() const {
    return lastTransportError == dplay::kVersionMismatch || lastTransportError == dplay::kDataMismatch;
}

bool NetManager::JoinSession(const QN_Util::String& hostAddress) {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    // Without options loaded the player joins under an empty name.
    const QN_Util::String name = options != nullptr ? options->playerName : QN_Util::String();
    if (!GetTransport().dp_connect(
            hostAddress, transportSettings.port, name,
            [this](std::int32_t code, const dp_player* entry) { OnClientSessionMessage(code, entry); })) {
        // Read straight after the failed call, as the choice of notice below and JoinRefused both
        // depend on it.
        lastTransportError = GetTransport().dp_last_error();
        // The host refused this machine's program or data. No frame runs before a session, so the refusal's notice
        // is shown at once by the event's own handler.
        if (lastTransportError == dplay::kVersionMismatch) {
            const QN_Util::RefPtr<Event> mismatch(new EventVersionMismatch(phase, nextFrameTurn, LocalSlot()));
            // The handler runs outside Update here, so this manager is made the current one for
            // the call.
            const ActiveManager active(*this);
            OnEventVersionMismatch(mismatch.Get());
        } else if (lastTransportError == dplay::kDataMismatch) {
            const QN_Util::RefPtr<Event> mismatch(new EventFileMismatch(phase, nextFrameTurn, LocalSlot()));
            const ActiveManager active(*this);
            OnEventFileMismatch(mismatch.Get());
        }
        return false;
    }
    // Reached only after a successful connection: a failed join leaves the marks and exchanges as
    // they were.
    ClearSessionMarks();
    // The client speaks first, after executing a frame: it must hold one ready, or each machine would wait for
    // the other for ever. Built before anything of the session is posted, so that all of that goes to the host.
    if (!frameReady) {
        if (!hostFrame) {
            hostFrame = new HostFrame();
        }
        BuildFrame(*hostFrame);
        frameReady = true;
    }
    // Roles change before SetPhase, because the phase request is stamped with LocalSlot, which is
    // read from them.
    Roles().SetupClient();
    sessionConnected = true;
    SetPhase(Event::kLobbyPhase);
    turnClockRunning = true;
    keepAliveEnabled = true;
    Session().PostDataChecksum();
    return true;
}

void NetManager::CloseSession() {
    GetTransport().dp_shutdown();
    sessionConnected = false;
    // Otherwise IsConnected would go on answering true after the transport has shut down.
    pendingLoss_ = PendingLoss::None;
    ClearSessionMarks();
    pingArmed = false;
}

void NetManager::Disconnect() {
    // The session closes first, then the roles return to single play. PlayOnAlone, by contrast,
    // keeps the battle's roles and does not close the session itself.
    CloseSession();
    Roles().SetupSinglePlayer();
}

void NetManager::PlayOnAlone() {
    Roles().PlayOnAlone();
    // Once the battle has started the computer players already run: the lost slot's joins them now.
    if (started) {
        Roles().StartComputerPlayers();
    }
}

void NetManager::StartGame() {
    // Stamped with the current phase and the next frame boundary. The local reference only keeps
    // the event alive while it is being queued.
    const QN_Util::RefPtr<Event> event(new EventStartGame(phase, nextFrameTurn, LocalSlot()));
    EnqueueEvent(event.Get());
}

void NetManager::PauseGame() {
    const QN_Util::RefPtr<Event> event(new EventPauseGame(phase, nextFrameTurn, LocalSlot()));
    EnqueueEvent(event.Get());
}

void NetManager::UnpauseGame() {
    const QN_Util::RefPtr<Event> event(new EventUnpauseGame(phase, nextFrameTurn, LocalSlot()));
    EnqueueEvent(event.Get());
}

// Both machines must add the same fields in the same order. A value that may differ between them,
// such as requestedPhase, must stay out, or equal games would give different digests.
void NetManager::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(phase);
    hasher.AddInt32(turnLength);
    hasher.AddInt32(gameClock);
    hasher.AddInt64(turn);
    hasher.AddInt64(frameLength);
    hasher.AddInt64(nextFrameTurn);
    hasher.AddBool(started);
    hasher.AddBool(paused);
    hasher.AddInt32(timeLimit);
    for (const auto& pair : marks.flags) {
        hasher.AddBool(pair[0]);
        hasher.AddBool(pair[1]);
    }
    hasher.AddInt32(marks.readyAgainCount);
    // The generators as this manager's machine has them: its own while it is the active one.
    hasher.AddUInt32(platform::crt::GetRandState());
    engine::RandomSnapshot engineState{};
    // If the engine generator has no state to give, its words are left out of the digest.
    if (engine::RandomGetState(engineState)) {
        for (const std::uint32_t word : engineState) {
            hasher.AddUInt32(word);
        }
    }
    hasher.AddInt32(QN_Util::CRandDrawCount);
    hasher.AddInt32(QN_Util::CRandDrawCount2);
    hasher.AddInt32(QN_Util::EngineRandDrawCount);
    hasher.AddInt32(QN_Util::EngineRandDrawCount2);
}

std::uint64_t NetManager::ComputeStateHash() const {
    QN_Util::StateHashShares shares = QN_Util::InstalledStateHashShares();
    // This manager takes the network slot in a local copy of the shares, so a test's manager
    // digests itself, not the installed one.
    shares[static_cast<std::size_t>(QN_Util::StateHashSlot::Net)] = this;
    return QN_Util::ComputeStateHash(shares);
}

std::string NetManager::ShareDigests() const {
    QN_Util::StateHashShares shares = QN_Util::InstalledStateHashShares();
    shares[static_cast<std::size_t>(QN_Util::StateHashSlot::Net)] = this;
    std::string digests;
    for (const QN_Util::StateHashContributor* share : shares) {
        QN_Util::StateHashShares alone{};
        // Each share is hashed alone in slot 0, so a difference in one cannot change the digits of
        // another.
        alone[0] = share;
        char digits[24];
        // A space, 16 hex digits and the terminator take 18 of the 24 characters.
        std::snprintf(digits, sizeof digits, " %016" PRIx64, QN_Util::ComputeStateHash(alone));
        digests += digits;
    }
    return digests;
}

// The log is not copied and must outlive the playback. Each call starts again at its first frame;
// null ends playing.
void NetManager::PlayFrames(const FrameLog* log) {
    playingLog_ = log;
    playedFrames_ = 0;
}

namespace {

std::unique_ptr<NetManager> programManager;

} // namespace

void InitNet() {
    // A second call keeps the existing manager and its state.
    if (programManager) {
        return;
    }
    programManager = std::make_unique<NetManager>();
    TheNetManager = programManager.get();
    QN_Util::gameClock.Install(*programManager);
    QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::Net)].Install(*programManager);
}

void ShutdownNet() {
    if (!programManager) {
        return;
    }
    // Both installations are removed while the manager still exists, so that neither is left
    // pointing at a destroyed object.
    QN_Util::stateHashContributors[static_cast<std::size_t>(QN_Util::StateHashSlot::Net)].Remove(*programManager);
    QN_Util::gameClock.Remove(*programManager);
    TheNetManager = nullptr;
    programManager.reset();
}

void UpdateNet() {
    // Does nothing before InitNet or after ShutdownNet.
    if (programManager) {
        programManager->Update();
    }
}

} // namespace QN_Net
