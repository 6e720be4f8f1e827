/*
 * Keeps two machines in step by letting the game pass a frame's turn only once that frame has been
 * executed. Update drives this: it gets a frame (built alone, merged on the host, received on the
 * client or taken from a log), runs its events and moves nextFrameTurn on. A connected client
 * sends its queued events after each executed frame and the host answers with a merged HostFrame,
 * so each waits for the other. A loss during a session waits in pendingLoss_ until no ready frame
 * is left to run.
 */
#include "net/FrameLog.h"
#include "net/NetManager.h"
#include "net/OrderRules.h"
#include "net/Packet.h"
#include "net/PingSeed.h"
#include "platform/timer/Clock.h"
#include "shell/base/SharedState.h"
#include "util/NetLog.h"
#include "util/PerfTimer.h"
#include "util/RandomDraws.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>

namespace QN_Net {
namespace {

constexpr int kClientLeft = 63;
constexpr int kConnectionLost = 65;
constexpr int kHasJoined = 67;
constexpr int kHasLeft = 68;
constexpr std::int32_t kHostLobbyScreen = 6;
constexpr std::int32_t kDebriefingScreen = 14;

// The seed the frame carries (its last), or -1 without one.
std::int64_t FrameSeed(const Frame& frame) {
    std::int64_t seed = -1;
    for (const QN_Util::RefPtr<Event>& event : frame.events) {
        if (event->GetClassInfo() == &SeedRandom::classInfo) {
            seed = static_cast<const SeedRandom&>(*event).seed;
        }
    }
    return seed;
}

std::vector<std::uint8_t> FrameBytes(Frame& frame) {
    Packet packet(&frame);
    return packet.Serialize();
}

} // namespace

// One call executes at most one frame. With frameLength 5 and both turn and nextFrameTurn at 10,
// the frame runs and nextFrameTurn becomes 15; turns before 15 need no frame, but at 15 the next
// must be ready or the game stalls. It is sought as soon as the last has run, so it can arrive
// early.
void NetManager::Update() {
    const ActiveManager active(*this);
    GetTransport().dp_pump();
    const bool client = IsClientRole();
    // A client out of its session (gone, or not yet in) builds its own frames as a host does.
    if ((!client || !sessionConnected) && !hostFrame) {
        hostFrame = new HostFrame();
    }
    if (client && !clientFrame) {
        clientFrame = new ClientFrame();
    }
    if (!frameReady) {
        if (!sessionConnected) {
            if (playingLog_ != nullptr) {
                TakeLoggedFrame();
            } else {
                BuildFrame(*hostFrame);
                frameReady = true;
            }
        } else if (client || pendingLoss_ == PendingLoss::None) {
            // After a loss a client still takes the frame its host sent before going; a host merges no more, as its
            // client executes none of them.
            ReadMessages();
        }
    }
    if (pendingLoss_ != PendingLoss::None && !frameReady) {
        // With no frame ready there is no boundary to wait for, so the loss takes effect now.
        ActOnLoss();
    }
    if (turn == nextFrameTurn && frameReady && hostFrame) {
        // Seed, bytes and requested phase are taken before execution, which empties the frame and
        // may change requestedPhase.
        const std::int64_t seed = FrameSeed(*hostFrame);
        std::vector<std::uint8_t> executed =
            recordingLog_ != nullptr ? FrameBytes(*hostFrame) : std::vector<std::uint8_t>();
        const std::int32_t requested = requestedPhase;
        ExecuteFrame();
        Battle().OnFrameExecuted();
        if (recordingLog_ != nullptr) {
            recordingLog_->Add({turn, requested, std::move(executed)});
        }
        // The line carries the digest and its shares, which walk the whole battle: it is made only for a reader.
        if (IsNetworkGame() && QN_Util::NetLogRead()) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "Net Frame: turn %" PRId64 " phase %d seed %" PRId64 " draws %d %d %d %d hash %016" PRIx64,
                          turn, phase, seed, QN_Util::CRandDrawCount, QN_Util::CRandDrawCount2,
                          QN_Util::EngineRandDrawCount, QN_Util::EngineRandDrawCount2, ComputeStateHash());
            QN_Util::NetLog((line + ShareDigests()).c_str());
        }
        ActOnLoss();
        // What the host holds now is what a client's frame built now would take.
        queuedAtBoundary_ = {queues[0].Size(), queues[static_cast<std::size_t>(phase)].Size()};
        // Moved on before the client's frame is built, as FillFrame stamps it with nextFrameTurn.
        AdvanceFrameTurn();
        if (IsClientRole() && IsNetworkGame() && sessionConnected) {
            BuildFrame(*clientFrame);
            SendEvent(clientFrame.Get());
        }
        frameReady = false;
    }
    // Executing a frame moves nextFrameTurn ahead, so the clock is held when the boundary is
    // reached and its frame is missing.
    stalled = turn >= nextFrameTurn && !frameReady;
    if (!stalled && turnClockRunning) {
        AdvanceTurn();
        if (onStep) {
            onStep(turn);
        }
    }
}

void NetManager::BuildFrame(Frame& frame) {
    FillFrame(frame, kAllQueued, nullptr);
}

// The order here is the order of execution: queues[0], the seed, then the current phase's queue. A
// negative count drains its queue; a count of 2 with 5 waiting leaves 3 for a later frame.
void NetManager::FillFrame(Frame& frame, QueuedCounts counts, Event* seed) {
    frame.Clear();
    frame.phase = phase;
    frame.turn = nextFrameTurn;
    const auto take = [&frame](EventQueue& queue, int count) {
        for (int i = 0; (count < 0 || i < count) && !queue.IsEmpty(); ++i) {
            // The frame takes its reference before Pop drops the queue's, which could be the last.
            frame.AddEvent(queue.Front());
            queue.Pop();
        }
    };
    take(queues[0], counts[0]);
    if (seed != nullptr) {
        frame.AddEvent(seed);
    }
    take(queues[static_cast<std::size_t>(phase)], counts[1]);
}

void NetManager::ExecuteFrame() {
    // The frame may be replaced while its events run (a disconnect, a new frame): hold it.
    const QN_Util::RefPtr<HostFrame> frame = hostFrame;
    executingFrame_ = frame.Get();
    while (Event* front = frame->Front()) {
        const QN_Util::RefPtr<Event> event(front);
        // Popped before it runs, so FrameStillHolds sees the events still to come and not the
        // running one.
        frame->PopFront();
        event->Execute();
    }
    executingFrame_ = nullptr;
}

bool NetManager::FrameStillHolds(const QN_Util::ClassInfo& kind, std::int32_t player) const {
    if (executingFrame_ == nullptr) {
        return false;
    }
    return std::any_of(executingFrame_->events.begin(), executingFrame_->events.end(),
                       [&](const auto& event) { return event->GetClassInfo() == &kind && event->player == player; });
}

void NetManager::AdvanceFrameTurn() {
    // If an event of the frame has moved either value, the new schedule stands and is not pushed
    // on again.
    if (nextFrameTurn == turn) {
        nextFrameTurn += frameLength;
    }
}

bool NetManager::SendEvent(Event* event) {
    if (!IsNetworkGame() || event == nullptr) {
        return false;
    }
    Packet packet(event);
    return GetTransport().dp_send(packet.Serialize());
}

std::unique_ptr<Packet> NetManager::ReceivePacket() {
    std::vector<std::uint8_t> message;
    if (!GetTransport().dp_receive(message)) {
        return nullptr;
    }
    if (message.empty()) {
        return nullptr;
    }
    return std::make_unique<Packet>(message.data(), message.size());
}

// Stops once a frame is ready, leaving later messages with the transport until it has run.
// Handling a message can end the session, so sessionConnected is tested on each round. The
// keep-alive runs when no message was found.
void NetManager::ReadMessages() {
    bool anyMessage = false;
    while (!frameReady && sessionConnected) {
        std::unique_ptr<Packet> packet = ReceivePacket();
        if (!packet) {
            break;
        }
        anyMessage = true;
        if (packet->IsBroken()) {
            ProtocolError("a message that does not read whole");
            return;
        }
        if (TakeMessage(packet->GetEvent())) {
            break;
        }
    }
    if (!anyMessage && keepAliveEnabled && sessionConnected && pendingLoss_ == PendingLoss::None) {
        KeepAlive();
    }
}

// True tells ReadMessages to stop. The host takes a ClientFrame and the client a HostFrame; a ping
// is handled on either side, and other kinds are dropped without an error.
bool NetManager::TakeMessage(QN_Util::Object* object) {
    if (object == nullptr) {
        return false;
    }
    const QN_Util::ClassInfo* kind = object->GetClassInfo();
    if (kind == &Ping::classInfo) {
        AnswerPing(static_cast<Event&>(*object));
        return false;
    }
    if (IsHostOrOffline() && kind == &ClientFrame::classInfo) {
        clientFrame = static_cast<ClientFrame*>(object);
        MergeClientFrame();
        return true;
    }
    if (!IsHostOrOffline() && kind == &HostFrame::classInfo) {
        hostFrame = static_cast<HostFrame*>(object);
        frameReady = true;
        return true;
    }
    return false;
}

void NetManager::MergeClientFrame() {
    // The client's events are judged before anything is built, so a rejected frame leaves the queues as they were.
    for (const QN_Util::RefPtr<Event>& event : clientFrame->events) {
        if (CheckClientEvent(*event, Roles(), Battle()) == ClientEventVerdict::ProtocolError) {
            ProtocolError("an event a client may not send");
            return;
        }
    }
    // Drawn by the host and carried inside the frame, so both machines get the same seed at the
    // same place in the order.
    randomSeed = DrawSeed();
    const QN_Util::RefPtr<Event> seed(
        new SeedRandom(Event::kAnyPhase, Event::kUnscheduled, Event::kNobody, randomSeed));
    // With framesTakeBoundaryEvents set, later host events wait: if a queue held 3 at the last
    // boundary and gained 2 since, 3 are taken.
    FillFrame(*hostFrame, framesTakeBoundaryEvents ? queuedAtBoundary_ : kAllQueued, seed.Get());
    for (const QN_Util::RefPtr<Event>& event : clientFrame->events) {
        // An event judged neither Accept nor ProtocolError is left out of the frame, so neither
        // machine executes it.
        if (CheckClientEvent(*event, Roles(), Battle()) == ClientEventVerdict::Accept) {
            hostFrame->AddEvent(event.Get());
        }
    }
    clientFrame->Clear();
    // Sent before Update executes the frame, since execution empties it.
    SendEvent(hostFrame.Get());
    frameReady = true;
}

std::int32_t NetManager::DrawSeed() const {
    return links_.seedSource ? links_.seedSource() : static_cast<std::int32_t>(QN_Util::PerfTimer::NowMs());
}

// The first silent call arms the timer. Each further kPingWaitMs without an echo raises
// missedPings and sends a ping, until the count reaches kLostAfterPings and the connection is
// given up instead. An echo clears pingArmed, so counting starts again from 0.
void NetManager::KeepAlive() {
    const std::uint32_t now = platform::timer::TimeGetTime();
    if (!pingArmed) {
        missedPings = 0;
        pingArmed = true;
        lastPingTime = now;
        return;
    }
    // Unsigned difference: the millisecond timer wraps.
    if (now - lastPingTime < kPingWaitMs) {
        return;
    }
    ++missedPings;
    if (missedPings == kLostAfterPings) {
        Screens().CloseMessageBox();
        if (GetTransport().dp_is_connected()) {
            Disconnect();
        }
        Screens().ShowMessageBox(QN_Util::String::FromResource(kConnectionLost), NetScreens::kOkBox,
                                 NoticeAction::DispatchClientCanceled);
    } else {
        const QN_Util::RefPtr<Event> ping(new Ping(Event::kAnyPhase, Event::kUnscheduled, LocalSlot(), missedPings));
        SendEvent(ping.Get());
    }
    lastPingTime = now;
}

// A ping carries its sender's slot; the other machine returns it with counter set to kEcho and
// player unchanged. A plain ping bearing this machine's own slot gets no answer.
void NetManager::AnswerPing(Event& event) {
    auto& ping = static_cast<Ping&>(event);
    if (ping.counter == Ping::kEcho) {
        pingArmed = false;
    } else if (ping.player != LocalSlot()) {
        ping.counter = Ping::kEcho;
        SendEvent(&ping);
    }
}

void NetManager::OnHostSessionMessage(std::int32_t code, const dp_player* entry) {
    const QN_Util::String name = entry != nullptr ? entry->name : QN_Util::String();
    switch (code) {
        case DP_EVENT_PLAYER_JOINED: {
            marks.ClearAll();
            Roles().SetupHost();
            SetPhase(Event::kLobbyPhase);
            turnClockRunning = true;
            Roles().SetRemotePlayer(name);
            sessionConnected = true;
            // Lets the next boundary run on hostFrame as it stands, without waiting for the
            // newcomer's first frame.
            frameReady = true;
            Session().PostClientWelcome(Roles().GetPlayerName(0), Roles().GetPlayerSide(0));
            Session().PostChat(Event::kNobody, LocalSlot(), name + QN_Util::String::FromResource(kHasJoined));
            const QN_Util::RefPtr<Event> seed(
                new SeedRandom(Event::kAnyPhase, Event::kUnscheduled, Event::kNobody, randomSeed));
            EnqueueEvent(seed.Get());
            break;
        }
        case DP_EVENT_PLAYER_LEFT:
            NoteLoss(PendingLoss::Left, name);
            break;
        case DP_EVENT_CONNECTION_LOST:
            NoteLoss(PendingLoss::Lost);
            break;
        default:
            break;
    }
}

void NetManager::OnClientSessionMessage(std::int32_t code, const dp_player* /*entry*/) {
    if (code == DP_EVENT_PLAYER_LEFT) {
        // Seen from a client, the player who leaves is the host.
        NoteLoss(PendingLoss::HostLeft);
    } else if (code == DP_EVENT_CONNECTION_LOST) {
        NoteLoss(PendingLoss::Lost);
    }
}

// Without a session there is no shared frame to finish, so the loss is acted on at once. Within
// one it waits for Update, and the first loss stands: a Lost after a Left changes nothing.
void NetManager::NoteLoss(PendingLoss loss, const QN_Util::String& name) {
    if (!sessionConnected) {
        pendingLoss_ = loss;
        leftPlayer_ = name;
        ActOnLoss();
    } else if (pendingLoss_ == PendingLoss::None) {
        pendingLoss_ = loss;
        leftPlayer_ = name;
    }
}

// Clears pendingLoss_ before the handler runs, so a handler that comes back here finds None.
void NetManager::ActOnLoss() {
    // A frame that ended the session itself (a cancel, a mismatch) has closed it and cleared this.
    switch (std::exchange(pendingLoss_, PendingLoss::None)) {
        case PendingLoss::Lost:
            LoseConnection();
            break;
        case PendingLoss::Left:
            ClientLeft(leftPlayer_);
            break;
        case PendingLoss::HostLeft:
            // A host leaves on purpose, its quit telling its player why: nothing was lost to tell of here.
            LeaveEndedSession();
            break;
        case PendingLoss::None:
            break;
    }
}

void NetManager::ClientLeft(const QN_Util::String& name) {
    // The old value decides about the box below: a player leaving after the session has closed
    // gets a chat line and no box.
    const bool wasConnected = std::exchange(sessionConnected, false);
    Session().PostChat(Event::kNobody, LocalSlot(), name + QN_Util::String::FromResource(kHasLeft));
    // The transport drops the player itself; the host's session stays open.
    if (InBattle()) {
        PlayOnAlone();
    }
    // A client gone without its quit (its program ended) is told as its quit is, but in the lobby, whose log tells
    // it: on the later screens the host would wait for it for ever.
    if (wasConnected && shell::ScreenState != kHostLobbyScreen && shell::ScreenState != kDebriefingScreen) {
        Screens().CloseMessageBox();
        Screens().ShowMessageBox(QN_Util::String::FromResource(kClientLeft), NetScreens::kOkBox,
                                 NoticeAction::DispatchClientCanceled);
    }
}

// Does nothing when session and transport are both down already. In battle the game goes on alone
// after the close.
void NetManager::LeaveEndedSession() {
    if (sessionConnected || GetTransport().dp_is_connected()) {
        if (InBattle()) {
            CloseSession();
            PlayOnAlone();
        } else {
            Disconnect();
        }
    }
}

// The phase is tested after the session is left, so a phase change made on the way counts; in
// debriefing no notice is shown.
void NetManager::LoseConnection() {
    Screens().CloseMessageBox();
    LeaveEndedSession();
    // Every game type is told, a single battle's too: the player learns that the other side now plays itself.
    if (phase != Event::kDebriefingPhase) {
        Screens().ShowMessageBox(QN_Util::String::FromResource(kConnectionLost), NetScreens::kOkBox,
                                 NoticeAction::DispatchClientCanceled);
    }
}

// While a frame runs, this notes a loss for Update to act on after the last event; while messages
// are read, it ends the session at once.
void NetManager::ProtocolError(const char* what) {
    if (!sessionConnected) {
        return;
    }
    QN_Util::NetLog(QN_Util::String("Net Error: the other machine sent ") + QN_Util::String(what) +
                    QN_Util::String("; the session ends."));
    // The rest of the frame runs as on the other machine, which executes it whole.
    if (executingFrame_ != nullptr) {
        NoteLoss(PendingLoss::Lost);
    } else {
        LoseConnection();
    }
}

// False leaves frameReady unset, so once the log is used up the game stalls at the next boundary.
bool NetManager::TakeLoggedFrame() {
    if (playedFrames_ >= playingLog_->Size()) {
        return false;
    }
    const std::vector<std::uint8_t>& bytes = playingLog_->Entries()[playedFrames_].frame;
    Packet packet(bytes.data(), bytes.size());
    QN_Util::Object* object = packet.GetEvent();
    if (object == nullptr || object->GetClassInfo() != &HostFrame::classInfo) {
        return false;
    }
    // The value recorded just before this frame first ran, so its events meet the same request.
    requestedPhase = playingLog_->Entries()[playedFrames_].requestedPhase;
    ++playedFrames_;
    // Takes a reference to the frame before packet goes out of scope.
    hostFrame = static_cast<HostFrame*>(object);
    frameReady = true;
    return true;
}

} // namespace QN_Net
