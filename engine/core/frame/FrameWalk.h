#pragma once

#include "engine/core/frame/Frame.h"

#include <cstddef>

namespace engine {

// Visits every frame below `top`, children newest first: `enter` before a frame's children, `leave` after
// them. The walk keeps no stack, so a hierarchy of any depth is safe; it reads a frame's links before `leave`,
// which may therefore release the frame.
template <typename Enter, typename Leave>
void ForFramesBelow(EngineFrame* top, Enter enter, Leave leave) {
    EngineFrame* frame = top->firstChild;
    while (frame != nullptr) {
        enter(frame);
        if (frame->firstChild != nullptr) {
            frame = frame->firstChild;
            continue;
        }
        EngineFrame* next = nullptr;
        while (frame != top) {
            next = frame->nextSibling;
            EngineFrame* parent = frame->parent;
            leave(frame);
            if (next != nullptr) {
                break;
            }
            frame = parent;
        }
        frame = next;
    }
}

inline EngineFrame* FrameOfDirtyLink(EngineLink* link) {
    return reinterpret_cast<EngineFrame*>(reinterpret_cast<std::byte*>(link) - offsetof(EngineFrame, dirtyLink));
}

inline FramedObject* ObjectOfFrameLink(EngineLink* link) {
    return reinterpret_cast<FramedObject*>(reinterpret_cast<std::byte*>(link) - offsetof(FramedObject, inFrame));
}

// Sets the root field of the frame and of every frame below it.
inline void SetRootBelow(EngineFrame* frame, EngineFrame* root) {
    frame->root = root;
    ForFramesBelow(
        frame, [root](EngineFrame* below) { below->root = root; }, [](EngineFrame*) {});
}

} // namespace engine
