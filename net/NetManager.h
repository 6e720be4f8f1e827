#pragma once

#include "net/Chat.h"
#include "net/EventQueue.h"
#include "net/Frame.h"
#include "net/NetNeighbours.h"
#include "net/ReplayStream.h"
#include "net/SessionExchanges.h"
#include "net/Transport.h"
#include "net/TwoPlayerMarks.h"
#include "util/GameClock.h"
#include "util/RefPtr.h"
#include "util/StateHash.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace QN_Net {

class FrameLog;
class Packet;
class MachineGenerators;

// One machine's neighbours; a null one means the installed object, or the answer without one.
struct NetLinks {
    Transport* transport = nullptr;
    PlayerRoles* roles = nullptr;
    NetBattle* battle = nullptr;
    NetScreens* screens = nullptr;
    SessionMessages* session = nullptr;
    // The host's source of fresh seeds; the performance counter's milliseconds when empty.
    std::function<std::int32_t()> seedSource;
    // Gives this manager lock-step generators of its own, swapped in while it works: for tests that run two
    // machines in one process. The program's one manager shares the process's generators with the battle.
    bool ownGenerators = false;
};

// The owner of the lock-step state: the phase of play, the turn counter and frame window, the clocks, the
// started, paused and stalled flags, one event queue per phase, the frames and the replay recording. Every
// shared change of the game goes through it, in single play too. The program runs one (`TheNetManager`); tests
// make two and join them through a transport double, each with the neighbours of its own machine.
class NetManager : public QN_Util::GameClock, public QN_Util::StateHashContributor {
public:
    static constexpr std::int32_t kStartPhase = 2;
    static constexpr std::int32_t kDefaultTurnLength = 35;
    static constexpr std::int64_t kFrameLength = 10;
    static constexpr std::uint32_t kPingWaitMs = 30000;
    static constexpr std::int32_t kLostAfterPings = 2;

    using Links = NetLinks;

    explicit NetManager(Links links = {});
    ~NetManager() override;
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;

    // Queues the event by its phase (with a reference); null, phase -1 and phases beyond the last are refused.
    void EnqueueEvent(Event* event);
    // Asks both machines to move to phase p; the change happens when both players' requests have executed.
    void SetPhase(std::int32_t p);
    void AdvanceTurn();
    void ResetTurnCounter();
    // A single-play battle's turns start afresh with its battle screen, as the headless runner starts them after
    // creating the battle: the frame built on the menus while the turn clock stood still goes back, its events first
    // in their queues, turn 0 comes again and the turn clock runs. A network session keeps its count, which both
    // machines share.
    void StartBattleTurns();
    // A single-play battle is created on the lock-step state a fresh manager holds, whatever battle came before: the
    // start phase (events posted while it loads wait where they wait for a first battle), not started, not paused, no
    // marks, turn 0 and clock 0. A network session keeps its state, which both machines change only at a frame.
    void ForgetEarlierBattle();
    void SetTurnLength(std::int32_t ms) { turnLength = ms; }
    void SetTimeLimit(std::int32_t ms) { timeLimit = ms; }
    bool HostSession();
    bool JoinSession(const QN_Util::String& hostAddress);
    void Disconnect();
    // The posters of the start, pause and unpause events, stamped now.
    void StartGame();
    void PauseGame();
    void UnpauseGame();

    // The per-step service: pump the transport, complete the frame, execute it at the boundary, advance the turn.
    void Update();
    // The host's source of fresh seeds from now on (see NetLinks::seedSource).
    void SetSeedSource(std::function<std::int32_t()> source) { links_.seedSource = std::move(source); }
    void BuildFrame(Frame& frame);
    void ExecuteFrame();
    // While a frame executes: whether an event of that class from that player is still to run in it.
    bool FrameStillHolds(const QN_Util::ClassInfo& kind, std::int32_t player) const;
    void AdvanceFrameTurn();
    // In a network game, sends the event to the other machine; false outside one.
    bool SendEvent(Event* event);
    // The next received message as a packet; null when none is waiting (an empty message is discarded).
    std::unique_ptr<Packet> ReceivePacket();
    void OnHostSessionMessage(std::int32_t code, const dp_player* entry);
    void OnClientSessionMessage(std::int32_t code, const dp_player* entry);

    // The transport is connected, or was when the other machine went while a frame both hold was still to run here:
    // until that frame has run, the session goes on as it was.
    bool IsConnected() const;
    // Roles of the machine, from the transport: a client is connected without a server of its own.
    bool IsClientRole() const;
    bool IsHostOrOffline() const { return !IsClientRole(); }
    std::int32_t LocalSlot() const { return Roles().IsClient(); }
    bool IsNetworkGame() const { return Roles().IsNetworkGame(); }

    Transport& GetTransport() const;
    PlayerRoles& Roles() const;
    NetBattle& Battle() const;
    NetScreens& Screens() const;
    SessionMessages& Session() const;

    std::int32_t GameClockMilliseconds() const override { return gameClock; }
    // The lock-step fields only: what both machines hold alike at the same turn (not the queues of events still
    // to be sent, the connection or the keep-alive, which are each machine's own).
    void AddToStateHash(QN_Util::StateHasher& hasher) const override;
    // This manager's share with the installed shares of the other subsystems.
    std::uint64_t ComputeStateHash() const;
    // Each share of the digest on its own, " <network> <battle> <world> <combat> <computer opponent>" in hex: where two
    // machines part, this names the part of the state.
    std::string ShareDigests() const;
    // Called after every step in which the turn advanced, with the turn (tests, traces, the runner). The digest walks
    // the whole battle: a listener that wants it takes it here, at the step's boundary, with ComputeStateHash().
    std::function<void(std::int64_t turn)> onStep;

    // Executed host frames are appended to a log while one is given; a manager given a log to play instead takes
    // its frames from there, offline, in order, and stalls when it runs out.
    void RecordFrames(FrameLog* log) { recordingLog_ = log; }
    void PlayFrames(const FrameLog* log);

    // The keep-alive check: off while a battle loads, which may take longer than the peer waits for a ping.
    void SetKeepAliveEnabled(bool enabled) { keepAliveEnabled = enabled; }

    // Fields (the names other subsystems read).
    std::int32_t phase = kStartPhase;
    std::int32_t requestedPhase = kStartPhase;
    bool stalled = false;
    bool frameReady = false;
    std::int32_t turnLength = kDefaultTurnLength;
    std::int32_t gameClock = 0;
    std::int32_t sessionClock = 0;
    std::int64_t turn = 0;
    std::int64_t frameLength = kFrameLength;
    std::int64_t nextFrameTurn = kFrameLength;
    bool turnClockRunning = false;
    bool started = false;
    bool paused = false;
    std::int32_t timeLimit = 0;
    // Whether holding every victory location ends a network battle: the host's choice as the executed scenario data
    // gave it to both machines, so that neither machine's own options decide the battle's end.
    bool captureAllEndsBattle = false;
    bool keepAliveEnabled = true;
    // A host's frame takes the events it had queued when it executed the boundary before, as a client's frame does,
    // rather than all it holds when the client's frame arrives: the turn an event was posted at then decides its frame
    // whatever the two machines' pace, and a network run replays from its seed and orders. For runs that must; the
    // game takes all.
    bool framesTakeBoundaryEvents = false;
    dp_settings transportSettings;
    std::int32_t lastTransportError = 0;
    // The host refused the last join for this machine's program or data, and the refusal's notice is shown.
    bool JoinRefused() const;
    bool sessionConnected = false;
    std::array<EventQueue, Event::kPhaseCount> queues;
    ReplayStream replay;
    QN_Util::RefPtr<ClientFrame> clientFrame;
    QN_Util::RefPtr<HostFrame> hostFrame;

    // The two-player marks and the ready-again counter of the control events.
    TwoPlayerMarks marks;
    // The mission and force exchanges of the session.
    SessionExchanges exchanges;
    // The chat lines this machine filed.
    ChatLog chatLog;
    // The keep-alive's state.
    bool pingArmed = false;
    std::uint32_t lastPingTime = 0;
    std::int32_t missedPings = 0;
    // The program's random seed: the last one the host drew.
    std::int32_t randomSeed = 0;

    // A frame or message the other machine must not have sent: the session ends as when the link is cut, after the
    // frame it came in when it came in one. Without a session nothing came from another machine: nothing happens.
    void ProtocolError(const char* what);

private:
    friend class ActiveManager;

    // How many events of queue 0 and of the current phase's queue a frame takes; negative for all.
    using QueuedCounts = std::array<int, 2>;
    static constexpr QueuedCounts kAllQueued{-1, -1};

    // The end of the session this machine has learned of but not yet acted on: the link was lost (or a message broke
    // the rules), the client left the host, or the host left the client.
    enum class PendingLoss { None, Lost, Left, HostLeft };

    void ReadMessages();
    // One received object: true when it completed the frame.
    bool TakeMessage(QN_Util::Object* object);
    void MergeClientFrame();
    // Stamps the frame and moves into it the events of queue 0, the seed when given, then the current phase's events.
    void FillFrame(Frame& frame, QueuedCounts counts, Event* seed);
    void KeepAlive();
    void AnswerPing(Event& ping);
    bool TakeLoggedFrame();
    void LoseConnection();
    // Ends the session that is gone: mid-battle this machine keeps the battle and plays on alone, else it leaves.
    void LeaveEndedSession();
    // The client is gone from the host's session.
    void ClientLeft(const QN_Util::String& name);
    // A loss reported while a session is open waits for the frame both machines hold, so that each leaves the session
    // having executed the same frames: the one that goes first has executed it, and the other, hearing of it before its
    // own boundary, would else act on a state one frame behind (a battle not begun, a cancel read as the other's).
    void NoteLoss(PendingLoss loss, const QN_Util::String& name = {});
    void ActOnLoss();
    // What pairs the two machines' halves of an exchange starts afresh with each session and after it.
    void ClearSessionMarks();
    void CloseSession();
    // The other machine is gone mid-battle: this one keeps its slot and plays on as in single play, the computer
    // taking the lost player's slot.
    void PlayOnAlone();
    bool InBattle() const { return phase == Event::kDeploymentPhase || phase == Event::kBattlePhase; }
    std::int32_t DrawSeed() const;

    Links links_;
    std::unique_ptr<MachineGenerators> generators_;
    FrameLog* recordingLog_ = nullptr;
    const FrameLog* playingLog_ = nullptr;
    std::size_t playedFrames_ = 0;
    PendingLoss pendingLoss_ = PendingLoss::None;
    QN_Util::String leftPlayer_;
    // The frame being executed, null between frames.
    const Frame* executingFrame_ = nullptr;
    QueuedCounts queuedAtBoundary_ = kAllQueued;
};

// The manager of the machine whose work is running: the program's one, or, while a test's manager updates, that
// one. Events reach their manager through it when they execute, and posters when they post.
inline NetManager* TheNetManager = nullptr;

// Makes a manager the current one for a scope (and its generators the process's, when it has its own).
class ActiveManager {
public:
    explicit ActiveManager(NetManager& manager);
    ~ActiveManager();
    ActiveManager(const ActiveManager&) = delete;
    ActiveManager& operator=(const ActiveManager&) = delete;

private:
    NetManager& manager_;
    NetManager* previous_;
};

// The program's manager, from start-up to shut-down; also installed as the game clock and the network's share of
// the state digest.
void InitNet();
void ShutdownNet();
void UpdateNet();

} // namespace QN_Net
