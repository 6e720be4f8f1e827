#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <vector>

namespace testsupport {

// A peer that speaks ENet but not our protocol, driven by the test itself.
class RawEnetPeer {
public:
    explicit RawEnetPeer(std::uint16_t port) {
        enet_initialize();
        host_ = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, 1, 0);
        Wait(ENET_EVENT_TYPE_CONNECT);
    }
    ~RawEnetPeer() { enet_host_destroy(host_); }
    void Send(const std::vector<std::uint8_t>& bytes) {
        enet_peer_send(peer_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host_);
    }
    // The event's data, or -1 when none came in two seconds.
    std::int64_t Wait(ENetEventType type) {
        for (int i = 0; i < 200; ++i) {
            ENetEvent event;
            if (enet_host_service(host_, &event, 10) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    enet_packet_destroy(event.packet);
                }
                if (event.type == type) {
                    return event.data;
                }
            }
        }
        return -1;
    }

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

} // namespace testsupport
