/*
 * Loads an animation, from a file or from a memory block, and puts it on the clump's hierarchy.
 * Both loaders end in BindAnimation, which finds the hierarchy through the clump's root frame,
 * points the skinned atomics at it, then makes the animation current. The clump has to be set
 * before loading, because binding without one stores the animation and goes no further.
 */
#include "world/models/ClumpWrapper.h"

#include "engine/core/frame/FrameWalk.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "world/models/ClumpAtomics.h"

namespace {

// The hierarchy on the root frame, else the first one met depth-first below it.
engine::Hierarchy* FindHierarchy(engine::EngineFrame* root) {
    engine::Hierarchy* found = engine::FrameGetHierarchy(root);
    if (found != nullptr) {
        return found;
    }
    engine::ForFramesBelow(
        root,
        [&found](engine::EngineFrame* frame) {
            // The walk carries on after a match, so this test keeps a later frame from replacing
            // the first hierarchy found.
            if (found == nullptr) {
                found = engine::FrameGetHierarchy(frame);
            }
        },
        [](engine::EngineFrame*) {});
    return found;
}

} // namespace

engine::Animation* read_animation_chunk(const engine::StreamMemory* memory) {
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessRead, memory);
    if (stream == nullptr) {
        return nullptr;
    }
    engine::Animation* animation = nullptr;
    if (engine::StreamFindChunk(stream, engine::ChunkTypeAnimation, nullptr, nullptr) != 0) {
        animation = engine::AnimationStreamRead(stream);
    }
    // Reached with or without an animation chunk, so a block that lacks one still has its stream
    // closed.
    engine::StreamClose(stream, nullptr);
    return animation;
}

bool ClumpWrapperClass::LoadAnimation(const char* fileName) {
    engine::Animation* animation = engine::AnimationRead(fileName);
    if (animation == nullptr) {
        return false;
    }
    BindAnimation(animation);
    return true;
}

bool ClumpWrapperClass::LoadAnimationFromMemory(const engine::StreamMemory* memory) {
    engine::Animation* animation = read_animation_chunk(memory);
    if (animation == nullptr) {
        return false;
    }
    BindAnimation(animation);
    return true;
}

void ClumpWrapperClass::BindAnimation(engine::Animation* animation) {
    animation_ = animation;
    hierarchy_ = clump_ != nullptr ? FindHierarchy(engine::ClumpGetFrame(clump_)) : nullptr;
    // The animation stays in animation_ even here, and the loaders still report success for a
    // clump without a hierarchy.
    if (hierarchy_ == nullptr) {
        return;
    }
    for (engine::Atomic* atomic : ClumpAtomics(clump_)) {
        // Rigid atomics follow their own frames, so the hierarchy goes just to those whose
        // geometry carries a skin.
        if (atomic->geometry != nullptr && engine::GeometryGetSkin(atomic->geometry) != nullptr) {
            engine::SkinAtomicSetHierarchy(atomic, hierarchy_);
        }
    }
    hierarchy_->flags |= engine::HierarchyUpdateModellingMatrices | engine::HierarchyUpdateWorldMatrices;
    engine::HierarchySetCurrentAnimation(hierarchy_, animation_);
    engine::HierarchyAttach(hierarchy_);
}
