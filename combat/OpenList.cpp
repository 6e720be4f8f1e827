#include "combat/OpenList.h"

#include "combat/PathSearch.h"

#include <algorithm>
#include <limits>

namespace combat {

std::int32_t OpenList::PopFront() {
    if (runs_.empty()) {
        return PathNode::kNone;
    }
    std::vector<std::int32_t>& first = runs_.front().nodes;
    const std::int32_t node = first.front();
    first.erase(first.begin());
    if (first.empty()) {
        runs_.erase(runs_.begin());
    }
    return node;
}

void OpenList::Insert(std::int32_t node, const std::vector<PathNode>& nodes) {
    const std::int32_t f = nodes[static_cast<std::size_t>(node)].f;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        Run& run = runs_[r];
        if (run.maxF < f) {
            continue;
        }
        const auto stop = std::ranges::find_if(
            run.nodes, [&](std::int32_t other) { return nodes[static_cast<std::size_t>(other)].f >= f; });
        if (stop == run.nodes.end()) {
            // Lowered nodes left the bound too high: tighten it and go on.
            run.maxF = MaxF(run.nodes, nodes);
            continue;
        }
        run.nodes.insert(stop, node);
        if (run.nodes.size() > kSplitSize) {
            Split(r, nodes);
        }
        return;
    }
    if (runs_.empty() || runs_.back().nodes.size() >= kSplitSize) {
        runs_.push_back({{}, std::numeric_limits<std::int32_t>::min()});
    }
    runs_.back().nodes.push_back(node);
    runs_.back().maxF = std::max(runs_.back().maxF, f);
}

std::int32_t OpenList::MaxF(const std::vector<std::int32_t>& run, const std::vector<PathNode>& nodes) {
    std::int32_t best = std::numeric_limits<std::int32_t>::min();
    for (const std::int32_t node : run) {
        best = std::max(best, nodes[static_cast<std::size_t>(node)].f);
    }
    return best;
}

void OpenList::Split(std::size_t run, const std::vector<PathNode>& nodes) {
    std::vector<std::int32_t>& whole = runs_[run].nodes;
    const auto half = whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2);
    Run second{std::vector<std::int32_t>(half, whole.end()), 0};
    whole.erase(half, whole.end());
    runs_[run].maxF = MaxF(whole, nodes);
    second.maxF = MaxF(second.nodes, nodes);
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1, std::move(second));
}

} // namespace combat
