#pragma once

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
    void Clear() { runs_.clear(); }
    bool Empty() const { return runs_.empty(); }
    // kNone when empty.
    std::int32_t PopFront();
    void Insert(std::int32_t node, const std::vector<PathNode>& nodes);

private:
    static constexpr std::size_t kSplitSize = 64;
    struct Run {
        std::vector<std::int32_t> nodes;
        std::int32_t maxF;
    };
    static std::int32_t MaxF(const std::vector<std::int32_t>& run, const std::vector<PathNode>& nodes);
    void Split(std::size_t run, const std::vector<PathNode>& nodes);

    std::vector<Run> runs_;
};

} // namespace combat
