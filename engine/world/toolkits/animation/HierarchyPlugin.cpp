// The plugin's attachment: its engine block (the scheme table and the animations' free list live while the engine
// is open) and its block in every frame.

#include "engine/core/base/Engine.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameList.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/HierarchyFrameData.h"
#include "engine/world/toolkits/animation/HierarchyStream.h"
#include "engine/world/toolkits/animation/StdKeyFrame.h"

#include <cstddef>

namespace engine {
namespace {

std::int32_t frameOffset = -1;

HierarchyFrameData& DataAt(void* frame, std::int32_t offset) {
    return *reinterpret_cast<HierarchyFrameData*>(static_cast<std::byte*>(frame) + offset);
}

void* Open(void* instance, std::int32_t, std::int32_t) {
    if (!AnimationOpenFreeList()) {
        return nullptr;
    }
    HierarchyRegisterKeyFrameScheme(&StdKeyFrameScheme());
    return instance;
}

void* Close(void* instance, std::int32_t, std::int32_t) {
    HierarchyForgetKeyFrameSchemes();
    AnimationCloseFreeList();
    return instance;
}

void* ConstructFrame(void* frame, std::int32_t offset, std::int32_t) {
    DataAt(frame, offset) = {kNoNodeId, nullptr};
    return frame;
}

// Clears the frame from the nodes of every hierarchy above it that binds it, so that no hierarchy keeps a frame
// that is gone. Frames go children first, so the frames above are still there.
void UnbindFromHierarchiesAbove(EngineFrame* frame) {
    for (EngineFrame* above = frame->parent; above != nullptr; above = above->parent) {
        Hierarchy* hierarchy = FrameGetHierarchy(above);
        for (std::int32_t i = 0; hierarchy != nullptr && i < hierarchy->nodeCount; ++i) {
            if (hierarchy->nodes[i].frame == frame) {
                hierarchy->nodes[i].frame = nullptr;
            }
        }
    }
}

void* DestructFrame(void* object, std::int32_t offset, std::int32_t) {
    auto* frame = static_cast<EngineFrame*>(object);
    HierarchyFrameData& data = DataAt(frame, offset);
    if (data.nodeId != kNoNodeId) {
        UnbindFromHierarchiesAbove(frame);
    }
    if (Hierarchy* hierarchy = data.hierarchy) {
        HierarchyDetach(hierarchy);
        if (hierarchy->rootFrame == frame) {
            HierarchyDestroy(hierarchy);
        }
        data.hierarchy = nullptr;
    }
    data.nodeId = kNoNodeId;
    return object;
}

// A copied hierarchy is unbound: the caller attaches it to the copied frames.
void* CopyFrame(void* destination, const void* source, std::int32_t offset, std::int32_t) {
    const HierarchyFrameData& from = DataAt(const_cast<void*>(source), offset);
    HierarchyFrameData& to = DataAt(destination, offset);
    to.nodeId = from.nodeId;
    const Hierarchy* hierarchy = from.hierarchy;
    if (hierarchy == nullptr || (hierarchy->flags & HierarchySubHierarchy) != 0) {
        return destination;
    }
    Hierarchy* copy = HierarchyCreateFromHierarchy(hierarchy, hierarchy->flags, hierarchy->maxKeyFrameSize);
    if (copy == nullptr) {
        return nullptr;
    }
    copy->rootFrame = static_cast<EngineFrame*>(destination);
    to.hierarchy = copy;
    return destination;
}

} // namespace

HierarchyFrameData* FrameHierarchyData(const EngineFrame* frame) {
    if (frame == nullptr || frameOffset < 0) {
        return nullptr;
    }
    return &DataAt(const_cast<EngineFrame*>(frame), frameOffset);
}

std::int32_t HierarchicalAnimationPluginAttach() {
    if (EngineRegisterPlugin(0, kHierarchicalAnimationPluginId, Open, Close) < 0) {
        return 0;
    }
    frameOffset = FrameRegisterPlugin(sizeof(HierarchyFrameData), kHierarchicalAnimationPluginId, ConstructFrame,
                                      DestructFrame, CopyFrame);
    const std::int32_t stream = FrameRegisterPluginStream(kHierarchicalAnimationPluginId, HierarchyFrameStreamRead,
                                                          HierarchyFrameStreamWrite, HierarchyFrameStreamGetSize);
    return stream >= 0 && frameOffset >= 0 ? 1 : 0;
}

} // namespace engine
