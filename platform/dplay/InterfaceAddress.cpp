/*
 * Picks this machine's outward IPv4 address from the system's interface list, with the choice kept
 * apart from the system call so that it can run on a given list.
 */
#include "platform/dplay/InterfaceAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if.h>
#include <netinet/in.h>

namespace dplay {

std::string FirstOutwardIPv4(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // An interface may have no address at all, so the null test must come before the family is
        // read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0 ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        char text[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
            return text;
        }
    }
    return {};
}

std::string OutwardIPv4Address() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return {};
    }
    // The result is a string of its own, so the list can be freed before returning.
    std::string address = FirstOutwardIPv4(interfaces);
    freeifaddrs(interfaces);
    return address;
}

} // namespace dplay
