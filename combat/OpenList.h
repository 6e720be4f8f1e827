#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace combat {

struct PathNode;

// The search's open nodes in their order: a node goes in before the first node whose f is at least its own, and
// the front is taken first. A node's f may be lowered where it stands, so the order is not always sorted by f:
// runs of nodes carry an upper bound of their f values, which lets an insertion skip the runs it cannot stop in and
// still stop exactly where a walk from the front would.
class OpenList {
public:
    void Clear();
    bool Empty() const { return order_.empty(); }
    // kNone when empty.
    std::int32_t PopFront();
    void Insert(std::int32_t node, const std::vector<PathNode>& nodes);

private:
    static constexpr std::int32_t kRunCapacity = 32;
    // A listed node beside its f when listed: an upper bound of its f, exact unless lowered since, so that only a
    // node whose copy stops the walk is read.
    struct Entry {
        std::int32_t f;
        std::int32_t node;
    };
    // The listed entries are [begin, end): taking the front only moves `begin`.
    struct Run {
        std::int32_t begin = 0;
        std::int32_t end = 0;
        std::array<Entry, kRunCapacity> entries;
    };
    // A run in the list's order, with an upper bound of its copies.
    struct Slot {
        std::int32_t maxF;
        std::int32_t run;
    };
    Run& RunAt(std::int32_t run) { return runs_[static_cast<std::size_t>(run)]; }
    std::int32_t NewRun();
    // Puts the entry before the one at `place` of the slot's run (at its end when `place` is the end); a full run
    // moves its entries to the front or gives half of them to a new run after it.
    void InsertAt(std::size_t slot, std::int32_t place, Entry entry);
    static std::int32_t MaxF(const Run& run);

    std::vector<Run> runs_;
    std::vector<std::int32_t> spare_;
    std::vector<Slot> order_;
};

} // namespace combat
