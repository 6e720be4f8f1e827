/*
 * Turns the error left by a failed join into a phrase, with a hexadecimal fallback for codes it
 * has no words for.
 */
#include "tools/battlerun/JoinRefusal.h"

#include "platform/dplay/DirectPlay8.h"

#include <cstdio>

namespace battlerun {

std::string JoinRefusal(std::int32_t transportError) {
    switch (transportError) {
        case dplay::DPN_OK:
            return "no host answered";
        case dplay::DPNERR_SESSIONFULL:
            return "the session is full";
        case dplay::kVersionMismatch:
            return "this machine's program differs from the host's";
        case dplay::kDataMismatch:
            return "this machine's data files differ from the host's";
        default: {
            char code[32];
            // The cast makes a negative code print as eight digits, -1 as 0xFFFFFFFF; the text
            // then takes 27 of the 32 bytes.
            std::snprintf(code, sizeof code, "transport error 0x%08X", static_cast<unsigned>(transportError));
            return code;
        }
    }
}

} // namespace battlerun
