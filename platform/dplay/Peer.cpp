/*
 * Carries a client/server session over one ENet host that a single transport thread drives. Public
 * calls check what they can on the caller's thread, then post a command; Run executes the
 * commands, looks after the timers and hands ENet's events to Handle. A server link starts
 * unaccepted and becomes a player once its hello passes the checks; a client is joined once the
 * welcome arrives. Host searches use plain datagrams on the same socket, picked out by Intercept.
 * Three locks guard the command queue, the links and the answer to Connect, and messages are
 * delivered with none of them held.
 */
#include "platform/dplay/Peer.h"

#include "platform/dplay/Wire.h"

#include <enet/enet.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <mutex>

namespace dplay {
namespace {

// How long the transport thread waits at most for a datagram or a command before it looks at its timers and ENet's
// (resends, pings, timeouts) again. A datagram or a posted command ends the wait at once.
constexpr int kServiceWaitMs = 10;
// How long a close waits at most for the other ends to acknowledge what was sent before it.
constexpr std::uint32_t kCloseWaitMs = 250;

// ENet's intercept callback gets just the ENetHost, so Run leaves its Peer here. Being per thread,
// it lets several Peers in one process run side by side.
thread_local Peer* servicing = nullptr;

void StartEnet() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Deinitialised at process exit rather than when a Peer closes, since another Peer may
        // still be using ENet.
        if (enet_initialize() == 0) {
            std::atexit(enet_deinitialize);
        }
    });
}

std::string AddressText(const ENetAddress& address) {
    char text[16] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0) {
        return {};
    }
    return text;
}

bool Resolve(const std::string& host, std::uint16_t port, ENetAddress& address) {
    address.port = port;
    return !host.empty() && enet_address_set_host(&address, host.c_str()) == 0;
}

// The id is stored in the pointer value itself, not in memory it points to. A peer whose data is
// null therefore reads as id 0.
PlayerId IdOf(const ENetPeer* peer) {
    return static_cast<PlayerId>(reinterpret_cast<std::intptr_t>(peer->data));
}

void SendReliable(ENetPeer* peer, const std::vector<std::uint8_t>& bytes, bool& sent) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // Once enet_peer_send succeeds ENet owns the packet and frees it; after a failure it is still
    // ours to destroy.
    sent = packet != nullptr && enet_peer_send(peer, 0, packet) == 0;
    if (packet != nullptr && !sent) {
        enet_packet_destroy(packet);
    }
}

} // namespace

Peer::Peer(Handler handler, std::size_t maxMessageBytes)
    : handler_(std::move(handler)), maxMessageBytes_(maxMessageBytes) {}

Peer::~Peer() {
    Close();
}

// Opens the socket and the thread once. A later call succeeds if the role is the same and changes
// nothing, so EnumHosts and Connect can share one client host.
bool Peer::Start(std::uint16_t port, bool server) {
    if (host_ != nullptr) {
        return server_ == server;
    }
    StartEnet();
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // A server binds the given port and has 32 links; a client has a single link and takes
    // whatever port the system gives it. Both use one channel and no bandwidth limit.
    host_ = enet_host_create(server ? &address : nullptr, server ? 32 : 1, 1, 0, 0);
    if (host_ == nullptr) {
        return false;
    }
    host_->mtu = kMtu;
    // ENet neither sends nor assembles a larger packet, so a peer announcing one makes this end allocate nothing.
    // What a peer sends past two whole messages not yet taken in goes unacknowledged and comes again later: a flood
    // waits at its sender.
    host_->maximumPacketSize = maxMessageBytes_ + wire::kDataHeaderBytes;
    host_->maximumWaitingData = 2 * host_->maximumPacketSize;
    host_->intercept = &Peer::Intercept;
    // Enumeration may ask the whole local network at once.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_BROADCAST, 1);
    ENetAddress bound{};
    // Reads back the port really bound, which matters when 0 was asked for; if that fails, the
    // requested number stands.
    port_ = enet_socket_get_address(host_->socket, &bound) == 0 ? bound.port : port;
    server_ = server;
    // Must be set before the thread starts, or Run could find it false and end at once.
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

// The way from any thread onto the transport thread. ENet does no locking of its own, so work on
// the host goes through here once the thread runs.
void Peer::Post(std::function<void()> command) {
    {
        const std::lock_guard lock(commandLock_);
        commands_.push_back(std::move(command));
    }
    // Signalled after the push, so the woken thread finds the command in the queue.
    wake_.Signal();
}

void Peer::WaitForTraffic() {
    std::array<pollfd, 2> waits{{{static_cast<int>(host_->socket), POLLIN, 0}, {wake_.Descriptor(), POLLIN, 0}}};
    // Draining makes the descriptor quiet again; left readable, it would end each later poll at
    // once and the loop would spin.
    if (poll(waits.data(), waits.size(), kServiceWaitMs) > 0 && (waits[1].revents & POLLIN) != 0) {
        wake_.Drain();
    }
}

void Peer::Run() {
    servicing = this;
    while (running_) {
        std::deque<std::function<void()>> commands;
        {
            const std::lock_guard lock(commandLock_);
            // The whole queue is taken in one swap and run without the lock, so a command, or a
            // handler it calls, can post again; that new command runs in the next round.
            commands.swap(commands_);
        }
        for (auto& command : commands) {
            command();
        }
        const std::uint32_t now = enet_time_get();
        // Times wrap at 32 bits, so they are compared by signed difference: with the end at
        // 0xFFFFFFFB and now at 5, the difference is 10 and the time is up.
        if (enumerating_ && !enumEndless_ && static_cast<std::int32_t>(now - enumEnd_) >= 0) {
            enumerating_ = false;
        }
        if (enumerating_ && static_cast<std::int32_t>(now - nextQuery_) >= 0) {
            SendQuery();
            nextQuery_ = now + kEnumRetryMs;
        }
        if (connecting_ && static_cast<std::int32_t>(now - connectDeadline_) >= 0) {
            if (hostPeer_ != nullptr) {
                // This form of disconnect raises no ENet event, so the failure has to be reported
                // by the FinishConnect below.
                enet_peer_disconnect_now(hostPeer_, static_cast<enet_uint32>(kTimedOut));
                hostPeer_ = nullptr;
            }
            FinishConnect(kTimedOut);
        }
        WaitForTraffic();
        ENetEvent event;
        // The wait has already been done in WaitForTraffic, hence the timeout of 0. One call does
        // the network work and gives one event; the loop then collects the others already queued.
        int serviced = enet_host_service(host_, &event, 0);
        while (serviced > 0) {
            Handle(event);
            serviced = enet_host_check_events(host_, &event);
        }
    }
    servicing = nullptr;
}

void Peer::Handle(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            // Equal minimum and maximum make timeoutMs_ the time after which an unanswering peer
            // is dropped; 0 leaves ENet's default for the retry limit.
            enet_peer_timeout(event.peer, 0, timeoutMs_, timeoutMs_);
            if (server_) {
                const std::lock_guard lock(linkLock_);
                const PlayerId id = nextPlayer_++;
                // The id travels with the ENet peer, so that later events lead back to the link.
                // The link counts for nothing until its hello is accepted.
                event.peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
                links_[id] = Link{event.peer, false, {}, AddressText(event.peer->address)};
            } else if (event.peer == hostPeer_) {
                bool sent = false;
                // An ENet connection is not yet a join: the client introduces itself here and
                // stays unjoined until the welcome.
                SendReliable(hostPeer_, wire::EncodeHello(identity_), sent);
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE: {
            const std::span<const std::uint8_t> bytes(event.packet->data, event.packet->dataLength);
            if (server_) {
                HandleServerPacket(event.peer, bytes);
            } else if (event.peer == hostPeer_) {
                HandleClientPacket(bytes);
            }
            // A received packet belongs to this end. Both handlers copy what they keep, so it can
            // go now.
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            // The code the other end gave to its disconnect arrives as event.data; 0, as after a
            // timeout, becomes DPNERR_NOCONNECTION.
            const Result result = event.data != 0 ? static_cast<Result>(event.data) : DPNERR_NOCONNECTION;
            if (server_) {
                bool accepted = false;
                const PlayerId id = IdOf(event.peer);
                {
                    const std::lock_guard lock(linkLock_);
                    const auto link = links_.find(id);
                    // No link means Refuse has already removed it and made its report, so a
                    // player's end is not reported twice.
                    if (link == links_.end()) {
                        break;
                    }
                    accepted = link->second.accepted;
                    links_.erase(link);
                }
                // A link that was not accepted had no CREATE_PLAYER, so it gets no DESTROY_PLAYER
                // either.
                if (accepted) {
                    Deliver({.id = DPN_MSGID_DESTROY_PLAYER, .player = id, .result = result});
                }
            } else if (event.peer == hostPeer_) {
                hostPeer_ = nullptr;
                // Losing a joined host ends the session; losing it earlier is the answer to the
                // pending Connect.
                if (joined_) {
                    joined_ = false;
                    Deliver({.id = DPN_MSGID_TERMINATE_SESSION, .result = result});
                } else {
                    FinishConnect(result);
                }
            }
            break;
        }
        default:
            break;
    }
}

void Peer::HandleServerPacket(ENetPeer* peer, std::span<const std::uint8_t> bytes) {
    const PlayerId id = IdOf(peer);
    bool accepted = false;
    std::size_t joined = 0;
    {
        // The link's state and the number of players are copied under the lock, so that the
        // refusals and handler calls below run without it.
        const std::lock_guard lock(linkLock_);
        const auto link = links_.find(id);
        if (link == links_.end()) {
            return;
        }
        accepted = link->second.accepted;
        for (const auto& [other, entry] : links_) {
            joined += entry.accepted ? 1 : 0;
        }
    }
    if (accepted) {
        // A data message is the marker byte and at least one byte of content; an empty one counts
        // as a breach of the protocol. The marker is cut off before delivery.
        if (bytes.size() < 2 || bytes[0] != wire::kData) {
            Refuse(peer, kProtocolError);
            return;
        }
        Deliver({.id = DPN_MSGID_RECEIVE, .player = id, .data = {bytes.begin() + 1, bytes.end()}});
        return;
    }
    const auto hello = wire::DecodeHello(bytes);
    if (!hello) {
        Refuse(peer, kProtocolError);
        return;
    }
    // A full session is full whatever the joiner runs: its files need no comparing. The host's own player takes one
    // place.
    if (static_cast<std::int32_t>(joined) + 1 >= session_.maxPlayers) {
        // With maxPlayers at 4, a joiner who finds 2 accepted clients gets in (2 + 1 < 4), while
        // one who finds 3 is refused.
        Refuse(peer, DPNERR_SESSIONFULL);
        return;
    }
    if (hello->protocol != expected_.protocol || hello->buildId != expected_.buildId) {
        Refuse(peer, kVersionMismatch);
        return;
    }
    if (hello->filesHash != expected_.filesHash || !hello->checksumsGood) {
        Refuse(peer, kDataMismatch);
        return;
    }
    // Called directly because the handler's answer decides the join. The link is not accepted yet:
    // ClientName still gives an empty string and SendTo fails for this player.
    if (handler_({.id = DPN_MSGID_INDICATE_CONNECT, .player = id}) != DPN_OK) {
        Refuse(peer, kRefused);
        return;
    }
    {
        const std::lock_guard lock(linkLock_);
        // Accepted before CREATE_PLAYER is delivered, so the handler can already call SendTo. Such
        // a send is posted and runs later, behind the welcome, which the client must get as its
        // first packet.
        links_[id].accepted = true;
        links_[id].name = hello->name;
    }
    bool sent = false;
    SendReliable(peer, wire::EncodeWelcome(hostName_), sent);
    Deliver({.id = DPN_MSGID_CREATE_PLAYER, .player = id});
}

void Peer::HandleClientPacket(std::span<const std::uint8_t> bytes) {
    if (joined_) {
        if (bytes.size() < 2 || bytes[0] != wire::kData) {
            LeaveHost(kProtocolError, Leaving::Now);
            return;
        }
        Deliver({.id = DPN_MSGID_RECEIVE, .player = kHostPlayer, .data = {bytes.begin() + 1, bytes.end()}});
        return;
    }
    // The first packet must be the welcome. Anything else ends the attempt, and hostPeer_ is
    // cleared so that the disconnect event that follows is ignored.
    if (!connectPending_ || !wire::DecodeWelcome(bytes)) {
        enet_peer_disconnect(hostPeer_, static_cast<enet_uint32>(kProtocolError));
        hostPeer_ = nullptr;
        FinishConnect(kProtocolError);
        return;
    }
    // Set before the completion is delivered, so a handler that sends at once finds the client
    // joined.
    joined_ = true;
    FinishConnect(DPN_OK);
}

// Ends a server link from this side, whether it was a player or still joining. The link is removed
// first, so the later disconnect event finds nothing and the one report is made here, with this
// end's own code.
void Peer::Refuse(ENetPeer* peer, Result code, Leaving leaving) {
    const PlayerId id = IdOf(peer);
    bool accepted = false;
    {
        const std::lock_guard lock(linkLock_);
        const auto link = links_.find(id);
        if (link != links_.end()) {
            accepted = link->second.accepted;
            links_.erase(link);
        }
    }
    peer->data = nullptr;
    Disconnect(peer, code, leaving);
    if (accepted) {
        Deliver({.id = DPN_MSGID_DESTROY_PLAYER, .player = id, .result = code});
    }
}

void Peer::Disconnect(ENetPeer* peer, Result code, Leaving leaving) {
    if (leaving == Leaving::AfterSent) {
        // Lets the packets already queued go out before the link closes; the other form drops
        // them. The code is sent along and becomes the result the other end reports.
        enet_peer_disconnect_later(peer, static_cast<enet_uint32>(code));
    } else {
        enet_peer_disconnect(peer, static_cast<enet_uint32>(code));
    }
}

// The client's counterpart of Refuse: with hostPeer_ cleared, ENet's own disconnect event no
// longer matches and the session's end is reported once.
void Peer::LeaveHost(Result code, Leaving leaving) {
    Disconnect(hostPeer_, code, leaving);
    hostPeer_ = nullptr;
    joined_ = false;
    Deliver({.id = DPN_MSGID_TERMINATE_SESSION, .result = code});
}

Result Peer::SendFailure(const std::vector<std::uint8_t>& bytes) const {
    // ENet gives no reason for a refused send, so it is worked out here: larger than the host's
    // limit, or else a link that is gone.
    return bytes.size() > host_->maximumPacketSize ? kMessageTooLarge : DPNERR_NOCONNECTION;
}

void Peer::FinishConnect(Result result) {
    // Each attempt gets one answer. Timeout, refusal, cancel and close may all come here, and the
    // first of them clears the flag.
    if (!connectPending_) {
        return;
    }
    connectPending_ = false;
    connecting_ = false;
    // Delivered before the waiting thread is woken, so a synchronous Connect returns after the
    // handler has seen the result. The lock is taken afterwards, as the handler may take long.
    Deliver({.id = DPN_MSGID_CONNECT_COMPLETE, .result = result});
    const std::lock_guard lock(connectLock_);
    connectAnswered_ = true;
    connectResult_ = result;
    connectDone_.notify_all();
}

void Peer::SendQuery() {
    ENetAddress target{enumTarget_, enumPort_};
    // The stamp is this machine's clock; the host sends it back unchanged, which gives the latency
    // without comparing two clocks.
    const auto query = wire::EncodeEnumQuery(enumApplication_, enet_time_get());
    ENetBuffer buffer{const_cast<std::uint8_t*>(query.data()), query.size()};
    // Sent past ENet on its own socket, so answers return where Intercept sees them. ENet does not
    // resend it; Run's repeated queries make up for a lost one.
    enet_socket_send(host_->socket, &target, &buffer, 1);
}

int Peer::Intercept(ENetHost* host, ENetEvent*) {
    if (servicing == nullptr) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(host->receivedData, host->receivedDataLength);
    // Returning 0 passes the datagram on to ENet's protocol, 1 tells ENet it has been dealt with.
    if (bytes.size() < 4 || bytes[0] != 'T' || bytes[1] != 'V' || bytes[2] != 'E') {
        return 0;
    }
    servicing->InterceptDatagram(bytes, host->receivedAddress.host, host->receivedAddress.port);
    return 1;
}

void Peer::InterceptDatagram(std::span<const std::uint8_t> bytes, std::uint32_t address, std::uint16_t port) {
    if (server_) {
        const auto stamp = wire::DecodeEnumQuery(bytes, session_.application);
        // A query that is malformed or for another application gets no answer at all.
        if (!stamp) {
            return;
        }
        SessionInfo answer = session_;
        {
            const std::lock_guard lock(linkLock_);
            // Starts at 1 for the host's own player, which has no link; links still waiting for
            // acceptance are not counted.
            answer.currentPlayers = 1;
            for (const auto& [id, link] : links_) {
                answer.currentPlayers += link.accepted ? 1 : 0;
            }
        }
        const auto reply = wire::EncodeEnumAnswer(answer, *stamp);
        ENetAddress target{address, port};
        ENetBuffer buffer{const_cast<std::uint8_t*>(reply.data()), reply.size()};
        enet_socket_send(host_->socket, &target, &buffer, 1);
        return;
    }
    const auto answer = wire::DecodeEnumAnswer(bytes);
    // Answers that come after the search has ended are dropped. For the others the latency is now
    // minus the returned stamp: sent at 1000 and handled at 1035 gives 35 ms.
    if (!enumerating_ || !answer || answer->first.application != enumApplication_) {
        return;
    }
    const ENetAddress sender{address, port};
    Deliver({.id = DPN_MSGID_ENUM_HOSTS_RESPONSE,
             .session = answer->first,
             .senderHost = AddressText(sender),
             .senderPort = port,
             .latencyMs = static_cast<std::int32_t>(enet_time_get() - answer->second)});
}

Result Peer::Host(std::uint16_t port, const SessionInfo& session, const JoinIdentity& expected,
                  const std::string& hostName) {
    if (host_ != nullptr) {
        return kInvalidCall;
    }
    // Filled in before Start, because the transport thread reads these as soon as it runs.
    session_ = session;
    expected_ = expected;
    hostName_ = wire::CleanName(hostName, wire::kHostNameMax);
    // The host's own player exists before the link is open, so it is always the first reported.
    Deliver({.id = DPN_MSGID_CREATE_PLAYER, .player = kHostPlayer});
    if (!Start(port, true)) {
        return DPNERR_NOCONNECTION;
    }
    return DPN_OK;
}

void Peer::SetSessionName(const std::string& name) {
    // Posted because the transport thread reads the session while it answers queries.
    Post([this, name] { session_.name = name; });
}

// Checks the player now for an early failure, and again in the command, since the link can go in
// between. E_PENDING is the normal answer although its value is negative; the outcome comes as
// SEND_COMPLETE with the same context.
Result Peer::SendTo(PlayerId player, std::span<const std::uint8_t> data, std::uint64_t context) {
    {
        const std::lock_guard lock(linkLock_);
        const auto link = links_.find(player);
        if (host_ == nullptr || !server_ || link == links_.end() || !link->second.accepted) {
            return DPNERR_NOCONNECTION;
        }
    }
    // The bytes are encoded into the command's own buffer here, so the caller's data need last
    // only until the return.
    Post([this, player, bytes = wire::EncodeData(data), context] {
        ENetPeer* peer = nullptr;
        {
            const std::lock_guard lock(linkLock_);
            const auto link = links_.find(player);
            peer = link != links_.end() && link->second.accepted ? link->second.peer : nullptr;
        }
        bool sent = false;
        if (peer != nullptr) {
            SendReliable(peer, bytes, sent);
            if (!sent) {
                // The stream must have no holes: when a message cannot be sent the player is
                // dropped, after the earlier messages have gone out.
                Refuse(peer, SendFailure(bytes), Leaving::AfterSent);
            }
        }
        // A good result means ENet took the message, not that the other end has it.
        Deliver({.id = DPN_MSGID_SEND_COMPLETE, .result = sent ? DPN_OK : DPNERR_NOCONNECTION, .context = context});
    });
    return E_PENDING;
}

Result Peer::DestroyClient(PlayerId player) {
    {
        const std::lock_guard lock(linkLock_);
        // The host's own player has no link, so asking for it to be removed is an invalid call.
        if (host_ == nullptr || !server_ || links_.find(player) == links_.end()) {
            return kInvalidCall;
        }
    }
    Post([this, player] {
        ENetPeer* peer = nullptr;
        {
            const std::lock_guard lock(linkLock_);
            const auto link = links_.find(player);
            peer = link != links_.end() ? link->second.peer : nullptr;
        }
        if (peer != nullptr) {
            Refuse(peer, kRefused, Leaving::AfterSent);
        }
    });
    return DPN_OK;
}

std::string Peer::ClientName(PlayerId player) const {
    const std::lock_guard lock(linkLock_);
    const auto link = links_.find(player);
    return link != links_.end() ? link->second.name : std::string();
}

std::string Peer::ClientAddress(PlayerId player) const {
    const std::lock_guard lock(linkLock_);
    const auto link = links_.find(player);
    // The address is noted when the link connects, the name when it is accepted, so a joining
    // client can have the first without the second.
    return link != links_.end() ? link->second.address : std::string();
}

Result Peer::EnumHosts(const std::string& host, std::uint16_t port, const Guid& application, std::int32_t timeoutMs,
                       bool endless) {
    ENetAddress target{};
    if (!Resolve(host, port, target) || !Start(0, false)) {
        return kInvalidCall;
    }
    // Without a positive timeout the search lasts 3 * 500 = 1500 ms. The first query goes out at
    // once and Run tests the end before the next query, so about three are sent.
    const std::uint32_t span = static_cast<std::uint32_t>(timeoutMs > 0 ? timeoutMs : 3 * kEnumRetryMs);
    Post([this, target, application, span, endless] {
        enumTarget_ = target.host;
        enumPort_ = target.port;
        enumApplication_ = application;
        enumEndless_ = endless;
        enumerating_ = true;
        nextQuery_ = enet_time_get();
        enumEnd_ = nextQuery_ + span;
    });
    if (endless) {
        return DPNSUCCESS_PENDING;
    }
    // A limited search blocks the caller for its whole length, while the answers reach the handler
    // on the transport thread. An endless one returns at once and goes on until it is cancelled.
    std::this_thread::sleep_for(std::chrono::milliseconds(span));
    Post([this] { enumerating_ = false; });
    return DPN_OK;
}

Result Peer::Connect(const std::string& host, std::uint16_t port, const JoinIdentity& identity, bool synchronous) {
    ENetAddress target{};
    if (joined_ || connectPending_ || !Resolve(host, port, target) || !Start(0, false)) {
        return kInvalidCall;
    }
    {
        const std::lock_guard lock(connectLock_);
        // Reset before the command is posted, or the answer of an earlier attempt would end the
        // wait below.
        connectAnswered_ = false;
    }
    // Must be set before the command can run, since FinishConnect reports nothing without it.
    connectPending_ = true;
    Post([this, target, identity] {
        identity_ = identity;
        hostPeer_ = enet_host_connect(host_, &target, 1, 0);
        connectDeadline_ = enet_time_get() + timeoutMs_;
        connecting_ = true;
        // ENet gives null when the host has no free peer, and a client host has just one. No event
        // would follow, so the attempt is ended here.
        if (hostPeer_ == nullptr) {
            FinishConnect(DPNERR_NOCONNECTION);
        }
    });
    if (!synchronous) {
        return E_PENDING;
    }
    std::unique_lock lock(connectLock_);
    // The condition also covers an answer that came before the wait began. The transport thread
    // gives that answer, so a synchronous Connect made from that thread would wait for itself.
    connectDone_.wait(lock, [this] { return connectAnswered_; });
    return connectResult_;
}

Result Peer::Send(std::span<const std::uint8_t> data, std::uint64_t context) {
    if (host_ == nullptr || server_ || !joined_) {
        return DPNERR_NOCONNECTION;
    }
    Post([this, bytes = wire::EncodeData(data), context] {
        bool sent = false;
        // Tested again because the host may have gone since the call; the completion is then still
        // delivered, with DPNERR_NOCONNECTION.
        if (joined_ && hostPeer_ != nullptr) {
            SendReliable(hostPeer_, bytes, sent);
            if (!sent) {
                LeaveHost(SendFailure(bytes), Leaving::AfterSent);
            }
        }
        Deliver({.id = DPN_MSGID_SEND_COMPLETE, .result = sent ? DPN_OK : DPNERR_NOCONNECTION, .context = context});
    });
    return E_PENDING;
}

Result Peer::CancelEnumeration() {
    if (host_ == nullptr) {
        return kInvalidCall;
    }
    Post([this] {
        // DPN_OK is returned even when no search is running; in that case no completion message
        // follows.
        if (enumerating_) {
            enumerating_ = false;
            Deliver({.id = DPN_MSGID_ASYNC_OP_COMPLETE, .result = kCancelled});
        }
    });
    return DPN_OK;
}

Result Peer::CancelConnect() {
    if (host_ == nullptr || !connectPending_) {
        return kInvalidCall;
    }
    Post([this] {
        if (hostPeer_ != nullptr) {
            enet_peer_disconnect_now(hostPeer_, static_cast<enet_uint32>(kCancelled));
            hostPeer_ = nullptr;
        }
        FinishConnect(kCancelled);
    });
    return DPN_OK;
}

void Peer::CloseLinks() {
    // What was sent before the close still goes: a machine's last message (its last frame, a goodbye) must not die
    // in its own queue. An open link closes once the other end has acknowledged all of it; one that does not answer
    // in time is cut off.
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        ENetPeer& peer = host_->peers[i];
        // A connected peer may have packets waiting, so it closes after they are acknowledged.
        // Peers already closing are left to finish, and a half-made connection has nothing worth
        // waiting for.
        if (peer.state == ENET_PEER_STATE_CONNECTED) {
            enet_peer_disconnect_later(&peer, 0);
        } else if (peer.state != ENET_PEER_STATE_DISCONNECT_LATER && peer.state != ENET_PEER_STATE_DISCONNECTING &&
                   peer.state != ENET_PEER_STATE_DISCONNECTED) {
            enet_peer_disconnect_now(&peer, 0);
        }
    }
    const auto anyOpen = [this] {
        for (std::size_t i = 0; i < host_->peerCount; ++i) {
            if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) {
                return true;
            }
        }
        return false;
    };
    // Whatever arrives meanwhile is dropped: nobody reads this object's messages any more.
    const std::uint32_t end = enet_time_get() + kCloseWaitMs;
    ENetEvent event;
    while (anyOpen() && static_cast<std::int32_t>(enet_time_get() - end) < 0) {
        // Servicing is what sends the queued packets and takes in the acknowledgements. Only a
        // receive event carries something to free, and players' ends are not reported during a
        // close.
        if (enet_host_service(host_, &event, kServiceWaitMs) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            enet_packet_destroy(event.packet);
        }
    }
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
        if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) {
            enet_peer_disconnect_now(&host_->peers[i], 0);
        }
    }
}

// Must not be called from the transport thread, which would then join itself. Afterwards the
// object is back in its unstarted state and can host or connect again.
void Peer::Close() {
    if (host_ == nullptr) {
        return;
    }
    Post([this] {
        CloseLinks();
        // Releases a thread still waiting in a synchronous Connect, which would get no answer once
        // the loop has ended.
        FinishConnect(kCancelled);
        running_ = false;
    });
    thread_.join();
    // The host may be destroyed only after the join, as Run uses it until its last pass. From here
    // no transport thread is left, so the fields are reset without locks.
    enet_host_destroy(host_);
    host_ = nullptr;
    port_ = 0;
    // Commands that came too late for the last pass are dropped, so sends among them get no
    // SEND_COMPLETE.
    commands_.clear();
    links_.clear();
    nextPlayer_ = kHostPlayer + 1;
    hostPeer_ = nullptr;
    joined_ = false;
    connectPending_ = false;
    connecting_ = false;
    enumerating_ = false;
}

} // namespace dplay
