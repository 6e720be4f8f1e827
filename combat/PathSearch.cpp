/*
 * Finds a path over the grid by taking the front open node, closing it and opening or improving
 * its neighbours, until the goal is taken, the open nodes run out or the budget is spent. Search
 * drives this; when it returns false, the nodes and lists stay in place and the next call with the
 * same request goes on from them. A cell holds a node only while its stamp is the current one, so
 * a new search need not wipe the grid. The result is read by following parents back from the last
 * node, which must happen before the nodes are freed.
 */
#include "combat/PathSearch.h"

#include "combat/OccupancyGrid.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace combat {

namespace {

constexpr std::int32_t kNone = PathNode::kNone;

// Expansion order of a node's neighbours.
constexpr std::array<PathPoint, 8> kExpansionSteps{
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

std::int32_t Manhattan(PathPoint a, std::int32_t x, std::int32_t z) {
    return std::abs(a.z - z) + std::abs(a.x - x);
}

PathPoint Clamped(PathPoint point, const OccupancyGrid& grid) {
    // The inner max keeps the upper bound from falling below 0 on an empty grid, where std::clamp
    // would be undefined.
    return {std::clamp(point.x, 0, std::max(0, grid.Cols() - 1)), std::clamp(point.z, 0, std::max(0, grid.Rows() - 1))};
}

} // namespace

bool PathSearch::Search(PathRequest& request, const OccupancyGrid& grid, PathPoint start, PathPoint goal,
                        std::int32_t budget, SearchCalls calls) {
    start = Clamped(start, grid);
    goal = Clamped(goal, grid);
    const std::int32_t goalKey = goal.x + goal.z * grid.Cols();
    // The test follows the clamping, so a goal at (-3, 4) and a start at (0, 4) count as the same
    // cell. The request is then reset, which also drops a search it had under way.
    if (start.x + start.z * grid.Cols() == goalKey || !grid.Built()) {
        Release(request);
        return true;
    }
    goal_ = goal;
    const auto cells = static_cast<std::size_t>(grid.Cols()) * static_cast<std::size_t>(grid.Rows());
    // A search goes on only over a grid of the size it began on.
    if (!request.searching || owner_ != &request || cols_ != grid.Cols() || cells_.size() != cells) {
        // This may throw away another request's unfinished nodes. That request still says it is
        // searching, but the owner check makes its next call begin again.
        FreeNodes();
        request.path.clear();
        request.pathLength = 0;
        cols_ = grid.Cols();
        if (cells_.size() != cells) {
            // Fresh cells carry stamp 0, so a current stamp of 1 matches none of them.
            cells_.assign(cells, Cell{});
            stamp_ = 1;
        } else if (++stamp_ == 0) {
            ClearNodeStamps();
        }
        if (display != nullptr && drawThis) {
            display->RemoveAll();
            debugLineCount = 0;
        }
        PathNode first;
        first.x = start.x;
        first.z = start.z;
        first.key = start.x + start.z * cols_;
        first.f = static_cast<std::int32_t>(static_cast<float>(Manhattan(goal, start.x, start.z)) * estimateFactor);
        nodes_.push_back(first);
        InsertOpen(0);
        request.searching = true;
        owner_ = &request;
    }
    // A new stamp makes the costs of earlier calls stale. Untouched cells hold 0, so after a wrap
    // the count resumes at 1; at 0 they would pass as having a known cost of 0.
    if (++costStamp_ == 0) {
        for (Cell& cell : cells_) {
            cell.costStamp = 0;
        }
        costStamp_ = 1;
    }
    expansions_ = 0;
    for (std::int32_t round = 0; round < budget; ++round) {
        const std::int32_t best = open_.PopFront();
        if (best != kNone) {
            Node(best).closed = true;
            closed_.push_back(best);
        }
        // The total holds earlier calls only, as this call's expansions are added when it ends.
        // The cap therefore stops a later call, never the one that passes it.
        if (best == kNone || request.totalExpansions > kMaxTotalExpansions) {
            BuildPath(request, NearestClosed());
            return true;
        }
        // Tested when the goal is taken, not when it is first reached, so shorter ways found in
        // between still count.
        if (Node(best).key == goalKey) {
            request.totalExpansions += expansions_;
            BuildPath(request, best);
            return true;
        }
        Expand(best, grid);
    }
    request.totalExpansions += expansions_;
    if (calls == SearchCalls::Single) {
        // If a new search has a budget of 0, nothing is closed yet and the path comes out empty.
        BuildPath(request, NearestClosed());
        return true;
    }
    return false;
}

void PathSearch::Release(PathRequest& request) {
    // Only the owner's nodes are freed, so releasing one request leaves another's unfinished
    // search alone.
    if (owner_ == &request) {
        FreeNodes();
    }
    request = PathRequest{};
}

// The node must already be in the node list with its f set, because the open list orders it by
// that value.
void PathSearch::InsertOpen(std::int32_t node) {
    open_.Insert(node, nodes_);
    Cell& cell = CellOf(Node(node).key);
    cell.nodeStamp = stamp_;
    cell.node = node;
    cell.g = Node(node).g;
}

// The node and its cell each hold g. Both must change together, since Expand compares against the
// cell's copy.
void PathSearch::SetG(PathNode& node, std::int32_t g) {
    node.g = g;
    CellOf(node.key).g = g;
}

void PathSearch::Expand(std::int32_t node, const OccupancyGrid& grid) {
    // Copied out, because AddNode may grow the node list and move the nodes, which would leave a
    // reference dangling.
    const std::int32_t x = Node(node).x;
    const std::int32_t z = Node(node).z;
    for (const PathPoint step : kExpansionSteps) {
        const std::int32_t nx = x + step.x;
        const std::int32_t nz = z + step.z;
        if (!grid.Inside(nx, nz)) {
            continue;
        }
        // A cell's step cost is worked out once a call however many neighbours reach it.
        Cell& cell = CellOf(nx + nz * cols_);
        if (cell.costStamp != costStamp_) {
            cell.costStamp = costStamp_;
            cell.cost = grid.StepCost(nx, nz);
        }
        if (cell.cost == OccupancyGrid::kBlocked) {
            continue;
        }
        ++expansions_;
        const std::int32_t g = Node(node).g + 1;
        if (cell.nodeStamp != stamp_) {
            AddNode(node, nx, nz, g, cell.cost, grid);
            continue;
        }
        // A known neighbour becomes a child even if its parent is another node, so that a later
        // gain here can reach it too.
        AdoptChild(node, cell.node);
        if (g < cell.g) {
            Improve(cell.node, node, g);
        }
    }
}

void PathSearch::Improve(std::int32_t known, std::int32_t parent, std::int32_t g) {
    PathNode& node = Node(known);
    // Lowering f by the same gain keeps the cost and estimate inside it: with f 20 and g 9, a new
    // g of 6 gives f 17, and the other 11 stay as they were.
    node.f -= node.g - g;
    SetG(node, g);
    node.parent = parent;
    // An open node keeps its place in the open list; a closed one passes the gain to its children.
    if (node.closed) {
        Propagate(known);
    }
}

void PathSearch::AddNode(std::int32_t parent, std::int32_t x, std::int32_t z, std::int32_t g, std::int32_t cost,
                         const OccupancyGrid& grid) {
    PathNode fresh;
    fresh.x = x;
    fresh.z = z;
    fresh.key = x + z * cols_;
    fresh.parent = parent;
    fresh.g = g;
    // The step cost enters f but not g, so it puts off taking this cell without making ways
    // through it any longer.
    fresh.f = g + cost + Estimate(x, z, grid);
    nodes_.push_back(fresh);
    const auto added = static_cast<std::int32_t>(nodes_.size() - 1);
    InsertOpen(added);
    AdoptChild(parent, added);
    if (display != nullptr && drawThis) {
        display->AddLine(Node(parent).x, Node(parent).z, x, z);
        ++debugLineCount;
    }
}

void PathSearch::AdoptChild(std::int32_t parent, std::int32_t child) {
    PathNode& node = Node(parent);
    // A node is expanded once and has at most eight neighbours, so the slots suffice.
    if (node.childCount < PathNode::kChildSlots) {
        node.children[node.childCount++] = child;
    }
}

void PathSearch::Propagate(std::int32_t improved) {
    // A work list instead of recursion, so a long chain needs no call depth. A child is pushed
    // only when its g really falls, which ends the loop even where two nodes are each other's
    // children.
    stack_.assign(1, improved);
    while (!stack_.empty()) {
        const std::int32_t node = stack_.back();
        stack_.pop_back();
        const PathNode& from = Node(node);
        const std::int32_t g = from.g + 1;
        for (std::size_t slot = 0; slot < from.childCount; ++slot) {
            const std::int32_t child = from.children[slot];
            PathNode& next = Node(child);
            if (g < next.g) {
                next.f -= next.g - g;
                SetG(next, g);
                next.parent = node;
                stack_.push_back(child);
            }
        }
    }
}

std::int32_t PathSearch::Estimate(std::int32_t x, std::int32_t z, const OccupancyGrid& grid) const {
    const RoutedUnit& unit = grid.routed;
    // The squared distance is used bare, without the factor or a weight.
    if (unit.squaredEstimate || unit.posture == 0) {
        return (x - goal_.x) * (x - goal_.x) + (z - goal_.z) * (z - goal_.z);
    }
    // At distance 10 and factor 1, posture 1 gives 85, posture 2 gives 25 and other nonzero
    // postures 50.
    const float weight = unit.posture == 1 ? 8.5f : unit.posture == 2 ? 2.5f : 5.0f;
    return static_cast<std::int32_t>(static_cast<float>(Manhattan(goal_, x, z)) * estimateFactor * weight);
}

std::int32_t PathSearch::NearestClosed() const {
    // Stays kNone if nothing was closed, which BuildPath turns into an empty path.
    std::int32_t best = kNone;
    std::int32_t bestDistance = 0;
    // The newest first: among equals the oldest wins.
    for (auto node = closed_.rbegin(); node != closed_.rend(); ++node) {
        const PathNode& candidate = nodes_[static_cast<std::size_t>(*node)];
        const std::int32_t distance = Manhattan(goal_, candidate.x, candidate.z);
        if (best == kNone || distance <= bestDistance) {
            best = *node;
            bestDistance = distance;
        }
    }
    return best;
}

void PathSearch::BuildPath(PathRequest& request, std::int32_t from) {
    request.path.clear();
    request.pathLength = 0;
    for (std::int32_t node = from; node != kNone; node = Node(node).parent) {
        request.path.push_back({Node(node).x, Node(node).z});
    }
    // The length is stored in 16 bits, so a path of more than 32767 steps is dropped whole, not
    // cut short.
    if (std::ssize(request.path) - 1 > std::numeric_limits<std::int16_t>::max()) {
        request.path.clear();
    }
    // An empty path would give -1 and is raised to 0; a path of just the start also has length 0
    // but holds one point.
    request.pathLength = static_cast<std::int16_t>(std::max<std::ptrdiff_t>(0, std::ssize(request.path) - 1));
    FreeNodes();
    request.searching = false;
}

void PathSearch::ClearNodeStamps() {
    for (Cell& cell : cells_) {
        cell.nodeStamp = 0;
    }
    stamp_ = 1;
}

void PathSearch::FreeNodes() {
    nodes_.clear();
    // The cells' nodes are gone with them.
    if (++stamp_ == 0) {
        ClearNodeStamps();
    }
    open_.Clear();
    closed_.clear();
    owner_ = nullptr;
}

} // namespace combat
