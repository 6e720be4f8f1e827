#pragma once

#include "engine/core/base/EngineLink.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/plugin/PluginRegistry.h"

#include <cstdint>

namespace engine {

struct EngineFrame;
struct FramedObject;

// What hangs on frames: the object type of the header.
enum FramedObjectType : std::uint8_t {
    FramedObjectFrame = 0,
    FramedObjectAtomic = 1,
    FramedObjectLight = 3,
    FramedObjectCamera = 4,
};

// A frame's private flags. The first two are meaningful on a root: its hierarchy needs world matrices, or
// needs to tell its objects; the next two on any frame: its modelling matrix changed since the last
// synchronisation. The last marks a frame in its caller's memory, which no destruction frees.
enum FramePrivateFlags : std::uint8_t {
    FrameDirtyWorld = 0x1,
    FrameDirtyObjects = 0x2,
    FrameChangedMatrix = 0x4,
    FrameChangedObjects = 0x8,
    FrameInPlace = 0x10,
};

// Called when the world matrix of the object's frame has changed.
using FramedObjectSync = FramedObject* (*)(FramedObject* object);

// The header of every object that can hang on a frame (cameras, atomics, lights). A frame has the first five
// fields too.
struct FramedObject {
    std::uint8_t type;
    std::uint8_t subType;
    std::uint8_t flags;
    std::uint8_t privateFlags;
    EngineFrame* parent; // the object's frame
    EngineLink inFrame;  // in its frame's list of objects
    FramedObjectSync sync;
};

// A node of the transform hierarchy. Its world matrix is its modelling matrix times its parent's world matrix,
// brought up to date lazily: a change marks the frame, and puts its root on the engine's dirty-frame list.
// Children are listed newest first; every frame of a hierarchy points at the same root, a root at itself.
// The plugins' blocks follow the record.
struct EngineFrame {
    std::uint8_t type;
    std::uint8_t subType;
    std::uint8_t flags;
    std::uint8_t privateFlags;
    EngineFrame* parent;
    EngineLink dirtyLink; // in the dirty-frame list while the frame is a root with dirty flags
    Matrix modelling;
    Matrix world;
    EngineLink objects; // the attached objects, newest first
    EngineFrame* firstChild;
    EngineFrame* nextSibling;
    EngineFrame* root;
};

using FrameCallback = EngineFrame* (*)(EngineFrame* frame, void* data);
using FramedObjectCallback = FramedObject* (*)(FramedObject* object, void* data);

// Null when the engine is not started, memory runs out or a plugin constructor fails.
EngineFrame* FrameCreate();
// Children become roots of their own hierarchies; attached objects are left without a frame.
std::int32_t FrameDestroy(EngineFrame* frame);
// The frame and every frame below it; the caller passes a root.
std::int32_t FrameDestroyHierarchy(EngineFrame* root);

// A frame made and taken down like FrameCreate and FrameDestroy in memory its caller owns and keeps:
// FrameRegistry()->objectSize bytes (at most sizeof(EngineFrame) + the limit of FrameSetMaxPluginsSize),
// aligned as an EngineFrame. 0 when the engine is not started or a plugin constructor fails.
std::int32_t FrameInitInPlace(void* memory);
std::int32_t FrameDeInitInPlace(EngineFrame* frame);

// A copy of the hierarchy below a root: header and modelling matrices, with plugin data through the plugins'
// copy callbacks. Siblings come out in the opposite order. Null when a copy cannot be made. While the copy is
// made each source frame's root field points at its copy, which plugins' copy callbacks may use; the KeepLinks
// form leaves them so for the caller, who puts them back with FrameRestoreRoots.
EngineFrame* FrameCloneHierarchy(EngineFrame* root);
EngineFrame* FrameCloneHierarchyKeepLinks(EngineFrame* root);
EngineFrame* FrameRestoreRoots(EngineFrame* frame);

// Detaches the child from any parent first.
EngineFrame* FrameAddChild(EngineFrame* parent, EngineFrame* child);
// The frame must have a parent; it becomes the root of its own hierarchy.
EngineFrame* FrameRemoveChild(EngineFrame* frame);
// Direct children (or attached objects), newest first, until the callback returns null. Each callback may
// detach or destroy what it is given.
EngineFrame* FrameForAllChildren(EngineFrame* frame, FrameCallback callback, void* data);
EngineFrame* FrameForAllObjects(EngineFrame* frame, FramedObjectCallback callback, void* data);
// 1 + the number of frames below.
std::int32_t FrameCount(EngineFrame* frame);
EngineFrame* FrameGetRoot(const EngineFrame* frame);
// The root's FrameDirtyWorld and FrameDirtyObjects bits.
std::uint32_t FrameGetDirtyFlags(const EngineFrame* frame);

// Moves the object to another frame (null for none), at the front of its objects, and marks that frame dirty.
FramedObject* ObjectSetFrame(FramedObject* object, EngineFrame* frame);
// Takes the object out of its frame's list just before it is destroyed; its parent field stays.
void ObjectRemoveFromFrame(FramedObject* object);

// The matrix operation on the modelling matrix, then FrameMarkDirty; an invalid combine mode leaves the matrix
// as it was but marks the frame all the same.
EngineFrame* FrameTranslate(EngineFrame* frame, const Vector3* offset, std::int32_t combine);
EngineFrame* FrameScale(EngineFrame* frame, const Vector3* scale, std::int32_t combine);
EngineFrame* FrameTransform(EngineFrame* frame, const Matrix* matrix, std::int32_t combine);
EngineFrame* FrameRotate(EngineFrame* frame, const Vector3* axis, float degrees, std::int32_t combine);
EngineFrame* FrameSetIdentity(EngineFrame* frame);
EngineFrame* FrameOrthoNormalize(EngineFrame* frame);
EngineFrame* FrameMarkDirty(EngineFrame* frame);

// The world matrix, brought up to date first.
Matrix* FrameGetWorldMatrix(EngineFrame* frame);
// Brings every dirty hierarchy up to date and tells the objects of each that their frames moved; a camera
// calls it as it begins its update.
std::int32_t FrameSyncDirty();

std::int32_t FrameRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                 PluginDestructor destructor, PluginCopy copy);
std::int32_t FrameGetPluginOffset(std::uint32_t pluginId);
// Keeps frames within sizeof(EngineFrame) + `extra` bytes (taken up to whole plugin blocks), so that memory
// for in-place frames can be set aside before the plugins are known; 0 once a frame plugin is registered.
std::int32_t FrameSetMaxPluginsSize(std::int32_t extra);
std::int32_t FrameValidatePlugins();
// The frame type's plugin registry, for its stream (the frame list).
PluginRegistry* FrameRegistry();

// The frame module: its free list lives from engine start to engine stop.
bool FrameModuleAttach();

} // namespace engine
