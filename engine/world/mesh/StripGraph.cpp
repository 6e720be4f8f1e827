/*
 * Builds the neighbour graph of one material's triangles and keeps it current while strips are
 * taken out of it. Build records each triangle's three edges, pairs them through a hash table
 * keyed by directed edge, and files the triangles in lists by degree. Mark then moves triangles
 * out of those lists and their neighbours down them, while Across answers which unmarked triangle
 * lies behind an edge. A fresh triangle carries stamp 0, as does a new graph, so ResetTrial has to
 * run before the first trial walk.
 */
#include "engine/world/mesh/StripGraph.h"

#include <bit>
#include <cstddef>

namespace engine {
namespace {

constexpr std::uint32_t kCorners = 3;
// Slots per edge, at least: keeps the probe chains short.
constexpr std::size_t kSlotsPerEdge = 2;

std::uint32_t Key(std::uint16_t from, std::uint16_t to) {
    return (std::uint32_t{from} << 16) | to;
}

} // namespace

// Linear probing gives the slot of the edge, or the free slot where it belongs. The table size is
// a power of two for the mask and at least twice the edge count, so a free slot remains and the
// loop ends.
StripGraph::Slot& StripGraph::Find(std::uint16_t from, std::uint16_t to) {
    const std::uint32_t key = Key(from, to);
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing spreads the neighbouring keys of a mesh's vertices over the table.
    std::size_t i = (key * 0x9E3779B1u) & mask;
    while (slots_[i].taken && slots_[i].key != key) {
        i = (i + 1) & mask;
    }
    return slots_[i];
}

bool StripGraph::Build(const MeshBuildTriangle* const* triangles, std::uint32_t count) {
    count_ = count;
    const std::size_t edgeCount = std::size_t{count} * kCorners;
    if (!triangles_.Allocate(count) || !edges_.Allocate(edgeCount) ||
        !slots_.Allocate(std::bit_ceil(edgeCount * kSlotsPerEdge))) {
        return false;
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i] = {0, false, nullptr};
    }
    std::size_t made = 0;
    for (std::uint32_t t = 0; t < count; ++t) {
        StripTriangle& triangle = triangles_[t];
        triangle = {triangles[t]->vertex, {}, nullptr, nullptr, 0, false, 0};
        for (std::uint32_t k = 0; k < kCorners; ++k) {
            const std::uint16_t a = triangle.vertex[k];
            const std::uint16_t b = triangle.vertex[(k + 1) % kCorners];
            // Neighbours of like winding walk a shared edge in opposite directions: (0, 1, 2)
            // stores 1 -> 2, and (2, 1, 3) finds it when its own edge 2 -> 1 looks up 1 -> 2.
            Slot& reverse = Find(b, a);
            if (reverse.taken && reverse.unpaired != nullptr) {
                StripEdge* shared = reverse.unpaired;
                // Popping the newest edge lets a third or fourth triangle on the same edge pair
                // with an older one. The slot stays taken even when this leaves null, so probe
                // chains through it stay whole.
                reverse.unpaired = shared->olderUnpaired;
                shared->second = &triangle;
                ++shared->first->degree;
                ++triangle.degree;
                triangle.edges[k] = shared;
                continue;
            }
            Slot& own = Find(a, b);
            StripEdge& edge = edges_[made++];
            edge = {a, b, &triangle, nullptr, own.unpaired};
            own = {Key(a, b), true, &edge};
            triangle.edges[k] = &edge;
        }
    }
    for (StripTriangle*& head : buckets_) {
        head = nullptr;
    }
    // Pushing in front reverses the order, so each bucket starts with its last triangle.
    for (std::uint32_t t = 0; t < count; ++t) {
        PushFront(&triangles_[t]);
    }
    return true;
}

void StripGraph::Unlink(StripTriangle* triangle) {
    if (triangle->previous != nullptr) {
        triangle->previous->next = triangle->next;
    } else {
        buckets_[triangle->degree] = triangle->next;
    }
    if (triangle->next != nullptr) {
        triangle->next->previous = triangle->previous;
    }
    triangle->next = nullptr;
    triangle->previous = nullptr;
}

void StripGraph::PushFront(StripTriangle* triangle) {
    StripTriangle*& head = buckets_[triangle->degree];
    triangle->previous = nullptr;
    triangle->next = head;
    if (head != nullptr) {
        head->previous = triangle;
    }
    head = triangle;
}

void StripGraph::Mark(StripTriangle* triangle, StripMode mode) {
    if (mode == StripMode::Trial) {
        triangle->trialStamp = trialStamp_;
        return;
    }
    // Set before the loop, so that Across passes over this triangle and returns the one on the
    // other side.
    triangle->used = true;
    Unlink(triangle);
    for (const StripEdge* edge : triangle->edges) {
        StripTriangle* neighbour = Across(edge, StripMode::Final);
        if (neighbour != nullptr && neighbour->degree > 0) {
            // Unlink finds the list head by degree, so it must run before the degree drops. A
            // neighbour sharing two edges is lowered twice, as Build counted it twice.
            Unlink(neighbour);
            --neighbour->degree;
            PushFront(neighbour);
        }
    }
}

StripTriangle* StripGraph::Across(const StripEdge* edge, StripMode mode) const {
    if (edge->first != nullptr && !Marked(edge->first, mode)) {
        return edge->first;
    }
    if (edge->second != nullptr && !Marked(edge->second, mode)) {
        return edge->second;
    }
    return nullptr;
}

} // namespace engine
