#pragma once

#include <string>

struct ifaddrs;

namespace dplay {

// The IPv4 address another machine on the network would reach this one at: the first of an interface that is up
// and not the loopback. The host name's address is no guide (it is often 127.0.1.1); empty when there is none.
std::string OutwardIPv4Address();
// The same choice over a list of interfaces as getifaddrs gives it.
std::string FirstOutwardIPv4(const ifaddrs* interfaces);

} // namespace dplay
