/*
 * Resizes the geometries of a clump and answers questions about how atomics and frames sit above
 * one another. The searches hand a small struct or value to ClumpForAllAtomics through its data
 * pointer, and a callback that returns null ends the walk. FindTopAtomic climbs by repeating
 * FindAtomicOnParentFrame, and the object-to-object tests pass the first object's frame to the
 * frame tests.
 */
#include "engine/world/toolkits/names/ClumpHelpers.h"

#include <cmath>

namespace engine {
namespace {

struct ParentSearch {
    const EngineFrame* parent;
    Atomic* found;
};

} // namespace

void ScaleClumpAtomics(Clump* clump, float size) {
    ClumpForAllAtomics(
        clump,
        [](Atomic* atomic, void* data) -> Atomic* {
            Geometry* geometry = atomic->geometry;
            if (geometry == nullptr || geometry->numMorphTargets < 1) {
                return atomic;
            }
            Sphere sphere{};
            MorphTargetCalcBoundingSphere(&geometry->morphTargets[0], &sphere);
            // A sphere of no radius has no size to scale to: the factor would be infinite.
            if (!(sphere.radius > 0.0f) || !std::isfinite(sphere.radius)) {
                return atomic;
            }
            // The diameter is twice the radius: a size of 2 with a radius of 4 gives 0.25. Only
            // the first morph target is measured. A geometry shared by two atomics is measured
            // again on the second visit, where the factor comes out at about 1.
            const float factor = *static_cast<const float*>(data) / (2.0f * sphere.radius);
            const Vector3 scale{factor, factor, factor};
            Matrix matrix = kMatrixIdentity;
            MatrixScale(&matrix, &scale, MatrixCombineReplace);
            GeometryTransform(geometry, &matrix);
            return atomic;
        },
        &size);
}

Atomic* FindAtomicOnParentFrame(Clump* clump, Atomic* atomic) {
    const EngineFrame* frame = AtomicGetFrame(atomic);
    if (frame == nullptr || frame->parent == nullptr) {
        return nullptr;
    }
    ParentSearch search{frame->parent, nullptr};
    ClumpForAllAtomics(
        clump,
        [](Atomic* candidate, void* data) -> Atomic* {
            auto* search = static_cast<ParentSearch*>(data);
            if (AtomicGetFrame(candidate) != search->parent) {
                return candidate;
            }
            search->found = candidate;
            // Null stops the walk, so the first match is the one kept.
            return nullptr;
        },
        &search);
    return search.found;
}

Atomic* FindTopAtomic(Clump* clump) {
    if (LinkListIsEmpty(clump->atomics)) {
        return nullptr;
    }
    Atomic* atomic = AtomicOfClumpLink(clump->atomics.next);
    // Each step needs an atomic on the very next frame up. A parent frame without one ends the
    // climb, even if a higher frame carries an atomic.
    while (Atomic* above = FindAtomicOnParentFrame(clump, atomic)) {
        atomic = above;
    }
    return atomic;
}

bool FrameIsAncestorOf(const EngineFrame* frame, const FramedObject* b) {
    if (frame == nullptr || b->parent == nullptr) {
        return false;
    }
    for (const EngineFrame* f = b->parent; f != nullptr; f = f->parent) {
        if (f == frame) {
            return true;
        }
    }
    return false;
}

bool FrameIsParentOf(const EngineFrame* frame, const FramedObject* b) {
    // The null test on the frame matters: a root frame's parent is null, so a null frame would
    // otherwise count as its parent.
    return frame != nullptr && b->parent != nullptr && b->parent->parent == frame;
}

bool IsFrameAncestorOf(const FramedObject* a, const FramedObject* b) {
    return FrameIsAncestorOf(a->parent, b);
}

bool IsOnChildFrame(const FramedObject* a, const FramedObject* b) {
    return FrameIsParentOf(a->parent, b);
}

} // namespace engine
