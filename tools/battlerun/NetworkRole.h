#pragma once

#include "tools/battlerun/HeadlessGame.h"

#include <cstdint>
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

// Takes the role from the end of the arguments, "host[:port]" or "client -<address>[:port]", and shortens argc;
// false with a message for a role that does not read.
bool TakeNetworkRole(int& argc, char** argv, NetworkRole& role, std::string& message);

// Hosts and waits for the client, or joins the host, then steps until both are in the lobby; false with a message
// when that does not happen within a minute.
bool OpenSession(const NetworkRole& role, HeadlessGame& game, QN_Net::NetManager& manager, std::string& message);

// Steps on for a moment after this run's last step so that the other machine gets the frames it still waits for,
// then leaves the session.
void CloseSession(HeadlessGame& game, QN_Net::NetManager& manager);

} // namespace battlerun
