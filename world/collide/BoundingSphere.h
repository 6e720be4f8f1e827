#pragma once

#include "engine/core/math/Vector.h"

#include <cstdint>
#include <memory>

class BoundingSphereSet;

// A node of a tree of bounding spheres: siblings by `next`, children from `firstChild`.
struct BoundingSphere {
    engine::Vector3 centre{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    float radiusSquared = 0.0f;
    BoundingSphere* next = nullptr;
    BoundingSphere* firstChild = nullptr;
    BoundingSphereSet* owner = nullptr;
};

// The nodes of one object's sphere tree: the root, then count - 1 further nodes. How they are linked is the
// object's own affair.
class BoundingSphereSet {
public:
    BoundingSphereSet() { root_.owner = this; }
    BoundingSphereSet(const BoundingSphereSet&) = delete;
    BoundingSphereSet& operator=(const BoundingSphereSet&) = delete;

    // For n above 0 and other than the count: n nodes, the further ones new and zero.
    void Resize(std::int32_t n);
    // The root for 0, a further node below the count, null beyond.
    BoundingSphere* GetNode(std::int32_t index);
    const BoundingSphere* GetNode(std::int32_t index) const;
    BoundingSphere& Root() { return root_; }
    const BoundingSphere& Root() const { return root_; }
    std::int32_t Count() const { return count_; }

private:
    std::unique_ptr<BoundingSphere[]> further_;
    BoundingSphere root_;
    std::int32_t count_ = 1;
};
