/*
 * Compares bounding spheres pairwise and, through their firstChild and next links, as whole trees.
 * The tree walks call the matching pair test at each step and go on down or sideways by its
 * answer, so both depend on a null firstChild marking a leaf.
 */
#include "world/collide/SphereTests.h"

#include "world/collide/BoundingSphere.h"

#include <cmath>

namespace {

float DistanceSquared(const engine::Vector3& a, const engine::Vector3& b) {
    const engine::Vector3 d = engine::Vector3Sub(b, a);
    return engine::Vector3Dot(d, d);
}

} // namespace

bool SpheresOverlap(const BoundingSphere& a, const BoundingSphere& b) {
    // This is (ra + rb) squared, multiplied out so that no root is needed; radiusSquared must
    // therefore match radius. Radii 1 and 2 give 4 + 1 + 4 = 9, so centres 3 apart do not overlap.
    return 2.0f * a.radius * b.radius + a.radiusSquared + b.radiusSquared > DistanceSquared(a.centre, b.centre);
}

bool SpherePush(const BoundingSphere& a, const BoundingSphere& b, engine::Vector3& push, float& depth) {
    const engine::Vector3 d = engine::Vector3Sub(b.centre, a.centre);
    const float length = std::sqrt(engine::Vector3Dot(d, d));
    const float reach = a.radius + b.radius;
    if (length >= reach) {
        push = {0.0f, 0.0f, 0.0f};
        return false;
    }
    // With radii 2 and 2 and centres 3 apart, depth is -1 and the push is one unit long, pointing
    // from b towards a.
    depth = length - reach;
    push = length > 0.0f ? engine::Vector3Scale(d, depth / length) : engine::Vector3{0.0f, depth, 0.0f};
    return true;
}

bool SphereTreesOverlap(const BoundingSphere& p, const BoundingSphere& q) {
    if (SpheresOverlap(p, q)) {
        if (p.firstChild == nullptr && q.firstChild == nullptr) {
            return true;
        }
        if (q.firstChild != nullptr && SphereTreesOverlap(p, *q.firstChild)) {
            return true;
        }
        return p.firstChild != nullptr && SphereTreesOverlap(*p.firstChild, q);
    }
    if (p.next != nullptr && SphereTreesOverlap(*p.next, q)) {
        return true;
    }
    return q.next != nullptr && SphereTreesOverlap(p, *q.next);
}

bool SphereTreesPush(const BoundingSphere& a, const BoundingSphere& b, engine::Vector3& push, float& bestDepth) {
    engine::Vector3 pairPush{};
    float depth = 0.0f;
    if (SpherePush(a, b, pairPush, depth)) {
        if (a.firstChild == nullptr && b.firstChild == nullptr) {
            // Depths are negative, so the smaller one is deeper; a caller starting at 0 accepts
            // whichever overlap comes first.
            if (depth < bestDepth) {
                push = pairPush;
                bestDepth = depth;
            }
            return true;
        }
        if (b.firstChild != nullptr && SphereTreesPush(a, *b.firstChild, push, bestDepth)) {
            return true;
        }
        return a.firstChild != nullptr && SphereTreesPush(*a.firstChild, b, push, bestDepth);
    }
    if (a.next != nullptr && SphereTreesPush(*a.next, b, push, bestDepth)) {
        return true;
    }
    return b.next != nullptr && SphereTreesPush(a, *b.next, push, bestDepth);
}
