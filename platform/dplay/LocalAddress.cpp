/*
 * Looks up this machine's own host name and gives its first IPv4 address as text, falling back to
 * the loopback address at each step that fails.
 */
#include "platform/dplay/LocalAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

namespace dplay {

std::string LocalAddressText() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return "127.0.0.1";
    }
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) {
        return "127.0.0.1";
    }
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const bool written = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    return written ? text : "127.0.0.1";
}

} // namespace dplay
