#pragma once

#include "platform/dplay/Peer.h"
#include "util/String.h"

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace QN_Net {

class Packet;

// A second transport with the services of the first (open a connection, list the game's sessions, create or join
// one, send and receive one packet), over the same ENet objects. Nothing in the game uses it. It polls: what
// arrives waits in a locked queue until Receive.
class DirectPlay4Session {
public:
    static constexpr dplay::Guid kProviderTcpIp = {0x36, 0xE9, 0x5E, 0xE0, 0x77, 0x77, 0x11, 0xCF,
                                                   0xA5, 0x3B, 0x00, 0x20, 0xAF, 0x0B, 0xE1, 0xF7};
    static constexpr dplay::Guid kProviderIpx = {0x68, 0x5B, 0xC4, 0x00, 0x9D, 0x2C, 0x11, 0xCF,
                                                 0xA9, 0xCD, 0x00, 0xAA, 0x00, 0x68, 0x86, 0xE3};
    static constexpr std::int32_t kMaxPlayers = 8;

    DirectPlay4Session();
    ~DirectPlay4Session();
    DirectPlay4Session(const DirectPlay4Session&) = delete;
    DirectPlay4Session& operator=(const DirectPlay4Session&) = delete;

    bool OpenTcpIp() { return OpenConnection(kProviderTcpIp); }
    bool OpenIpx() { return OpenConnection(kProviderIpx); }
    bool OpenConnection(const dplay::Guid& provider);
    void Close();
    bool EnumerateSessions();
    std::int32_t GetSessionCount();
    bool CreateSession();
    bool JoinSession(std::int32_t n);
    // Mode 0 to the server player, mode 1 to all players. Sends are guaranteed and in order: the game's packets
    // assume it, where the old transport sent without a guarantee.
    bool Send(Packet& packet, std::int32_t mode);
    std::unique_ptr<Packet> Receive();

    bool GetIsHost() const { return isHost; }
    void SetIsHost(bool host) { isHost = host; }
    bool IsOpen() const { return isOpen; }
    const QN_Util::String& GetHostAddress() const { return hostAddress; }
    // Where sessions are looked for and where a created one listens; LAN broadcast needs a network, tests use
    // loopback.
    void SetSessionPlace(const std::string& host, std::uint16_t port) {
        placeHost = host;
        placePort = port;
    }
    std::uint16_t ListeningPort() const { return directPlay ? directPlay->Port() : 0; }

    dplay::Guid applicationGuid{};

private:
    struct FoundSession {
        dplay::Guid instance{};
        std::string host;
        std::uint16_t port = 0;
    };
    struct Arrival {
        dplay::PlayerId sender = 0;
        std::vector<std::uint8_t> bytes;
    };
    dplay::Result Handle(const dplay::Message& message);
    bool MakeObject();

    bool isHost = true;
    bool isOpen = false;
    std::unique_ptr<dplay::Peer> directPlay;
    dplay::PlayerId localPlayer = 0;
    std::vector<std::uint8_t> receiveBuffer;
    std::int32_t receiveBufferSize = 0;
    std::list<dplay::Guid> connections;
    std::list<FoundSession> sessions;
    QN_Util::String hostAddress;
    std::string placeHost = "255.255.255.255";
    std::uint16_t placePort = dplay::kDefaultPort;

    std::mutex arrivalLock;
    std::deque<Arrival> arrivals;
    std::deque<FoundSession> answers;
    std::vector<dplay::PlayerId> clients;
};

} // namespace QN_Net
