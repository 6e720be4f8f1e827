/*
 * Makes, destroys and copies the frames of the transform hierarchy and holds the free list they
 * come from. ModuleStart creates that list and empties the engine's dirty-frame list, and until
 * the free list exists no frame can be made. New frames go through Construct, whether their memory
 * is the free list's or the caller's, and the FrameInPlace flag it sets decides later whether
 * ReturnMemory gives anything back. Cloning borrows the source frames' root fields as a temporary
 * map from source to copy.
 */
#include "engine/core/frame/Frame.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/frame/FrameWalk.h"

#include <new>

namespace engine {
namespace {

constexpr std::int32_t kFramesPerBlock = 50;

struct FrameModule {
    FreeList* frames;
};

// Kept outside the module's own block, so that plugins can be registered before the engine starts;
// ModuleStart sizes the free list from objectSize as it stands then.
PluginRegistry frameRegistry = MakePluginRegistry(sizeof(EngineFrame));
std::int32_t moduleOffset = -1;

FrameModule* Module() {
    return static_cast<FrameModule*>(EnginePluginData(moduleOffset));
}

void* ModuleStart(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<FrameModule*>(static_cast<std::byte*>(instance) + offset);
    module->frames = FreeListCreate(frameRegistry.objectSize, kFramesPerBlock, alignof(EngineFrame));
    // The list head lives in the engine instance and is a ring: it must link to itself before the
    // first FrameMarkDirty inserts a root.
    LinkInitList(static_cast<EngineInstance*>(instance)->dirtyFrames);
    return module->frames != nullptr ? instance : nullptr;
}

void* ModuleStop(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<FrameModule*>(static_cast<std::byte*>(instance) + offset);
    if (module->frames != nullptr) {
        FreeListDestroy(module->frames);
        module->frames = nullptr;
    }
    return instance;
}

// Sets up a frame linked to nothing, with the header's first bytes and the modelling matrix given, and
// constructs its plugins; false when a constructor fails, for a frame whose plugins are not all constructed
// could not be destroyed safely. Only `placement` says whether the frame is in place: a copy of an in-place
// frame is not.
bool Construct(EngineFrame* frame, const EngineFrame* header, const Matrix& modelling, std::uint8_t placement) {
    *frame = {};
    if (header != nullptr) {
        frame->type = header->type;
        frame->subType = header->subType;
        frame->flags = header->flags;
        frame->privateFlags = header->privateFlags & static_cast<std::uint8_t>(~FrameInPlace);
    }
    frame->privateFlags |= placement;
    frame->modelling = modelling;
    frame->world = kMatrixIdentity;
    LinkInitList(frame->objects);
    frame->root = frame;
    return PluginRegistryInitObject(&frameRegistry, frame) != nullptr;
}

EngineFrame* NewFrame(const EngineFrame* header, const Matrix& modelling) {
    FrameModule* module = Module();
    if (module == nullptr || module->frames == nullptr) {
        return nullptr;
    }
    auto* frame = static_cast<EngineFrame*>(engineInstance->freeListAlloc(module->frames));
    if (frame == nullptr) {
        return nullptr;
    }
    if (!Construct(frame, header, modelling, 0)) {
        engineInstance->freeListFree(module->frames, frame);
        return nullptr;
    }
    return frame;
}

void ReturnMemory(EngineFrame* frame) {
    if ((frame->privateFlags & FrameInPlace) == 0) {
        engineInstance->freeListFree(Module()->frames, frame);
    }
}

void UnlinkDirty(EngineFrame* frame) {
    // A null next means that the link is in no list, which is how Construct leaves it.
    if (frame->dirtyLink.next != nullptr) {
        LinkRemove(frame->dirtyLink);
    }
}

// Objects left on a frame that goes would otherwise point at freed memory.
void DetachObjects(EngineFrame* frame) {
    while (!LinkListIsEmpty(frame->objects)) {
        FramedObject* object = ObjectOfFrameLink(frame->objects.next);
        LinkRemove(object->inFrame);
        object->parent = nullptr;
    }
}

// One frame of a hierarchy that goes as a whole: its parent and children go too.
void Release(EngineFrame* frame) {
    PluginRegistryDeinitObject(&frameRegistry, frame);
    UnlinkDirty(frame);
    DetachObjects(frame);
    ReturnMemory(frame);
}

// A frame that goes alone: it leaves its parent, and its children become roots.
void TakeDown(EngineFrame* frame) {
    PluginRegistryDeinitObject(&frameRegistry, frame);
    if (frame->parent != nullptr) {
        // This makes the frame a root and marks it dirty, which puts it on the dirty-frame list.
        // UnlinkDirty has to come afterwards, or the list would keep a link inside memory that is
        // about to go.
        FrameRemoveChild(frame);
    }
    UnlinkDirty(frame);
    for (EngineFrame* child = frame->firstChild; child != nullptr;) {
        // Read before nextSibling is cleared, or the loop would end after the first child.
        EngineFrame* next = child->nextSibling;
        child->parent = nullptr;
        child->nextSibling = nullptr;
        SetRootBelow(child, child);
        child = next;
    }
    DetachObjects(frame);
}

// Works in two passes: the first makes and links all the copies, the second runs the plugins' copy
// callbacks. A callback can thus reach the copy of any frame in the hierarchy, not just of those
// visited before it.
EngineFrame* CloneHierarchy(EngineFrame* root, bool keepLinks) {
    EngineFrame* copyRoot = NewFrame(root, root->modelling);
    if (copyRoot == nullptr) {
        return nullptr;
    }
    // Each source frame's root field names its copy, so a parent's copy is found through the parent.
    root->root = copyRoot;
    bool failed = false;
    ForFramesBelow(
        root,
        [&failed](EngineFrame* source) {
            // Once a copy has failed, the rest of the walk must do nothing: a frame below the
            // failed one has a parent whose root field does not name a copy.
            if (failed) {
                return;
            }
            EngineFrame* copy = NewFrame(source, source->modelling);
            if (copy == nullptr) {
                failed = true;
                return;
            }
            EngineFrame* parent = source->parent->root;
            copy->parent = parent;
            copy->root = parent->root;
            // Adding at the front reverses the siblings: sources A, B, C come out as C, B, A.
            copy->nextSibling = parent->firstChild;
            parent->firstChild = copy;
            source->root = copy;
        },
        [](EngineFrame*) {});
    if (failed) {
        // Each copy is linked to its parent as soon as it is made, so destroying from copyRoot
        // reaches all of them. The source's roots must be put back too, since FrameMarkDirty
        // follows them.
        FrameDestroyHierarchy(copyRoot);
        FrameRestoreRoots(root);
        return nullptr;
    }
    PluginRegistryCopyObject(&frameRegistry, copyRoot, root);
    ForFramesBelow(
        root, [](EngineFrame* source) { PluginRegistryCopyObject(&frameRegistry, source->root, source); },
        [](EngineFrame*) {});
    if (!keepLinks) {
        FrameRestoreRoots(root);
    }
    // Construct copied these bits from the source, but the copy is on no dirty list. With both
    // still set (0x3), FrameMarkDirty would take the copy for listed already and not insert it,
    // and FrameSyncDirty would miss it.
    copyRoot->privateFlags &= ~(FrameDirtyWorld | FrameDirtyObjects);
    // Marking the root is enough to have every world matrix in the copy computed, because frames
    // below inherit the change.
    FrameMarkDirty(copyRoot);
    return copyRoot;
}

} // namespace

EngineFrame* FrameCreate() {
    return NewFrame(nullptr, kMatrixIdentity);
}

std::int32_t FrameDestroy(EngineFrame* frame) {
    TakeDown(frame);
    ReturnMemory(frame);
    return 1;
}

std::int32_t FrameDestroyHierarchy(EngineFrame* root) {
    // Frames are released in the second callback, which runs once a frame's children are done, so
    // the walk does not pass through freed frames. The root comes last, as the walk covers only
    // what is below it.
    ForFramesBelow(
        root, [](EngineFrame*) {}, Release);
    Release(root);
    return 1;
}

std::int32_t FrameInitInPlace(void* memory) {
    // No memory is taken from the free list here; its presence shows that the frame module has
    // started.
    FrameModule* module = Module();
    if (module == nullptr || module->frames == nullptr) {
        return 0;
    }
    auto* frame = ::new (memory) EngineFrame;
    return Construct(frame, nullptr, kMatrixIdentity, FrameInPlace) ? 1 : 0;
}

std::int32_t FrameDeInitInPlace(EngineFrame* frame) {
    TakeDown(frame);
    return 1;
}

EngineFrame* FrameCloneHierarchy(EngineFrame* root) {
    return CloneHierarchy(root, false);
}

EngineFrame* FrameCloneHierarchyKeepLinks(EngineFrame* root) {
    return CloneHierarchy(root, true);
}

EngineFrame* FrameRestoreRoots(EngineFrame* frame) {
    // A frame with a parent takes over the parent's root, so that one must already be right. After
    // a clone that kept its links, start from the source root.
    SetRootBelow(frame, frame->parent != nullptr ? frame->parent->root : frame);
    return frame;
}

std::int32_t FrameRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                 PluginDestructor destructor, PluginCopy copy) {
    return PluginRegistryAddPlugin(&frameRegistry, size, pluginId, constructor, destructor, copy);
}

std::int32_t FrameGetPluginOffset(std::uint32_t pluginId) {
    return PluginRegistryGetPluginOffset(&frameRegistry, pluginId);
}

std::int32_t FrameSetMaxPluginsSize(std::int32_t extra) {
    return PluginRegistrySetMaxSize(&frameRegistry, PluginBlockSize(extra));
}

std::int32_t FrameValidatePlugins() {
    return 1;
}

PluginRegistry* FrameRegistry() {
    return &frameRegistry;
}

bool FrameModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(FrameModule), CoreModuleFrames, ModuleStart, ModuleStop);
    return moduleOffset >= 0;
}

} // namespace engine
