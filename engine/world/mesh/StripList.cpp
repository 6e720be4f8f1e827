/*
 * Keeps strips as ranges of one index pool, linked from newest to oldest by their numbers. Reserve
 * comes first; each strip is then written by Begin, appends and End.
 */
#include "engine/world/mesh/StripList.h"

namespace engine {

bool StripList::Reserve(std::uint32_t strips, std::uint32_t indices) {
    if (!strips_.Allocate(strips) || !storage_.Allocate(indices)) {
        return false;
    }
    pool_ = {storage_.data(), 0, indices, false};
    made_ = 0;
    head_ = -1;
    return true;
}

void StripList::Begin() {
    // Counting past the room without storing makes Overflowed true and keeps End from touching an
    // earlier strip.
    if (made_ >= strips_.size()) {
        ++made_;
        return;
    }
    strips_[made_] = {pool_.count, 0, head_};
    head_ = static_cast<std::int32_t>(made_++);
}

void StripList::End() {
    if (head_ >= 0 && made_ <= strips_.size()) {
        strips_[static_cast<std::uint32_t>(head_)].count = pool_.count - At(head_).first;
    }
}

// The strip has to be listed, since the walk stops only on finding it.
void StripList::Remove(std::int32_t strip) {
    std::int32_t* link = &head_;
    while (*link != strip) {
        link = &strips_[static_cast<std::uint32_t>(*link)].next;
    }
    *link = At(strip).next;
}

std::uint32_t StripList::TotalIndices() const {
    std::uint32_t total = 0;
    for (std::int32_t s = head_; s >= 0; s = At(s).next) {
        total += At(s).count;
    }
    return total;
}

} // namespace engine
