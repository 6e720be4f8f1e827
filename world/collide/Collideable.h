#pragma once

#include "engine/core/math/Vector.h"
#include "world/collide/BoundingSphere.h"

#include <cstdint>
#include <memory>
#include <vector>

// What picking and movement can hit. Every object registers itself, newest first, under a category mask; a query
// asks the objects of the categories it names to test a segment against their own geometry.
class Collideable {
public:
    enum Category : std::int32_t {
        CategoryNone = 0,
        CategoryTerrain = 1,
        CategoryDividerSegment = 2,
        CategoryPlacedModel = 8,
        CategoryBuilding = 32,
    };

    explicit Collideable(std::int32_t category);
    Collideable(const Collideable&) = delete;
    Collideable& operator=(const Collideable&) = delete;
    // Leaves the registry; virtual, as holders destroy objects through this base.
    virtual ~Collideable();

    // Records every hit in the line hit list.
    virtual bool FindAgainstLine(const engine::Vector3& start, const engine::Vector3& end) = 0;
    // Records nothing.
    virtual bool HitsLine(const engine::Vector3& start, const engine::Vector3& end) = 0;
    virtual bool OverlapsSphere(const BoundingSphereSet& other);
    virtual bool GetPushOut(const BoundingSphereSet& other, engine::Vector3& push);
    virtual void UpdateBounds() = 0;

    // Empties the hit list and lets every object of the mask record its hits, even after one was found; true when
    // any did. The hits stand in registry order, each object's in its own.
    static bool AnyHitOnLine(const engine::Vector3& start, const engine::Vector3& end, std::int32_t mask);
    // Queries that nothing in play makes.
    static bool HitsAnyOnLine(const engine::Vector3& start, const engine::Vector3& end, std::int32_t mask);
    static bool OverlapsAny(Collideable& object, std::int32_t mask);
    // The longest push any other object of the mask gives against the object's spheres.
    static bool DeepestPushOut(Collideable& object, engine::Vector3& push, std::int32_t mask);
    // OverlapsAny with the object's spheres moved by `offset`; they are put back exactly as they were.
    static bool OverlapsAnyAt(Collideable& object, const engine::Vector3& offset, std::int32_t mask);

    static Collideable* First() { return first_; }
    Collideable* Next() const { return next_; }

    std::int32_t category;
    BoundingSphereSet bounds;

private:
    static Collideable* first_;
    Collideable* next_ = nullptr;
};

// An owned array of collideable objects; nothing in play makes one.
class CollideableArray {
public:
    void Add(std::unique_ptr<Collideable> object) { objects_.push_back(std::move(object)); }
    std::int32_t Count() const { return static_cast<std::int32_t>(objects_.size()); }
    // Destroys every object.
    void Free() { objects_.clear(); }

private:
    std::vector<std::unique_ptr<Collideable>> objects_;
};
