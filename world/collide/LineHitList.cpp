/*
 * Appends hits to a fixed array in which count_ is also the next free slot; Clear must run before
 * each new query.
 */
#include "world/collide/LineHitList.h"

#include "platform/debug/DebugOutput.h"

bool LineHitList::Add(Collideable* object, const engine::Vector3& point) {
    if (count_ >= kCapacity) {
        if (!overflowReported_) {
            platform::debug::DebugOutput("LineHitList: more than 500 hits on one line; the rest are dropped.\n");
            overflowReported_ = true;
        }
        return false;
    }
    hits_[static_cast<std::size_t>(count_++)] = {object, point};
    return true;
}
