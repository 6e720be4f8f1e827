#pragma once

#include "platform/dplay/DirectPlay8.h"
#include "platform/dplay/WakeSignal.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace dplay {

// One DirectPlay-8-like object over ENet: a server (hosts one session, numbers its players, answers
// enumerations on its own socket) or a client (enumerates, joins one host). A transport thread owns the ENet
// host; the calls below hand it commands and wait where the call is synchronous. The handler runs on that thread
// and must only file what it gets: it must not call back into the object.
class Peer {
public:
    using Handler = std::function<Result(const Message&)>;

    // `maxMessageBytes` is the largest message Send and SendTo carry, and the largest either end takes in. A send
    // that cannot go, a larger one included, cuts its link: the message stream is ordered, so no later message may
    // pass the gap, and both ends learn it as a lost link.
    Peer(Handler handler, std::size_t maxMessageBytes);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // The time after which a silent link counts as lost.
    void SetTimeout(std::uint32_t milliseconds) { timeoutMs_ = milliseconds; }

    // Server: listens on `port` (0 picks a free one) and reports its own player first.
    Result Host(std::uint16_t port, const SessionInfo& session, const JoinIdentity& expected,
                const std::string& hostName);
    std::uint16_t Port() const { return port_; }
    void SetSessionName(const std::string& name);
    Result SendTo(PlayerId player, std::span<const std::uint8_t> data, std::uint64_t context);
    Result DestroyClient(PlayerId player);
    // A joined client's name and its IPv4 address as text; empty when unknown.
    std::string ClientName(PlayerId player) const;
    std::string ClientAddress(PlayerId player) const;
    static constexpr PlayerId kHostPlayer = 1;

    // Client: queries the host; the answers reach the handler. Synchronous: returns after `timeoutMs`. Endless:
    // repeats every retry interval until cancelled.
    Result EnumHosts(const std::string& host, std::uint16_t port, const Guid& application, std::int32_t timeoutMs,
                     bool endless);
    // Joins the session `instance` at the host; synchronous calls wait for the host's answer, asynchronous ones
    // answer E_PENDING and report through DPN_MSGID_CONNECT_COMPLETE.
    Result Connect(const std::string& host, std::uint16_t port, const JoinIdentity& identity, bool synchronous);
    Result Send(std::span<const std::uint8_t> data, std::uint64_t context);
    // Ends browsing (DPN_MSGID_ASYNC_OP_COMPLETE follows) or a pending connect (its completion says cancelled).
    Result CancelEnumeration();
    Result CancelConnect();
    // Every operation ends and every link is closed, once the other end has what was sent on it (a quarter of a
    // second at most), and the other ends learn it; the object can start over.
    void Close();

private:
    struct Link {
        _ENetPeer* peer = nullptr;
        bool accepted = false;
        std::string name;
        std::string address;
    };

    bool Start(std::uint16_t port, bool server);
    void Post(std::function<void()> command);
    void Run();
    // Until a datagram reaches the socket, a command is posted or the wait's time is up.
    void WaitForTraffic();
    void Handle(const _ENetEvent& event);
    void HandleServerPacket(_ENetPeer* peer, std::span<const std::uint8_t> bytes);
    void HandleClientPacket(std::span<const std::uint8_t> bytes);
    // A peer breaking the rules or not admitted loses what was still to be sent to it; a player sent away, or one a
    // message could not reach, gets it first.
    enum class Leaving { Now, AfterSent };
    void Refuse(_ENetPeer* peer, Result code, Leaving leaving = Leaving::Now);
    static void Disconnect(_ENetPeer* peer, Result code, Leaving leaving);
    // The client's side of a cut: the host's link ends and the session with it.
    void LeaveHost(Result code, Leaving leaving);
    // Why a message could not go on a link.
    Result SendFailure(const std::vector<std::uint8_t>& bytes) const;
    // The transport thread's part of a close: every link ends, after what was sent on it where the other end answers.
    void CloseLinks();
    void Deliver(Message message) { handler_(message); }
    void FinishConnect(Result result);
    void SendQuery();
    static int Intercept(_ENetHost* host, _ENetEvent* event);
    void InterceptDatagram(std::span<const std::uint8_t> bytes, std::uint32_t address, std::uint16_t port);

    Handler handler_;
    std::size_t maxMessageBytes_;
    std::uint32_t timeoutMs_ = 10000;
    std::uint16_t port_ = 0;
    _ENetHost* host_ = nullptr;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::mutex commandLock_;
    std::deque<std::function<void()>> commands_;
    WakeSignal wake_;

    // Server state: the transport thread's alone, but names and addresses are read by the caller.
    bool server_ = false;
    SessionInfo session_;
    JoinIdentity expected_;
    std::string hostName_;
    PlayerId nextPlayer_ = kHostPlayer + 1;
    mutable std::mutex linkLock_;
    std::map<PlayerId, Link> links_;

    // Client state.
    _ENetPeer* hostPeer_ = nullptr;
    std::atomic<bool> joined_{false};
    JoinIdentity identity_;
    std::atomic<bool> connectPending_{false};
    std::mutex connectLock_;
    std::condition_variable connectDone_;
    bool connectAnswered_ = false;
    Result connectResult_ = DPN_OK;
    // The transport thread's own view of a connect in flight, set once it has started the connect: the caller's
    // pending flag goes up first, before the deadline exists.
    bool connecting_ = false;
    std::uint32_t connectDeadline_ = 0;
    // Browsing and synchronous enumeration.
    bool enumerating_ = false;
    bool enumEndless_ = false;
    std::uint32_t enumTarget_ = 0;
    std::uint16_t enumPort_ = 0;
    Guid enumApplication_{};
    std::uint32_t nextQuery_ = 0;
    std::uint32_t enumEnd_ = 0;
};

} // namespace dplay
