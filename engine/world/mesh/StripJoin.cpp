/*
 * Empties a strip list into one long strip, taking the newest strip first and then, at each step,
 * one that needs few bridging indices. The repeated indices form triangles without area, which
 * draw nothing. Strips leave the list as they are copied, so the list is used up by a successful
 * join.
 */
#include "engine/world/mesh/StripJoin.h"

namespace engine {
namespace {

std::int32_t FindStartingWith(const StripList& strips, std::uint16_t index) {
    for (std::int32_t s = strips.Head(); s >= 0; s = strips.At(s).next) {
        if (strips.At(s).count > 0 && strips.Index(s, 0) == index) {
            return s;
        }
    }
    return -1;
}

void AppendStrip(const StripList& strips, std::int32_t strip, StripIndices& out) {
    for (std::uint32_t i = 0; i < strips.At(strip).count; ++i) {
        out.Append(strips.Index(strip, i));
    }
}

} // namespace

bool StripJoin(StripList& strips, bool keepFacing, StripIndices& out) {
    out.count = 0;
    if (strips.Head() < 0) {
        return true;
    }
    const std::int32_t first = strips.Head();
    AppendStrip(strips, first, out);
    strips.Remove(first);
    while (strips.Head() >= 0 && !out.overflowed) {
        // An odd count puts the next index at an odd position, which would flip the facing of the
        // strip that follows.
        const bool odd = out.count % 2 != 0;
        const std::uint16_t last = out.FromEnd(0);
        std::int32_t next = FindStartingWith(strips, last);
        if (next >= 0) {
            if (odd && keepFacing) {
                out.Append(last);
            }
        } else if ((next = FindStartingWith(strips, out.FromEnd(1))) >= 0) {
            const std::uint16_t start = strips.Index(next, 0);
            out.Append(start);
            if (!odd && keepFacing) {
                out.Append(start);
            }
        } else {
            // Output 0 1 2 and strip 5 6 7 give 0 1 2 2 5 5 5 6 7: the third bridging index moves
            // the strip's start to position 6.
            next = strips.Head();
            const std::uint16_t start = strips.Index(next, 0);
            out.Append(last);
            out.Append(start);
            if (odd && keepFacing) {
                out.Append(start);
            }
        }
        AppendStrip(strips, next, out);
        strips.Remove(next);
    }
    return !out.overflowed;
}

} // namespace engine
