/*
 * Gives an atomic up to ten geometries and puts one of them in place at each draw. A pointer
 * inside the atomic leads to a record from a free list; most setters make that record on demand
 * and put LodRender in the atomic's render slot, keeping the callback it replaces. A draw then
 * asks the record's level callback for a level, sets that level's geometry on the atomic and goes
 * on to the saved callback. The plugin must be attached and opened first, because the offset and
 * the free list held here are what every record depends on.
 */
#include "engine/world/toolkits/lod/LodAtomic.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/world/toolkits/lod/LodAtomicRecord.h"

#include <cstddef>

namespace engine {
namespace {

constexpr std::int32_t kRecordsPerBlock = 64;
constexpr std::int32_t kTopLevel = kLodLevelCount - 1;
constexpr float kUnset = -1.0f;

// Byte offset of the record pointer within an atomic. It is negative until the plugin is attached,
// and LodRecordOf and RecordFor test for that before they touch an atomic.
std::int32_t atomicOffset = -1;
FreeList* records = nullptr;
Camera* lodCamera = nullptr;

// Returns the slot itself rather than its value, so callers can also store a new record or null
// through it.
LODAtomicData*& RecordAt(const void* atomic, std::int32_t offset) {
    return *reinterpret_cast<LODAtomicData**>(static_cast<std::byte*>(const_cast<void*>(atomic)) + offset);
}

void* Open(void* instance, std::int32_t, std::int32_t) {
    records = FreeListCreate(sizeof(LODAtomicData), kRecordsPerBlock, 0);
    return records != nullptr ? instance : nullptr;
}

void* Close(void* instance, std::int32_t, std::int32_t) {
    if (records != nullptr) {
        FreeListDestroy(records);
        // Once this is null LodTakeRecord hands out nothing, so no record is asked of a destroyed
        // list.
        records = nullptr;
    }
    return instance;
}

// Drops one reference per filled slot. A geometry that sits in two levels holds two references and
// is released twice.
void ReleaseLevels(LODAtomicData& record) {
    for (Geometry*& geometry : record.levels) {
        if (geometry != nullptr) {
            GeometryDestroy(geometry);
            geometry = nullptr;
        }
    }
}

// The slot must start as null, since null is how the other functions recognise an atomic without a
// record.
void* Construct(void* atomic, std::int32_t offset, std::int32_t) {
    RecordAt(atomic, offset) = nullptr;
    return atomic;
}

void* Destruct(void* atomic, std::int32_t, std::int32_t) {
    LodDropRecord(static_cast<Atomic*>(atomic));
    return atomic;
}

void* Copy(void* destination, const void* source, std::int32_t offset, std::int32_t) {
    // A source without a record leaves the destination as it is, including a record it may already
    // have.
    const LODAtomicData* from = RecordAt(source, offset);
    if (from == nullptr) {
        return destination;
    }
    LODAtomicData*& to = RecordAt(destination, offset);
    if (to == nullptr && (to = LodTakeRecord()) == nullptr) {
        return nullptr;
    }
    // The destination's old references must go before the assignment overwrites their pointers.
    // The assignment copies pointers only, so the loop after it takes the second owner's reference
    // on each geometry.
    ReleaseLevels(*to);
    *to = *from;
    for (Geometry* geometry : to->levels) {
        if (geometry != nullptr) {
            GeometryAddRef(geometry);
        }
    }
    return destination;
}

// The record, made when the atomic has none: its geometry becomes level 0.
LODAtomicData* RecordFor(Atomic* atomic) {
    if (atomicOffset < 0) {
        return nullptr;
    }
    LODAtomicData*& record = RecordAt(atomic, atomicOffset);
    // The slot is filled inside the condition, so level 0 is seeded only by the call that makes
    // the record. If no record can be had, the slot stays null and so does the result.
    if (record == nullptr && (record = LodTakeRecord()) != nullptr && atomic->geometry != nullptr) {
        record->levels[0] = GeometryAddRef(atomic->geometry);
    }
    return record;
}

// Steps 1 to 3 of a draw: the level asked for, its geometry on the atomic. The level's geometry, which may be null.
Geometry* ChooseLevel(Atomic* atomic, LODAtomicData& record) {
    std::int32_t level = record.levelCallback != nullptr ? record.levelCallback(atomic) : -1;
    if (level < 0) {
        // Before any level was chosen there is none to keep: the finest stands in.
        level = record.currentLevel >= 0 ? record.currentLevel : 0;
    }
    // This follows the fallback so that it covers both sources: a callback answer of 12 becomes 9,
    // and so does a current level above 9 that came from a stream.
    if (level > kTopLevel) {
        level = kTopLevel;
    }
    Geometry* geometry = record.levels[level];
    // Setting is skipped when the geometry is already in place. An empty level sets null, and the
    // atomic's former geometry lives on only through references held elsewhere, such as its own
    // level slot.
    if (geometry != atomic->geometry) {
        AtomicSetGeometry(atomic, geometry, 0);
    }
    record.currentLevel = level;
    return geometry;
}

// Takes the place of the atomic's render callback. Without a record there is no saved callback to
// go on to, so the default render is used; a level without geometry draws nothing and returns
// null.
Atomic* LodRender(Atomic* atomic) {
    LODAtomicData* record = LodRecordOf(atomic);
    if (record == nullptr) {
        return AtomicDefaultRender(atomic);
    }
    if (ChooseLevel(atomic, *record) == nullptr) {
        return nullptr;
    }
    return record->savedRender != nullptr ? record->savedRender(atomic) : atomic;
}

} // namespace

LODAtomicData* LodRecordOf(const Atomic* atomic) {
    return atomicOffset < 0 ? nullptr : RecordAt(atomic, atomicOffset);
}

LODAtomicData* LodTakeRecord() {
    if (records == nullptr) {
        return nullptr;
    }
    auto* record = static_cast<LODAtomicData*>(engineInstance->freeListAlloc(records));
    // A new record is not hooked and uses the default level callback. Its current level of -1
    // means that none has been chosen yet.
    if (record != nullptr) {
        *record = {0, nullptr, LODAtomicDefaultLevel, kUnset, kUnset, -1, {}};
    }
    return record;
}

// Overwrites the slot without releasing what was in it, so the caller drops the old record first.
// The offset is not tested either: the plugin must be attached.
void LodSetRecord(Atomic* atomic, LODAtomicData* record) {
    RecordAt(atomic, atomicOffset) = record;
}

void LodDropRecord(Atomic* atomic) {
    LODAtomicData*& record = RecordAt(atomic, atomicOffset);
    if (record != nullptr) {
        // Unhooking comes first because the saved callback is stored in the record and would be
        // lost once that is freed.
        LODAtomicUnHookRender(atomic);
        ReleaseLevels(*record);
        engineInstance->freeListFree(records, record);
        record = nullptr;
    }
}

// Registers with the engine, then with atomics, then with the stream, and gives 0 at the first
// step that is refused.
std::int32_t LODAtomicPluginAttach() {
    lodCamera = nullptr;
    records = nullptr;
    if (EngineRegisterPlugin(0, kLodPluginId, Open, Close) < 0) {
        return 0;
    }
    atomicOffset = AtomicRegisterPlugin(sizeof(LODAtomicData*), kLodPluginId, Construct, Destruct, Copy);
    if (atomicOffset < 0 ||
        AtomicRegisterPluginStream(kLodPluginId, LodStreamRead, LodStreamWrite, LodStreamGetSize) < 0) {
        return 0;
    }
    return 1;
}

Atomic* LODAtomicSetGeometry(Atomic* atomic, std::int32_t level, Geometry* geometry) {
    if (level < 0 || level > kTopLevel) {
        return nullptr;
    }
    LODAtomicData* record = RecordFor(atomic);
    if (record == nullptr) {
        return nullptr;
    }
    // The new reference is taken before the old one is dropped, so setting the geometry a level
    // already has cannot free it in between.
    if (geometry != nullptr) {
        GeometryAddRef(geometry);
    }
    if (record->levels[level] != nullptr) {
        GeometryDestroy(record->levels[level]);
    }
    record->levels[level] = geometry;
    return LODAtomicHookRender(atomic);
}

Geometry* LODAtomicGetGeometry(const Atomic* atomic, std::int32_t level) {
    const LODAtomicData* record = LodRecordOf(atomic);
    return record != nullptr && level >= 0 && level <= kTopLevel ? record->levels[level] : nullptr;
}

Atomic* LODAtomicSetRange(Atomic* atomic, float farRange) {
    LODAtomicData* record = RecordFor(atomic);
    if (record == nullptr) {
        return nullptr;
    }
    record->farRange = farRange;
    // Turns a depth into a level number by one multiplication: a range of 200 gives 0.05, so a
    // depth of 50 becomes 2.5, which is level 2. A range of 0 gives an infinite scale, which
    // LODAtomicDefaultLevel copes with.
    record->levelScale = static_cast<float>(kLodLevelCount) / farRange;
    return LODAtomicHookRender(atomic);
}

float LODAtomicGetRange(const Atomic* atomic) {
    const LODAtomicData* record = LodRecordOf(atomic);
    return record != nullptr ? record->farRange : kUnset;
}

// A null callback holds the level still: ChooseLevel then keeps the current one, or takes level 0
// if none was chosen.
Atomic* LODAtomicSetLevelCallback(Atomic* atomic, LODAtomicLevelCallback callback) {
    LODAtomicData* record = RecordFor(atomic);
    if (record == nullptr) {
        return nullptr;
    }
    record->levelCallback = callback;
    return LODAtomicHookRender(atomic);
}

// Works only on an existing record and does not make one, unlike the setters above.
Atomic* LODAtomicSetCurrentLevel(Atomic* atomic, std::int32_t level) {
    LODAtomicData* record = LodRecordOf(atomic);
    if (record == nullptr || level < 0 || level > kTopLevel) {
        return nullptr;
    }
    if (level != record->currentLevel) {
        AtomicSetGeometry(atomic, record->levels[level], 0);
    }
    record->currentLevel = level;
    return LODAtomicUnHookRender(atomic);
}

std::int32_t LODAtomicGetCurrentLevel(const Atomic* atomic) {
    const LODAtomicData* record = LodRecordOf(atomic);
    return record != nullptr ? record->currentLevel : -1;
}

Atomic* LODAtomicSelectLevel(Atomic* atomic) {
    LODAtomicData* record = LodRecordOf(atomic);
    return record != nullptr && ChooseLevel(atomic, *record) != nullptr ? atomic : nullptr;
}

// A null from the callback ends the walk early, yet the atomic is still returned. A geometry used
// by several levels is visited once for each.
Atomic* LODAtomicForAllGeometries(Atomic* atomic, LODGeometryCallback callback, void* data) {
    const LODAtomicData* record = LodRecordOf(atomic);
    if (record == nullptr) {
        return nullptr;
    }
    for (Geometry* geometry : record->levels) {
        if (geometry != nullptr && callback(geometry, data) == nullptr) {
            break;
        }
    }
    return atomic;
}

Atomic* LODAtomicHookRender(Atomic* atomic) {
    LODAtomicData* record = LodRecordOf(atomic);
    if (record == nullptr) {
        return nullptr;
    }
    // The flag keeps a second call from saving LodRender as its own saved callback, which would
    // make it call itself without end.
    if (record->hooked == 0) {
        record->savedRender = atomic->render;
        atomic->render = LodRender;
        record->hooked = 1;
    }
    return atomic;
}

Atomic* LODAtomicUnHookRender(Atomic* atomic) {
    LODAtomicData* record = LodRecordOf(atomic);
    if (record == nullptr) {
        return nullptr;
    }
    if (record->hooked != 0) {
        if (record->savedRender != nullptr) {
            // Whatever is in the render slot is replaced, so a callback set there after hooking is
            // lost.
            atomic->render = record->savedRender;
        }
        record->hooked = 0;
        record->savedRender = nullptr;
    }
    return atomic;
}

void LODAtomicSetCamera(Camera* camera) {
    lodCamera = camera;
}

Camera* LODAtomicGetCamera() {
    return lodCamera;
}

std::int32_t LODAtomicDefaultLevel(Atomic* atomic) {
    const LODAtomicData* record = LodRecordOf(atomic);
    const Camera* camera = engineInstance != nullptr ? engineInstance->currentCamera : nullptr;
    if (record == nullptr || camera == nullptr || camera->object.parent == nullptr ||
        AtomicGetFrame(atomic) == nullptr) {
        return -1;
    }
    const Vector3 place = FrameGetWorldMatrix(AtomicGetFrame(atomic))->position;
    const Matrix* view = FrameGetWorldMatrix(camera->object.parent);
    // This is the depth along the camera's view direction, not the distance, so an atomic far off
    // to the side can still get a fine level. Behind the camera it is negative for a positive
    // range and gives level 0.
    const float depth = Vector3Dot(Vector3Sub(place, view->position), view->at) * record->levelScale;
    // Also catches a depth that is not a number (a range of 0 at the camera's place).
    if (!(depth >= 0.0f)) {
        return 0;
    }
    // The upper bound is tested before the conversion, because a huge or infinite float has no
    // valid integer value. The conversion cuts off the fraction: 6.5 gives level 6.
    return depth >= static_cast<float>(kLodLevelCount) ? kTopLevel : static_cast<std::int32_t>(depth);
}

} // namespace engine
