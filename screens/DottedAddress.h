#pragma once

#include <string_view>

namespace screens {

// Four decimal numbers of 0-255 joined by '.', without leading zeros: the host address form the transport reads.
bool IsDottedAddress(std::string_view text);

} // namespace screens
