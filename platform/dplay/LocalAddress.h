#pragma once

#include <string>

namespace dplay {

// This machine's IPv4 address as others on the network would reach it, from its host name; "127.0.0.1" when the
// name resolves to none.
std::string LocalAddressText();

} // namespace dplay
