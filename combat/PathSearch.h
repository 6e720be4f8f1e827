#pragma once

#include "combat/OpenList.h"

#include <array>
#include <cstdint>
#include <vector>

namespace combat {

class OccupancyGrid;

// A node of the search, linked by indices into the search's node list; a cache line each, since the search reads
// them all over the list.
struct alignas(64) PathNode {
    static constexpr std::int32_t kNone = -1;
    static constexpr std::size_t kChildSlots = 8;
    std::int32_t f = 0; // priority
    std::int32_t g = 0; // steps from the start
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::int32_t key = 0; // x + z * cols
    std::int32_t parent = kNone;
    // The neighbours found from this node, in the order found: the first `childCount`.
    std::array<std::int32_t, kChildSlots> children{kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    std::uint8_t childCount = 0;
    bool closed = false;
};

struct PathPoint {
    std::int32_t x = 0;
    std::int32_t z = 0;
    bool operator==(const PathPoint&) const = default;
};

// One caller's search and its result; a new request is all zero.
struct PathRequest {
    std::int32_t totalExpansions = 0;
    // Points minus one.
    std::int16_t pathLength = 0;
    // From the target end back to the start.
    std::vector<PathPoint> path;
    // A search that will go on in a later call; its lists wait in the search.
    bool searching = false;
};

// Whether a search may stop without an answer when its budget runs out.
enum class SearchCalls {
    // Out of budget: answer false and go on in a later call.
    Resumable,
    // Out of budget: the path to the explored cell nearest the goal, as when no cell is left to explore.
    Single,
};

// Where the path display draws (the developer's "dsp" view); the battle view installs the drawing.
class PathLines {
public:
    virtual ~PathLines() = default;
    virtual void RemoveAll() = 0;
    // From cell to cell, on the ground.
    virtual void AddLine(std::int32_t fromX, std::int32_t fromZ, std::int32_t toX, std::int32_t toZ) = 0;
};

// The best-first search over the occupancy grid's step costs. Among open nodes of equal priority the newest is
// taken first; improvements to closed nodes are passed on to their children. Only one unfinished search exists at
// a time: its lists live here between calls.
class PathSearch {
public:
    static constexpr std::int32_t kMaxTotalExpansions = 5000;
    static constexpr std::int32_t kMovementBudget = 7500;

    // True when finished (a path in the request, or none), false when the budget ran out and `calls` allows going
    // on. The grid's routed unit is the unit searched for.
    bool Search(PathRequest& request, const OccupancyGrid& grid, PathPoint start, PathPoint goal, std::int32_t budget,
                SearchCalls calls = SearchCalls::Resumable);
    // Frees the path and the nodes; the request is new again.
    void Release(PathRequest& request);

    float estimateFactor = 1.0f;
    // The path display: on while set, for the searches `drawThis` marks.
    PathLines* display = nullptr;
    bool drawThis = false;
    std::int32_t debugLineCount = 0;

private:
    // Each cell's node and step cost, one record to a cell so that a neighbour costs one read: the node (with a
    // copy of its g) is valid where `nodeStamp` is this search's, the cost where `costStamp` is this call's (the
    // grid does not change within a call, but may between the calls of a resumable search).
    struct Cell {
        std::uint32_t nodeStamp = 0;
        std::int32_t node = PathNode::kNone;
        std::int32_t g = 0;
        std::uint32_t costStamp = 0;
        std::int32_t cost = 0;
    };

    PathNode& Node(std::int32_t index) { return nodes_[static_cast<std::size_t>(index)]; }
    Cell& CellOf(std::int32_t key) { return cells_[static_cast<std::size_t>(key)]; }
    void InsertOpen(std::int32_t node);
    void SetG(PathNode& node, std::int32_t g);
    void Expand(std::int32_t node, const OccupancyGrid& grid);
    void AddNode(std::int32_t parent, std::int32_t x, std::int32_t z, std::int32_t g, std::int32_t cost,
                 const OccupancyGrid& grid);
    // A shorter way to a known node: its g and f fall by the gain.
    void Improve(std::int32_t known, std::int32_t parent, std::int32_t g);
    void AdoptChild(std::int32_t parent, std::int32_t child);
    void Propagate(std::int32_t improved);
    std::int32_t Estimate(std::int32_t x, std::int32_t z, const OccupancyGrid& grid) const;
    std::int32_t NearestClosed() const;
    void BuildPath(PathRequest& request, std::int32_t from);
    void FreeNodes();
    // After the search stamp wraps: no cell holds a node.
    void ClearNodeStamps();

    std::vector<PathNode> nodes_;
    // By key; open and closed membership in one lookup, for any size of map.
    std::vector<Cell> cells_;
    std::uint32_t stamp_ = 0;
    std::uint32_t costStamp_ = 0;
    OpenList open_;
    // In the order closed.
    std::vector<std::int32_t> closed_;
    std::int32_t expansions_ = 0;
    std::int32_t cols_ = 0;
    PathPoint goal_{};
    // The request whose unfinished search the lists hold.
    const PathRequest* owner_ = nullptr;
    std::vector<std::int32_t> stack_;
};

} // namespace combat
