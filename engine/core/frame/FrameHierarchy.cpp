// Parents, children and the objects hanging on frames.

#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameWalk.h"

namespace engine {

// The parent must not be the child itself or lie below it, or the links would form a loop.
EngineFrame* FrameAddChild(EngineFrame* parent, EngineFrame* child) {
    if (child->parent != nullptr) {
        FrameRemoveChild(child);
    }
    child->nextSibling = parent->firstChild;
    parent->firstChild = child;
    child->parent = parent;
    SetRootBelow(child, parent->root);
    // No longer a root: its hierarchy's changes are now its new root's.
    if (child->dirtyLink.next != nullptr) {
        // Flags and link go together. If the bits stayed set, FrameMarkDirty would not list the
        // frame once it became a root again, and its changes would go unnoticed.
        LinkRemove(child->dirtyLink);
        child->privateFlags &= ~(FrameDirtyWorld | FrameDirtyObjects);
    }
    // Needs the new root set above, and makes the world matrices from the child down follow the
    // new parent.
    FrameMarkDirty(child);
    return parent;
}

EngineFrame* FrameRemoveChild(EngineFrame* frame) {
    if (frame->parent == nullptr) {
        return frame;
    }
    // Pointing at the link rather than the frame treats a first child like any other: with A, B, C
    // and B leaving, the loop stops at A's nextSibling, which then receives C.
    EngineFrame** link = &frame->parent->firstChild;
    while (*link != frame) {
        link = &(*link)->nextSibling;
    }
    *link = frame->nextSibling;
    frame->nextSibling = nullptr;
    frame->parent = nullptr;
    SetRootBelow(frame, frame);
    // The world matrix no longer includes the old parent's, so it must be recomputed.
    FrameMarkDirty(frame);
    return frame;
}

EngineFrame* FrameForAllChildren(EngineFrame* frame, FrameCallback callback, void* data) {
    for (EngineFrame* child = frame->firstChild; child != nullptr;) {
        // Fetched before the call, so the callback may destroy its own child but not the next
        // sibling.
        EngineFrame* next = child->nextSibling;
        if (callback(child, data) == nullptr) {
            break;
        }
        child = next;
    }
    return frame;
}

EngineFrame* FrameForAllObjects(EngineFrame* frame, FramedObjectCallback callback, void* data) {
    for (EngineLink* link = frame->objects.next; link != &frame->objects;) {
        EngineLink* next = link->next;
        if (callback(ObjectOfFrameLink(link), data) == nullptr) {
            break;
        }
        link = next;
    }
    return frame;
}

std::int32_t FrameCount(EngineFrame* frame) {
    std::int32_t count = 1;
    ForFramesBelow(
        frame, [&count](EngineFrame*) { ++count; }, [](EngineFrame*) {});
    return count;
}

EngineFrame* FrameGetRoot(const EngineFrame* frame) {
    return frame->root;
}

std::uint32_t FrameGetDirtyFlags(const EngineFrame* frame) {
    return frame->root->privateFlags & (FrameDirtyWorld | FrameDirtyObjects);
}

FramedObject* ObjectSetFrame(FramedObject* object, EngineFrame* frame) {
    if (object->parent != nullptr) {
        // Leaves the parent field as it was; the assignment below replaces it, with null too.
        ObjectRemoveFromFrame(object);
    }
    object->parent = frame;
    if (frame != nullptr) {
        LinkInsertAfter(frame->objects, object->inFrame);
        FrameMarkDirty(frame);
    }
    return object;
}

void ObjectRemoveFromFrame(FramedObject* object) {
    // Already out of the list when its frame went, or when removed once before.
    if (object->inFrame.next != nullptr) {
        LinkRemove(object->inFrame);
    }
}

} // namespace engine
