/*
 * Holds a path search's open nodes by rising f in short runs, so an insertion shifts entries
 * within one run instead of the whole list. order_ gives the runs from front to back, each with an
 * upper bound on its stored f values, and spare_ keeps emptied runs for reuse. An entry's f is a
 * copy that goes stale when the node's own f is lowered; Insert refreshes the stale copies it
 * meets.
 */
#include "combat/OpenList.h"

#include "combat/PathSearch.h"

#include <algorithm>
#include <limits>

namespace combat {

// The three go together, since order_ and spare_ hold indices into runs_.
void OpenList::Clear() {
    runs_.clear();
    spare_.clear();
    order_.clear();
}

std::int32_t OpenList::PopFront() {
    if (order_.empty()) {
        return PathNode::kNone;
    }
    const std::int32_t first = order_.front().run;
    Run& run = RunAt(first);
    const std::int32_t node = run.entries[static_cast<std::size_t>(run.begin++)].node;
    // An emptied run leaves order_ at once, so the front run always has an entry to pop.
    if (run.begin == run.end) {
        spare_.push_back(first);
        order_.erase(order_.begin());
    }
    return node;
}

void OpenList::Insert(std::int32_t node, const std::vector<PathNode>& nodes) {
    const std::int32_t f = nodes[static_cast<std::size_t>(node)].f;
    for (std::size_t slot = 0; slot < order_.size(); ++slot) {
        // A bound below f proves every stored entry is lower too, so the run is skipped unread.
        if (order_[slot].maxF < f) {
            continue;
        }
        Run& run = RunAt(order_[slot].run);
        for (std::int32_t place = run.begin; place < run.end; ++place) {
            Entry& entry = run.entries[static_cast<std::size_t>(place)];
            if (entry.f < f) {
                continue;
            }
            const std::int32_t now = nodes[static_cast<std::size_t>(entry.node)].f;
            // Compares the node's present f, not the copy. Inserting 40 at an entry stored as 50
            // but since lowered to 30 corrects the copy and goes on. Among equals the new node
            // goes in front and is popped sooner.
            if (now >= f) {
                InsertAt(slot, place, {f, node});
                return;
            }
            entry.f = now;
        }
        // Lowered nodes left the bound too high: tighten it and go on.
        order_[slot].maxF = MaxF(run);
    }
    // Reached when no run offered a place, so the node belongs at the very end. A new run starts
    // with the lowest bound, which InsertAt then raises to the node's f.
    if (order_.empty() || RunAt(order_.back().run).end - RunAt(order_.back().run).begin == kRunCapacity) {
        const std::int32_t added = NewRun();
        order_.push_back({std::numeric_limits<std::int32_t>::min(), added});
    }
    InsertAt(order_.size() - 1, RunAt(order_.back().run).end, {f, node});
}

std::int32_t OpenList::NewRun() {
    std::int32_t run = 0;
    if (spare_.empty()) {
        run = static_cast<std::int32_t>(runs_.size());
        runs_.emplace_back();
    } else {
        run = spare_.back();
        spare_.pop_back();
    }
    RunAt(run).begin = RunAt(run).end = 0;
    return run;
}

void OpenList::InsertAt(std::size_t slot, std::int32_t place, Entry entry) {
    if (RunAt(order_[slot].run).end == kRunCapacity) {
        Run& full = RunAt(order_[slot].run);
        // Popped entries left room at the front, so sliding the rest down avoids a split; with
        // begin at 3, place 10 becomes 7.
        if (full.begin > 0) {
            std::copy(full.entries.begin() + full.begin, full.entries.end(), full.entries.begin());
            place -= full.begin;
            full.end -= full.begin;
            full.begin = 0;
        } else {
            const std::int32_t added = NewRun();
            // Fetched after NewRun, because growing runs_ can invalidate earlier references.
            Run& first = RunAt(order_[slot].run);
            Run& second = RunAt(added);
            constexpr std::int32_t kHalf = kRunCapacity / 2;
            std::copy(first.entries.begin() + kHalf, first.entries.end(), second.entries.begin());
            second.end = kRunCapacity - kHalf;
            first.end = kHalf;
            order_[slot].maxF = MaxF(first);
            order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(slot) + 1, {MaxF(second), added});
            // With a capacity of 8, place 6 becomes place 2 of the second run, while place 4 stays
            // as the end of the first.
            if (place > kHalf) {
                ++slot;
                place -= kHalf;
            }
        }
    }
    Run& run = RunAt(order_[slot].run);
    const auto at = run.entries.begin() + place;
    // Room for one more entry is certain here, as a full run was slid down or split above.
    std::copy_backward(at, run.entries.begin() + run.end, run.entries.begin() + run.end + 1);
    *at = entry;
    ++run.end;
    order_[slot].maxF = std::max(order_[slot].maxF, entry.f);
}

// Uses the stored copies of the entries not yet popped; an empty run gives the lowest integer.
std::int32_t OpenList::MaxF(const Run& run) {
    std::int32_t best = std::numeric_limits<std::int32_t>::min();
    for (std::int32_t place = run.begin; place < run.end; ++place) {
        best = std::max(best, run.entries[static_cast<std::size_t>(place)].f);
    }
    return best;
}

} // namespace combat
