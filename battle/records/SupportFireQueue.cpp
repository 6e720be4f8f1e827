/*
 * Keeps pending support missions in a binary heap inside a vector, with the mission due first at
 * index 0. Adding appends a mission and sifts it up; popping moves the last one to the front and
 * sifts it down. The heap's array order depends on the history of adds and pops, so the state hash
 * runs over a copy sorted by due time and sequence instead.
 */
#include "battle/records/SupportFireQueue.h"

#include <algorithm>
#include <utility>

namespace battle {

AISupportFireC::~AISupportFireC() {
    clear();
}

void AISupportFireC::clear() {
    active = 0;
    weapon_row = shot_kind = side = sound = -1;
    target = {-1.0f, -1.0f, -1.0f};
    timer.period = 0;
    timer.Reset();
    delay = -1;
}

void AISupportFireC::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddUInt32(active);
    for (const std::int32_t value : {weapon_row, shot_kind, side, sound, delay, timer.start}) {
        hasher.AddInt32(value);
    }
    hasher.AddFloat(target.x);
    hasher.AddFloat(target.y);
    hasher.AddFloat(target.z);
    hasher.AddUInt32(timer.period);
    hasher.AddUInt32(sequence);
}

AISupportFireQueueC::~AISupportFireQueueC() {
    clear();
}

// Two missions both due at 5000 with sequences 3 and 7 leave as 3, then 7. Heap and sort share
// this test, so both give the same order.
bool AISupportFireQueueC::comes_first(const AISupportFireC& a, const AISupportFireC& b) {
    if (a.due() != b.due()) {
        return a.due() < b.due();
    }
    return a.sequence < b.sequence;
}

void AISupportFireQueueC::Add(std::int32_t weaponRow, std::int32_t shotKind, std::int32_t side, std::int32_t sound,
                              const engine::Vector3& point, std::int32_t delay) {
    AISupportFireC mission;
    mission.active = 1;
    mission.weapon_row = weaponRow;
    mission.shot_kind = shotKind;
    mission.side = side;
    mission.sound = sound;
    mission.target = point;
    mission.delay = delay;
    // The delay must not be negative: the period is unsigned, while due() adds the signed delay.
    mission.timer.period = static_cast<std::uint32_t>(delay);
    mission.timer.Reset();
    mission.sequence = next_sequence_++;
    heap_.push_back(mission);
    sift_up(heap_.size() - 1);
}

// The queue must not be empty. With a single mission, front and back are the same element and
// nothing is left to sift.
AISupportFireC AISupportFireQueueC::pop_front() {
    AISupportFireC taken = heap_.front();
    heap_.front() = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) {
        sift_down(0);
    }
    return taken;
}

void AISupportFireQueueC::clear() {
    heap_.clear();
    // Numbering can restart because no queued mission is left to tie with.
    next_sequence_ = 0;
}

void AISupportFireQueueC::sift_up(std::size_t index) {
    while (index > 0) {
        // Index 4 has parent 3 / 2 = 1, whose children are 3 and 4.
        const std::size_t parent = (index - 1) / 2;
        if (!comes_first(heap_[index], heap_[parent])) {
            return;
        }
        std::swap(heap_[index], heap_[parent]);
        index = parent;
    }
}

void AISupportFireQueueC::sift_down(std::size_t index) {
    for (;;) {
        // The earliest of the node and its children must go on top; lifting the later child would
        // place it above an earlier sibling.
        std::size_t first = index;
        for (const std::size_t child : {2 * index + 1, 2 * index + 2}) {
            if (child < heap_.size() && comes_first(heap_[child], heap_[first])) {
                first = child;
            }
        }
        if (first == index) {
            return;
        }
        std::swap(heap_[index], heap_[first]);
        index = first;
    }
}

void AISupportFireQueueC::copy_in_due_order(std::vector<AISupportFireC>& into) const {
    into.assign(heap_.begin(), heap_.end());
    std::sort(into.begin(), into.end(), comes_first);
}

std::vector<AISupportFireC> AISupportFireQueueC::in_due_order() const {
    std::vector<AISupportFireC> ordered;
    copy_in_due_order(ordered);
    return ordered;
}

void AISupportFireQueueC::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddUInt32(static_cast<std::uint32_t>(heap_.size()));
    copy_in_due_order(hash_order_);
    for (const AISupportFireC& mission : hash_order_) {
        mission.AddToStateHash(hasher);
    }
    // Hashed as well because it decides later ties.
    hasher.AddUInt32(next_sequence_);
}

} // namespace battle
