/*
 * Keeps the objects on one linked list and answers queries by walking it from first_. A walk skips
 * an object whose category shares no bit with the mask, then calls the object's own virtual test.
 * The next_ link is read after that test, so a test must not destroy the object it runs on.
 */
#include "world/collide/Collideable.h"

#include "world/collide/LineHitList.h"
#include "world/collide/SphereTests.h"

#include <cmath>
#include <vector>

// Constant-initialised, so objects with static storage can register before other initialisers have
// run.
Collideable* Collideable::first_ = nullptr;

Collideable::Collideable(std::int32_t category) : category(category), next_(first_) {
    first_ = this;
}

Collideable::~Collideable() {
    // Walks the links rather than the objects, so removing the head needs no separate case.
    for (Collideable** link = &first_; *link != nullptr; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

bool Collideable::OverlapsSphere(const BoundingSphereSet& other) {
    return SphereTreesOverlap(bounds.Root(), other.Root());
}

bool Collideable::GetPushOut(const BoundingSphereSet& other, engine::Vector3& push) {
    push = {0.0f, 0.0f, 0.0f};
    float bestDepth = 0.0f;
    // The trees go in the opposite order from OverlapsSphere: the argument's first, this object's
    // second.
    return SphereTreesPush(other.Root(), bounds.Root(), push, bestDepth);
}

bool Collideable::AnyHitOnLine(const engine::Vector3& start, const engine::Vector3& end, std::int32_t mask) {
    TheLineHitList.Clear();
    bool hit = false;
    for (Collideable* object = first_; object != nullptr; object = object->next_) {
        if ((object->category & mask) != 0 && object->FindAgainstLine(start, end)) {
            hit = true;
        }
    }
    return hit;
}

bool Collideable::HitsAnyOnLine(const engine::Vector3& start, const engine::Vector3& end, std::int32_t mask) {
    for (Collideable* object = first_; object != nullptr; object = object->next_) {
        if ((object->category & mask) != 0 && object->HitsLine(start, end)) {
            return true;
        }
    }
    return false;
}

bool Collideable::OverlapsAny(Collideable& object, std::int32_t mask) {
    for (Collideable* other = first_; other != nullptr; other = other->next_) {
        if (other != &object && (other->category & mask) != 0 && other->OverlapsSphere(object.bounds)) {
            return true;
        }
    }
    return false;
}

bool Collideable::DeepestPushOut(Collideable& object, engine::Vector3& push, std::int32_t mask) {
    // Starts below zero so that even a push of zero length is taken; push keeps its old value when
    // nothing is found.
    float bestLength = -1.0f;
    bool found = false;
    for (Collideable* other = first_; other != nullptr; other = other->next_) {
        engine::Vector3 candidate{};
        if (other == &object || (other->category & mask) == 0 || !other->GetPushOut(object.bounds, candidate)) {
            continue;
        }
        const float length = std::sqrt(engine::Vector3Dot(candidate, candidate));
        if (length > bestLength) {
            bestLength = length;
            push = candidate;
        }
        found = true;
    }
    return found;
}

bool Collideable::OverlapsAnyAt(Collideable& object, const engine::Vector3& offset, std::int32_t mask) {
    // The centres are saved because adding the offset and subtracting it again could leave them
    // slightly moved by rounding.
    std::vector<engine::Vector3> centres;
    for (std::int32_t i = 0; i < object.bounds.Count(); ++i) {
        BoundingSphere* node = object.bounds.GetNode(i);
        centres.push_back(node->centre);
        node->centre = engine::Vector3Add(node->centre, offset);
    }
    // The node count must not change during this call, since nodes and saved centres are paired by
    // index.
    const bool overlaps = OverlapsAny(object, mask);
    for (std::int32_t i = 0; i < object.bounds.Count(); ++i) {
        object.bounds.GetNode(i)->centre = centres[static_cast<std::size_t>(i)];
    }
    return overlaps;
}
