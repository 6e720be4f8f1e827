/*
 * Keeps the root inside the set and the other nodes in an array, so node 1 is array slot 0.
 */
#include "world/collide/BoundingSphere.h"

void BoundingSphereSet::Resize(std::int32_t n) {
    if (n <= 0 || n == count_) {
        return;
    }
    // Frees the old further nodes, so pointers to them, links held in the root included, must be
    // set anew after a resize.
    further_.reset();
    if (n > 1) {
        further_ = std::make_unique<BoundingSphere[]>(static_cast<std::size_t>(n - 1));
        for (std::int32_t i = 0; i < n - 1; ++i) {
            further_[static_cast<std::size_t>(i)].owner = this;
        }
    }
    count_ = n;
}

BoundingSphere* BoundingSphereSet::GetNode(std::int32_t index) {
    return const_cast<BoundingSphere*>(static_cast<const BoundingSphereSet*>(this)->GetNode(index));
}

const BoundingSphere* BoundingSphereSet::GetNode(std::int32_t index) const {
    if (index == 0) {
        return &root_;
    }
    if (index > 0 && index < count_) {
        return &further_[static_cast<std::size_t>(index - 1)];
    }
    return nullptr;
}
