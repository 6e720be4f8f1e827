#pragma once

#include "net/FileXfer.h"
#include "util/String.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace QN_Net {

// The transport's event codes, as the session callbacks receive them.
enum DpEvent : std::int32_t {
    DP_EVENT_PLAYER_JOINED = 0,
    DP_EVENT_SERVER_PLAYER_JOINED = 1,
    DP_EVENT_PLAYER_LEFT = 2,
    DP_EVENT_CONNECTION_LOST = 3,
    DP_EVENT_SEND_COMPLETE = 4,
};

// One entry of the transport's player table.
struct dp_player {
    QN_Util::String name;
    std::int32_t id = 0;
    // A client's IPv4 address as text, when the provider is TCP/IP.
    QN_Util::String address;
};

// The connection settings the manager keeps for the transport.
struct dp_settings {
    std::int32_t provider = 2;
    std::int32_t adapter = 1;
    QN_Util::String hostAddress;
    std::int32_t port = 1944;
    QN_Util::String phoneNumber;
    QN_Util::String modemName;
    QN_Util::String comportName;
    std::int32_t baudRate = 0;
    std::int32_t stopBits = 0;
    std::int32_t parity = 0;
    std::int32_t flowControl = 0;
};

using dp_callback = std::function<void(std::int32_t code, const dp_player* entry)>;

// The two-machine transport as the lock-step manager uses it: one object per machine, so that tests can join
// two managers in one process. This base is the machine that is offline and stays so (nothing hosts or
// connects); the real transport over the network (DirectPlayTransport) derives from it, and tests use doubles.
class Transport {
public:
    static constexpr std::int32_t kMaxPlayers = 2;
    // The largest message a machine sends or takes: a frame carrying the largest file a transfer admits, with room
    // for the frame's envelope and the small events that travel beside it.
    static constexpr std::size_t kMaxMessageBytes = static_cast<std::size_t>(FileXfer::kMaxSize) + (64u << 10);

    virtual ~Transport() = default;
    // Delivers the session events that arrived since the last pump, through the installed callback.
    virtual void dp_pump() {}
    // Lists the providers; a machine hosts or joins only after it. The flag byte is cleared on success.
    virtual bool dp_startup(std::uint8_t* /*flag*/) { return false; }
    virtual bool dp_is_started() const { return false; }
    virtual bool dp_is_connected() const { return false; }
    virtual bool dp_is_server_started() const { return false; }
    virtual bool dp_host(const QN_Util::String& /*playerName*/, const dp_settings& /*settings*/,
                         std::int32_t /*maxPlayers*/, const dp_callback& /*callback*/) {
        return false;
    }
    virtual bool dp_connect(const QN_Util::String& /*hostAddress*/, std::int32_t /*port*/,
                            const QN_Util::String& /*playerName*/, const dp_callback& /*callback*/) {
        return false;
    }
    virtual void dp_shutdown() {}
    // Guaranteed and in order: host to its client, client to its host.
    virtual bool dp_send(std::span<const std::uint8_t> /*message*/) { return false; }
    // The next received message; false when none is waiting.
    virtual bool dp_receive(std::vector<std::uint8_t>& /*message*/) { return false; }
    // The error code of the last failed host or join.
    virtual std::int32_t dp_last_error() const { return 0; }
};

} // namespace QN_Net
