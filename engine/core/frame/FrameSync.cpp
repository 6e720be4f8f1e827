// Lazy world matrices: a change marks its frame and its hierarchy's root, and the world matrices of a
// hierarchy are brought up to date only when one is asked for, or when a camera begins its update.

#include "engine/core/base/EngineInstance.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameWalk.h"

namespace engine {
namespace {

constexpr std::uint8_t kRootDirty = FrameDirtyWorld | FrameDirtyObjects;
constexpr std::uint8_t kFrameChanged = FrameChangedMatrix | FrameChangedObjects;
constexpr std::uint8_t kMatrixChanged = FrameChangedMatrix;
constexpr std::uint8_t kKeptOnSync = 0xF0;

void TellObjects(EngineFrame* frame) {
    for (EngineLink* link = frame->objects.next; link != &frame->objects;) {
        EngineLink* next = link->next;
        FramedObject* object = ObjectOfFrameLink(link);
        if (object->sync != nullptr) {
            object->sync(object);
        }
        link = next;
    }
}

// Recomputes the world matrix of every frame whose own or an ancestor's modelling matrix changed, parents
// before children, telling each frame's objects after its matrix is settled when `tell` is set. A frame
// recomputed keeps FrameChangedMatrix until its children are done, which is how they learn of it.
void UpdateWorldMatrices(EngineFrame* root, std::uint8_t rootFlags, bool tell) {
    const bool rootChanged = (rootFlags & FrameChangedMatrix) != 0;
    if (rootChanged) {
        root->world = root->modelling;
    }
    if (tell) {
        TellObjects(root);
    }
    const std::uint8_t cleared = tell ? kFrameChanged : kMatrixChanged;
    ForFramesBelow(
        root,
        [root, rootChanged, tell](EngineFrame* frame) {
            EngineFrame* parent = frame->parent;
            const bool inherited = parent == root ? rootChanged : (parent->privateFlags & FrameChangedMatrix) != 0;
            if (inherited || (frame->privateFlags & FrameChangedMatrix) != 0) {
                MatrixMultiply(&frame->world, &frame->modelling, &parent->world);
                frame->privateFlags |= FrameChangedMatrix;
            }
            if (tell) {
                TellObjects(frame);
            }
        },
        [cleared](EngineFrame* frame) { frame->privateFlags &= static_cast<std::uint8_t>(~cleared); });
}

void TellHierarchy(EngineFrame* root) {
    TellObjects(root);
    ForFramesBelow(root, TellObjects, [](EngineFrame* frame) { frame->privateFlags &= ~FrameChangedObjects; });
}

} // namespace

EngineFrame* FrameMarkDirty(EngineFrame* frame) {
    EngineFrame* root = frame->root;
    if ((root->privateFlags & kRootDirty) == 0) {
        LinkInsertAfter(engineInstance->dirtyFrames, root->dirtyLink);
    }
    root->privateFlags |= kRootDirty;
    frame->privateFlags |= kFrameChanged;
    return frame;
}

EngineFrame* FrameTranslate(EngineFrame* frame, const Vector3* offset, std::int32_t combine) {
    MatrixTranslate(&frame->modelling, offset, combine);
    return FrameMarkDirty(frame);
}

EngineFrame* FrameScale(EngineFrame* frame, const Vector3* scale, std::int32_t combine) {
    MatrixScale(&frame->modelling, scale, combine);
    return FrameMarkDirty(frame);
}

EngineFrame* FrameTransform(EngineFrame* frame, const Matrix* matrix, std::int32_t combine) {
    MatrixTransform(&frame->modelling, matrix, combine);
    return FrameMarkDirty(frame);
}

EngineFrame* FrameRotate(EngineFrame* frame, const Vector3* axis, float degrees, std::int32_t combine) {
    MatrixRotate(&frame->modelling, axis, degrees, combine);
    return FrameMarkDirty(frame);
}

EngineFrame* FrameSetIdentity(EngineFrame* frame) {
    const std::uint32_t flags = frame->modelling.flags;
    frame->modelling = kMatrixIdentity;
    frame->modelling.flags = flags | MatrixTypeMask;
    return FrameMarkDirty(frame);
}

EngineFrame* FrameOrthoNormalize(EngineFrame* frame) {
    const Matrix source = frame->modelling;
    MatrixOrthoNormalize(&frame->modelling, &source);
    return FrameMarkDirty(frame);
}

Matrix* FrameGetWorldMatrix(EngineFrame* frame) {
    EngineFrame* root = frame->root;
    if ((root->privateFlags & FrameDirtyWorld) != 0) {
        UpdateWorldMatrices(root, root->privateFlags, false);
        // The root stays listed: its objects are told at the next synchronisation.
        root->privateFlags &= ~(FrameDirtyWorld | FrameChangedMatrix);
    }
    return &frame->world;
}

std::int32_t FrameSyncDirty() {
    // The roots are taken off the list before their objects are told, so that an object callback that marks a
    // frame dirty again lists its root for the next synchronisation instead of this one.
    EngineLink& list = engineInstance->dirtyFrames;
    if (LinkListIsEmpty(list)) {
        return 1;
    }
    EngineLink pending{list.next, list.previous};
    pending.next->previous = &pending;
    pending.previous->next = &pending;
    LinkInitList(list);
    while (!LinkListIsEmpty(pending)) {
        EngineFrame* root = FrameOfDirtyLink(pending.next);
        LinkRemove(root->dirtyLink);
        const std::uint8_t flags = root->privateFlags;
        root->privateFlags &= kKeptOnSync;
        if ((flags & FrameDirtyWorld) != 0) {
            UpdateWorldMatrices(root, flags, true);
        } else {
            TellHierarchy(root);
        }
    }
    return 1;
}

} // namespace engine
