#pragma once

#include <cstdint>
#include <vector>

namespace QN_Net {

// The host frames a machine executed, in order, each as its message bytes with the turn it ran at. Run back offline
// through a fresh manager, it replays a battle step for step, seeds included: how tests check that one game's events
// always give the same state.
class FrameLog {
public:
    struct Entry {
        std::int64_t turn = 0;
        // The phase this machine had asked for: a phase change takes each machine to its own request.
        std::int32_t requestedPhase = 0;
        std::vector<std::uint8_t> frame;
    };

    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

} // namespace QN_Net
