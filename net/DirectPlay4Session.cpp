/*
 * Runs a polled game session over one dplay::Peer. The peer calls Handle, which sorts messages
 * into arrivals, clients and answers under arrivalLock; the public methods read those queues when
 * the caller asks. OpenConnection has to come first, as it makes the peer. After it comes either
 * CreateSession, or EnumerateSessions and then JoinSession, which picks from the list just found;
 * Send and Receive follow.
 */
#include "net/DirectPlay4Session.h"

#include "net/Packet.h"
#include "net/Transport.h"
#include "platform/dplay/LocalAddress.h"

#include <algorithm>

namespace QN_Net {
namespace {

constexpr const char* kSessionName = "Test session";
constexpr const char* kCreatorName = "Quennel Create";
constexpr const char* kJoinerName = "Quennel Join";

} // namespace

DirectPlay4Session::DirectPlay4Session() = default;

DirectPlay4Session::~DirectPlay4Session() {
    Close();
}

dplay::Result DirectPlay4Session::Handle(const dplay::Message& message) {
    const std::lock_guard lock(arrivalLock);
    switch (message.id) {
        case dplay::DPN_MSGID_RECEIVE:
            arrivals.push_back({message.player, message.data});
            break;
        case dplay::DPN_MSGID_CREATE_PLAYER:
            // Keeps the host's own player out of the list, so that a mode 1 Send goes to the
            // others only.
            if (message.player != dplay::Peer::kHostPlayer) {
                clients.push_back(message.player);
            }
            break;
        case dplay::DPN_MSGID_DESTROY_PLAYER:
            std::erase(clients, message.player);
            break;
        case dplay::DPN_MSGID_ENUM_HOSTS_RESPONSE:
            answers.push_back({message.session.instance, message.senderHost, message.senderPort});
            break;
        default:
            break;
    }
    return dplay::DPN_OK;
}

bool DirectPlay4Session::MakeObject() {
    directPlay = std::make_unique<dplay::Peer>([this](const dplay::Message& m) { return Handle(m); },
                                               Transport::kMaxMessageBytes);
    return true;
}

bool DirectPlay4Session::OpenConnection(const dplay::Guid& provider) {
    if (isOpen) {
        Close();
    }
    // ENet carries one provider: TCP/IP.
    connections.clear();
    // The wanted provider is looked up in a list that holds TCP/IP alone, so kProviderIpx is not
    // found and the connection stays closed.
    connections.push_front(kProviderTcpIp);
    if (std::find(connections.begin(), connections.end(), provider) == connections.end()) {
        connections.clear();
        return false;
    }
    connections.clear();
    isOpen = MakeObject();
    return isOpen;
}

void DirectPlay4Session::Close() {
    connections.clear();
    sessions.clear();
    // The peer goes before the queues are cleared and while arrivalLock is free, because Handle
    // takes that lock and adds to those queues.
    directPlay.reset();
    isOpen = false;
    const std::lock_guard lock(arrivalLock);
    arrivals.clear();
    answers.clear();
    clients.clear();
}

bool DirectPlay4Session::EnumerateSessions() {
    if (!directPlay) {
        return false;
    }
    sessions.clear();
    {
        const std::lock_guard lock(arrivalLock);
        answers.clear();
    }
    // The lock is not held during the search: Handle needs it to store the answers.
    if (directPlay->EnumHosts(placeHost, placePort, applicationGuid, 3 * dplay::kEnumRetryMs, false) != dplay::DPN_OK) {
        return false;
    }
    const std::lock_guard lock(arrivalLock);
    for (const FoundSession& answer : answers) {
        // One session may answer several times, so it is listed once by its instance, the latest
        // new one in front. Answers A, B, A give the list B, A.
        const bool known = std::any_of(sessions.begin(), sessions.end(),
                                       [&](const FoundSession& s) { return s.instance == answer.instance; });
        if (!known) {
            sessions.push_front(answer);
        }
    }
    answers.clear();
    return true;
}

// Each call on an open connection searches again and rebuilds the list that JoinSession counts
// through.
std::int32_t DirectPlay4Session::GetSessionCount() {
    if (!isOpen || !EnumerateSessions()) {
        return 0;
    }
    return static_cast<std::int32_t>(sessions.size());
}

bool DirectPlay4Session::CreateSession() {
    if (!directPlay) {
        return false;
    }
    dplay::SessionInfo session{applicationGuid, {}, kMaxPlayers, 0, kSessionName};
    session.instance[0] = 1;
    const dplay::JoinIdentity expected{0, 0, 0, true, {}};
    isHost = true;
    if (directPlay->Host(placePort, session, expected, kCreatorName) != dplay::DPN_OK) {
        return false;
    }
    localPlayer = dplay::Peer::kHostPlayer;
    hostAddress = dplay::LocalAddressText().c_str();
    return true;
}

bool DirectPlay4Session::JoinSession(std::int32_t n) {
    if (!directPlay || n < 0) {
        return false;
    }
    // The walk stops one short, so 0 and 1 both name the first session.
    auto session = sessions.begin();
    // With two sessions found, n = 2 takes one step to the second; n = 3 reaches the end and the
    // join fails.
    for (std::int32_t i = 1; i < n && session != sessions.end(); ++i) {
        ++session;
    }
    if (session == sessions.end()) {
        return false;
    }
    const dplay::JoinIdentity identity{0, 0, 0, true, kJoinerName};
    const bool joined = directPlay->Connect(session->host, session->port, identity, true) == dplay::DPN_OK;
    if (joined) {
        localPlayer = 0;
        isHost = false;
        // The list is used up by a successful join, so another join needs a new search.
        sessions.clear();
    }
    return joined;
}

bool DirectPlay4Session::Send(Packet& packet, std::int32_t mode) {
    if (!directPlay || (mode != 0 && mode != 1)) {
        return false;
    }
    const std::vector<std::uint8_t>& bytes = packet.Serialize();
    // A client has only the host to send to, so both modes do the same here. E_PENDING means the
    // send was queued, not that it has arrived.
    if (!isHost) {
        return directPlay->Send(bytes, 0) == dplay::E_PENDING;
    }
    if (mode == 0) {
        // The host is the server player: nobody else to send to.
        return false;
    }
    std::vector<dplay::PlayerId> targets;
    {
        const std::lock_guard lock(arrivalLock);
        // Sending works on a copy, so the lock is free for Handle meanwhile. The loop below stops
        // at the first send that is not queued, and with no clients the result is true.
        targets = clients;
    }
    return std::all_of(targets.begin(), targets.end(),
                       [&](dplay::PlayerId id) { return directPlay->SendTo(id, bytes, 0) == dplay::E_PENDING; });
}

std::unique_ptr<Packet> DirectPlay4Session::Receive() {
    if (!directPlay) {
        return nullptr;
    }
    Arrival arrival;
    {
        const std::lock_guard lock(arrivalLock);
        if (arrivals.empty()) {
            return nullptr;
        }
        arrival = std::move(arrivals.front());
        arrivals.pop_front();
    }
    // The message has already left the queue here, so a null result does not prove that the queue
    // is empty.
    if (arrival.sender == 0 || arrival.bytes.empty()) {
        return nullptr;
    }
    if (static_cast<std::int32_t>(arrival.bytes.size()) > receiveBufferSize) {
        receiveBufferSize = static_cast<std::int32_t>(arrival.bytes.size());
    }
    // Moving the bytes into a member keeps the memory given to Packet in place until a later
    // Receive replaces it.
    receiveBuffer = std::move(arrival.bytes);
    return std::make_unique<Packet>(receiveBuffer.data(), receiveBuffer.size());
}

} // namespace QN_Net
