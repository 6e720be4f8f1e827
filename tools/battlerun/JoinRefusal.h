#pragma once

#include <cstdint>
#include <string>

namespace battlerun {

// Why a join failed, in words, from the error the transport kept of it: the host's refusal as full or as another
// program or data, or no answer at all (0); any other error by its code.
std::string JoinRefusal(std::int32_t transportError);

} // namespace battlerun
