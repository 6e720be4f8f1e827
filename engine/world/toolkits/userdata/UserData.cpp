/*
 * Keeps named arrays of integers, reals or strings on frames, geometries and world sectors, by
 * reserving a small list inside each owner through the engine's plugin registration.
 * UserDataPluginAttach must succeed first, because it stores the byte offsets by which the other
 * functions find that list. The owners' create, destroy and copy callbacks then keep the list's
 * memory in step with the owner's life. The per-owner functions pick the offset of their owner
 * type and share one set of helpers, while the array accessors work directly on an array obtained
 * that way.
 */
#include "engine/world/toolkits/userdata/UserData.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/frame/FrameList.h"
#include "engine/world/toolkits/userdata/UserDataList.h"

#include <cstring>

namespace engine {
namespace {

// Byte offset of the list inside each owner type, -1 until registered. The helpers test for a
// negative offset, so before attachment Add answers -1, the count is 0 and Get answers null.
std::int32_t frameOffset = -1;
std::int32_t geometryOffset = -1;
std::int32_t sectorOffset = -1;

// The plugin keeps nothing on the engine itself (it registers with size 0), so opening and closing
// just hand the instance back.
void* Open(void* instance, std::int32_t, std::int32_t) {
    return instance;
}

void* Close(void* instance, std::int32_t, std::int32_t) {
    return instance;
}

void* Construct(void* owner, std::int32_t offset, std::int32_t) {
    // The owner's memory may hold anything at this point. Copy and Destruct both free the list
    // they find, so it must start as a valid empty one.
    UserDataListAt(owner, offset) = {0, nullptr};
    return owner;
}

void* Destruct(void* owner, std::int32_t offset, std::int32_t) {
    UserDataFreeList(UserDataListAt(owner, offset));
    return owner;
}

// A deep copy of one array; false when memory ran out (what was made stays in `to`).
bool CopyArray(UserDataArray& to, const UserDataArray& from) {
    to = {nullptr, from.format, from.numElements, nullptr};
    if (from.name != nullptr && (to.name = UserDataCopyText(from.name)) == nullptr) {
        return false;
    }
    if (from.data == nullptr || from.numElements <= 0) {
        return true;
    }
    const std::size_t bytes = UserDataElementBytes(from.format) * static_cast<std::size_t>(from.numElements);
    // Zero bytes means a format without a known element size: that counts as success with no data.
    // With a real size, reaching the return means the allocation failed, and the answer is false.
    if (bytes == 0 || (to.data = EngineCalloc(1, bytes)) == nullptr) {
        return bytes == 0;
    }
    if (from.format != UserDataString) {
        std::memcpy(to.data, from.data, bytes);
        return true;
    }
    bool copied = true;
    // Strings need their own copies, since both arrays will free their elements. A null element
    // stays null and is no failure; the loop runs on after a failed copy, so each slot ends as
    // null or an owned text.
    for (std::int32_t i = 0; i < from.numElements; ++i) {
        const char* text = static_cast<char* const*>(from.data)[i];
        char* copy = UserDataCopyText(text);
        copied = copied && (text == nullptr || copy != nullptr);
        static_cast<char**>(to.data)[i] = copy;
    }
    return copied;
}

void* Copy(void* destination, const void* source, std::int32_t offset, std::int32_t) {
    UserDataList& to = UserDataListAt(destination, offset);
    const UserDataList& from = UserDataListAt(source, offset);
    // The destination may already carry arrays, which would leak if overwritten. Source and
    // destination must be different owners, as this step would otherwise empty the source too.
    UserDataFreeList(to);
    if (from.count <= 0) {
        return destination;
    }
    to.arrays = static_cast<UserDataArray*>(EngineCalloc(static_cast<std::size_t>(from.count), sizeof(UserDataArray)));
    if (to.arrays == nullptr) {
        return nullptr;
    }
    bool copied = true;
    for (std::int32_t i = 0; i < from.count && copied; ++i) {
        // The count rises even after a failed copy, so the partial array is still freed with the
        // list. If the second of three arrays fails, the count is 2 and the third slot is never
        // looked at.
        copied = CopyArray(to.arrays[i], from.arrays[i]);
        to.count = i + 1;
    }
    return copied ? destination : nullptr;
}

// Allocates the elements before growing the list, so a failure of either allocation leaves the
// list as it was.
std::int32_t AddArray(void* owner, std::int32_t offset, const char* name, std::int32_t format, std::int32_t count) {
    if (offset < 0) {
        return -1;
    }
    UserDataList& list = UserDataListAt(owner, offset);
    // A count of zero or less, or an unknown format, gives no data block, yet the array is still
    // added with the count and format passed in. Five reals take 5 * 4 = 20 zeroed bytes.
    const std::size_t bytes = count > 0 ? UserDataElementBytes(format) * static_cast<std::size_t>(count) : 0;
    void* data = nullptr;
    if (bytes > 0 && (data = EngineCalloc(1, bytes)) == nullptr) {
        return -1;
    }
    // The result goes into a local first: when growing fails, list.arrays must still point at the
    // old block. With two arrays held, room is made for three and the new one lands at index 2.
    auto* arrays = static_cast<UserDataArray*>(
        EngineRealloc(list.arrays, sizeof(UserDataArray) * (static_cast<std::size_t>(list.count) + 1)));
    if (arrays == nullptr) {
        EngineFree(data);
        return -1;
    }
    list.arrays = arrays;
    arrays[list.count] = {UserDataCopyText(name), format, count, data};
    return list.count++;
}

std::int32_t CountOf(const void* owner, std::int32_t offset) {
    return offset < 0 ? 0 : UserDataListAt(owner, offset).count;
}

// Gives a writable array even from a const owner, because UserDataListAt casts the const away.
UserDataArray* ArrayOf(const void* owner, std::int32_t offset, std::int32_t index) {
    if (offset < 0) {
        return nullptr;
    }
    const UserDataList& list = UserDataListAt(owner, offset);
    return index >= 0 && index < list.count ? &list.arrays[index] : nullptr;
}

} // namespace

// The size in memory, which for strings depends on the platform's pointer size, unlike the size in
// the stream. Callers treat 0 as "no data can exist for this format".
std::size_t UserDataElementBytes(std::int32_t format) {
    switch (format) {
        case UserDataInt:
            return sizeof(std::int32_t);
        case UserDataReal:
            return sizeof(float);
        case UserDataString:
            return sizeof(char*);
        default:
            return 0;
    }
}

char* UserDataCopyText(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    // One byte more than the length, for the terminator: "abc" takes 4 bytes.
    const std::size_t size = engineInstance->stringFuncs.StrLength(text) + 1;
    auto* copy = static_cast<char*>(EngineMalloc(size));
    if (copy != nullptr) {
        engineInstance->stringFuncs.StrCopy(copy, size, text);
    }
    return copy;
}

// Frees the strings before the block that holds their pointers. Format and element count decide
// how the data is walked, so they must describe it truly whenever this runs. The array is reset
// afterwards so that no freed pointer stays behind.
void UserDataFreeArray(UserDataArray& array) {
    if (array.format == UserDataString && array.data != nullptr) {
        for (std::int32_t i = 0; i < array.numElements; ++i) {
            EngineFree(static_cast<char**>(array.data)[i]);
        }
    }
    EngineFree(array.data);
    EngineFree(array.name);
    array = {nullptr, 0, 0, nullptr};
}

void UserDataFreeList(UserDataList& list) {
    for (std::int32_t i = 0; i < list.count; ++i) {
        UserDataFreeArray(list.arrays[i]);
    }
    EngineFree(list.arrays);
    list = {0, nullptr};
}

// Registers the engine part first, then for each owner type the memory and its stream callbacks,
// and stops at the first failure. Nothing is undone then, so offsets obtained before the failure
// stay set.
std::int32_t UserDataPluginAttach() {
    if (EngineRegisterPlugin(0, kUserDataPluginId, Open, Close) < 0) {
        return 0;
    }
    geometryOffset = GeometryRegisterPlugin(sizeof(UserDataList), kUserDataPluginId, Construct, Destruct, Copy);
    if (geometryOffset < 0 || GeometryRegisterPluginStream(kUserDataPluginId, UserDataStreamRead, UserDataStreamWrite,
                                                           UserDataStreamGetSize) < 0) {
        return 0;
    }
    sectorOffset = WorldSectorRegisterPlugin(sizeof(UserDataList), kUserDataPluginId, Construct, Destruct, Copy);
    if (sectorOffset < 0 || WorldSectorRegisterPluginStream(kUserDataPluginId, UserDataStreamRead, UserDataStreamWrite,
                                                            UserDataStreamGetSize) < 0) {
        return 0;
    }
    frameOffset = FrameRegisterPlugin(sizeof(UserDataList), kUserDataPluginId, Construct, Destruct, Copy);
    if (frameOffset < 0 || FrameRegisterPluginStream(kUserDataPluginId, UserDataStreamRead, UserDataStreamWrite,
                                                     UserDataStreamGetSize) < 0) {
        return 0;
    }
    return 1;
}

// The three owner families differ only in the offset they pass. An offset belongs to one owner
// type and would point at unrelated memory in another.
std::int32_t FrameAddUserDataArray(EngineFrame* frame, const char* name, std::int32_t format, std::int32_t count) {
    return AddArray(frame, frameOffset, name, format, count);
}

std::int32_t FrameGetUserDataArrayCount(const EngineFrame* frame) {
    return CountOf(frame, frameOffset);
}

UserDataArray* FrameGetUserDataArray(const EngineFrame* frame, std::int32_t index) {
    return ArrayOf(frame, frameOffset, index);
}

std::int32_t GeometryAddUserDataArray(Geometry* geometry, const char* name, std::int32_t format, std::int32_t count) {
    return AddArray(geometry, geometryOffset, name, format, count);
}

std::int32_t GeometryGetUserDataArrayCount(const Geometry* geometry) {
    return CountOf(geometry, geometryOffset);
}

UserDataArray* GeometryGetUserDataArray(const Geometry* geometry, std::int32_t index) {
    return ArrayOf(geometry, geometryOffset, index);
}

std::int32_t WorldSectorAddUserDataArray(WorldSector* sector, const char* name, std::int32_t format,
                                         std::int32_t count) {
    return AddArray(sector, sectorOffset, name, format, count);
}

std::int32_t WorldSectorGetUserDataArrayCount(const WorldSector* sector) {
    return CountOf(sector, sectorOffset);
}

UserDataArray* WorldSectorGetUserDataArray(const WorldSector* sector, std::int32_t index) {
    return ArrayOf(sector, sectorOffset, index);
}

const char* UserDataArrayGetName(const UserDataArray* array) {
    return array->name;
}

std::int32_t UserDataArrayGetFormat(const UserDataArray* array) {
    return array->format;
}

std::int32_t UserDataArrayGetNumElements(const UserDataArray* array) {
    return array->numElements;
}

// The element must lie in 0 to numElements - 1. An array added with a count of 0 has null data, so
// there is no element to ask for.
std::int32_t UserDataArrayGetInt(const UserDataArray* array, std::int32_t element) {
    return static_cast<const std::int32_t*>(array->data)[element];
}

float UserDataArrayGetReal(const UserDataArray* array, std::int32_t element) {
    return static_cast<const float*>(array->data)[element];
}

const char* UserDataArrayGetString(const UserDataArray* array, std::int32_t element) {
    return static_cast<char* const*>(array->data)[element];
}

void UserDataArraySetInt(UserDataArray* array, std::int32_t element, std::int32_t value) {
    static_cast<std::int32_t*>(array->data)[element] = value;
}

void UserDataArraySetReal(UserDataArray* array, std::int32_t element, float value) {
    static_cast<float*>(array->data)[element] = value;
}

void UserDataArraySetString(UserDataArray* array, std::int32_t element, const char* value) {
    char*& slot = static_cast<char**>(array->data)[element];
    // The old text goes first, so the value passed in must not point into the text this element
    // holds now.
    EngineFree(slot);
    slot = UserDataCopyText(value);
}

// A string counts as its 4-byte length word alone; its characters come on top. This differs from
// UserDataElementBytes, which gives the size of a pointer for strings.
std::int32_t UserDataGetFormatSize(std::int32_t format) {
    return format >= UserDataInt && format <= UserDataString ? 4 : 0;
}

} // namespace engine
