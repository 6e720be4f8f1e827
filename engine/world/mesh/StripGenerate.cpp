#include "engine/world/mesh/StripGenerate.h"

#include <limits>

namespace engine {
namespace {

constexpr std::uint32_t kCorners = 3;
constexpr std::int32_t kOpen = 2; // an edge with an unused triangle on each side

bool HasVertices(const StripEdge* edge, std::uint16_t a, std::uint16_t b) {
    return (edge->from == a && edge->to == b) || (edge->from == b && edge->to == a);
}

std::int32_t UnusedSides(const StripEdge* edge) {
    return (edge->first != nullptr && !edge->first->used ? 1 : 0) +
           (edge->second != nullptr && !edge->second->used ? 1 : 0);
}

// Two open edges: forward through one, backward through the other; one open edge: forward through it.
std::uint32_t PreferredDirection(const StripTriangle* start) {
    const std::int32_t c0 = UnusedSides(start->edges[0]);
    const std::int32_t c1 = UnusedSides(start->edges[1]);
    const std::int32_t c2 = UnusedSides(start->edges[2]);
    if (c2 == kOpen && c1 == kOpen) {
        return 1;
    }
    if (c0 == kOpen && c2 == kOpen) {
        return 2;
    }
    if (c1 == kOpen && c0 == kOpen) {
        return 0;
    }
    if (c0 > c1) {
        return c0 > c2 ? 2 : 1;
    }
    return c1 > c2 ? 0 : 1;
}

// Work strips for one material, each with room for two indices per triangle and two more.
struct WorkStrips {
    EngineBuffer<std::uint16_t> storage;
    StripIndices forward;
    StripIndices backward;

    bool Reserve(std::uint32_t triangles) {
        const std::uint32_t room = 2 * triangles + 2;
        if (!storage.Allocate(2 * std::size_t{room})) {
            return false;
        }
        forward = {storage.data(), 0, room, false};
        backward = {storage.data() + room, 0, room, false};
        return true;
    }
    bool Overflowed() const { return forward.overflowed || backward.overflowed; }
};

void StartForward(StripIndices& strip, const StripTriangle* start, std::uint32_t direction) {
    strip.count = 0;
    for (std::uint32_t k = 0; k < kCorners; ++k) {
        strip.Append(start->vertex[(direction + k) % kCorners]);
    }
}

// One strip from the start triangle in a direction: forward across edge d + 1, then, when edge d leads on,
// backward across it. The result is its length in triangles; a final strip is emitted, the backward part
// reversed in front of the forward one.
std::uint32_t RunStrip(StripGraph& graph, WorkStrips& work, StripTriangle* start, std::uint32_t direction,
                       StripMode mode, StripList& strips) {
    graph.ResetTrial();
    StripIndices& forward = work.forward;
    StripIndices& backward = work.backward;
    StartForward(forward, start, direction);
    graph.Mark(start, mode);
    std::uint32_t length = 1 + StripWalk(graph, forward, start->edges[(direction + 1) % kCorners], mode);
    const StripEdge* back = start->edges[direction];
    const bool hasBackward = graph.LeadsOn(back, mode);
    if (hasBackward) {
        backward.count = 0;
        backward.Append(start->vertex[(direction + 1) % kCorners]);
        backward.Append(start->vertex[direction]);
        length += StripWalk(graph, backward, back, mode);
        if (backward.count % 2 != 0) {
            backward.Append(backward.FromEnd(1));
        }
    }
    if (mode == StripMode::Final) {
        strips.Begin();
        if (hasBackward) {
            for (std::uint32_t i = backward.count; i-- > 2;) {
                strips.Append(backward.indices[i]);
            }
        }
        for (std::uint32_t i = 0; i < forward.count; ++i) {
            strips.Append(forward.indices[i]);
        }
        strips.End();
    }
    return length;
}

// A triangle without unused neighbours is a strip of its own.
void EmitAlone(StripGraph& graph, StripTriangle* triangle, StripList& strips) {
    strips.Begin();
    for (std::uint32_t k = 0; k < kCorners; ++k) {
        strips.Append(triangle->vertex[k]);
    }
    strips.End();
    graph.Mark(triangle, StripMode::Final);
}

StripTriangle* LowestDegreeStart(const StripGraph& graph) {
    for (std::int32_t degree = 1; degree < kStripBuckets; ++degree) {
        if (graph.Bucket(degree) != nullptr) {
            return graph.Bucket(degree);
        }
    }
    return nullptr;
}

// Emits strips until every triangle is placed: a triangle without unused neighbours alone, else the strip that
// `runNext` runs (its length in triangles, 0 when it found no start).
template <typename RunNext>
bool PlaceAll(StripGraph& graph, StripList& strips, RunNext runNext) {
    WorkStrips work;
    if (!work.Reserve(graph.Count())) {
        return false;
    }
    std::uint32_t placed = 0;
    while (placed < graph.Count()) {
        if (StripTriangle* alone = graph.Bucket(0)) {
            EmitAlone(graph, alone, strips);
            ++placed;
            continue;
        }
        const std::uint32_t length = runNext(work);
        if (length == 0) {
            return false;
        }
        placed += length;
    }
    return !work.Overflowed() && !strips.Overflowed();
}

} // namespace

std::uint32_t StripWalk(StripGraph& graph, StripIndices& strip, const StripEdge* exit, StripMode mode) {
    std::uint32_t added = 0;
    const StripEdge* previousSwap = nullptr;
    for (;;) {
        StripTriangle* next = graph.Across(exit, mode);
        if (next == nullptr) {
            break;
        }
        graph.Mark(next, mode);
        const std::uint16_t last = strip.FromEnd(0);
        const std::uint16_t secondLast = strip.FromEnd(1);
        bool found = false;
        std::uint16_t fresh = 0;
        for (std::uint32_t k = 0; k < kCorners; ++k) {
            if (next->vertex[k] != last && next->vertex[k] != secondLast) {
                fresh = next->vertex[k];
                found = true;
            }
        }
        if (!found) {
            break; // only a triangle that repeats a vertex lacks one, and those are never stripped
        }
        const StripEdge* onward = nullptr;
        for (const StripEdge* edge : next->edges) {
            if (HasVertices(edge, last, fresh)) {
                onward = edge;
                break;
            }
        }
        ++added;
        if (onward != nullptr && graph.LeadsOn(onward, mode)) {
            strip.Append(fresh);
            exit = onward;
            continue;
        }
        const StripEdge* swap = previousSwap;
        for (const StripEdge* edge : next->edges) {
            if (edge != exit && edge != onward) {
                swap = edge;
                break;
            }
        }
        if (swap == nullptr || !graph.LeadsOn(swap, mode) || strip.count % 2 != 0) {
            strip.Append(fresh);
            break;
        }
        // Repeating the second-to-last index turns the strip onto the triangle's other free edge.
        strip.Append(secondLast);
        strip.Append(fresh);
        exit = swap;
        previousSwap = swap;
    }
    return added;
}

bool StripGenerateGreedy(StripGraph& graph, bool trialStarts, StripList& strips) {
    return PlaceAll(graph, strips, [&](WorkStrips& work) -> std::uint32_t {
        StripTriangle* start = LowestDegreeStart(graph);
        if (start == nullptr) {
            return 0;
        }
        const std::uint32_t preferred = PreferredDirection(start);
        std::uint32_t best = preferred;
        if (trialStarts) {
            std::uint32_t longest = 0;
            for (std::uint32_t turn = 0; turn < kCorners; ++turn) {
                const std::uint32_t direction = (preferred + turn) % kCorners;
                const std::uint32_t length = RunStrip(graph, work, start, direction, StripMode::Trial, strips);
                if (length > longest) {
                    longest = length;
                    best = direction;
                }
            }
        }
        return RunStrip(graph, work, start, best, StripMode::Final, strips);
    });
}

bool StripGenerateExhaustive(StripGraph& graph, StripList& strips) {
    return PlaceAll(graph, strips, [&](WorkStrips& work) -> std::uint32_t {
        StripTriangle* winner = nullptr;
        std::uint32_t winningDirection = 0;
        std::int64_t bestScore = std::numeric_limits<std::int32_t>::min();
        for (std::int32_t degree = 1; degree < kStripBuckets; ++degree) {
            for (StripTriangle* candidate = graph.Bucket(degree); candidate != nullptr; candidate = candidate->next) {
                for (std::uint32_t direction = 0; direction < kCorners; ++direction) {
                    graph.ResetTrial();
                    graph.Mark(candidate, StripMode::Trial);
                    StartForward(work.forward, candidate, direction);
                    const std::uint32_t walked =
                        StripWalk(graph, work.forward, candidate->edges[(direction + 1) % kCorners], StripMode::Trial);
                    // Triangles gained against indices spent: turns and short strips score low.
                    const std::int64_t score = 2 * (1 + std::int64_t{walked}) - std::int64_t{work.forward.count};
                    if (score > bestScore) {
                        bestScore = score;
                        winner = candidate;
                        winningDirection = direction;
                    }
                }
            }
        }
        return winner != nullptr ? RunStrip(graph, work, winner, winningDirection, StripMode::Final, strips) : 0;
    });
}

} // namespace engine
