#pragma once

#include "util/Object.h"

#include <cstdint>

namespace battle {

// The XOR of every byte of the object's record when it is streamed alone, 0 when that fails. The peers compare
// these values, so their form stays as it is. The stream takes the object and frees it.
std::uint8_t StreamChecksumOf(QN_Util::Object* object);

} // namespace battle
