#pragma once

#include <cstdint>

namespace engine {

// Fixed-size elements gathered one or a few at a time, in storage from the engine's memory functions that grows
// by a quarter as it fills. Addresses handed out stay valid only until the next append.
struct GrowableArray {
    void* elements;
    std::int32_t count;
    std::int32_t capacity;
    std::int32_t elementSize;
};

// Null when the element size is not positive or memory runs out.
GrowableArray* GrowableArrayCreate(std::int32_t elementSize);
GrowableArray* GrowableArrayClear(GrowableArray* array);
// The address of the new element(s); null when the storage cannot grow (the array is left as it was) or when n is
// negative.
void* GrowableArrayAppend(GrowableArray* array);
void* GrowableArrayAppendN(GrowableArray* array, std::int32_t n);
// 0, changing nothing, for an index outside the elements in use.
std::int32_t GrowableArrayRemoveAt(GrowableArray* array, std::int32_t index);
// Drops the last n elements; more than there are empties the array, a negative n changes nothing.
GrowableArray* GrowableArrayTruncate(GrowableArray* array, std::int32_t n);
// The storage, or null while no element is in use.
void* GrowableArrayGetElements(const GrowableArray* array);
std::int32_t GrowableArrayGetCount(const GrowableArray* array);
// Null for an index outside the elements in use.
void* GrowableArrayGetElement(const GrowableArray* array, std::int32_t index);
std::int32_t GrowableArrayDestroy(GrowableArray* array);
// Frees the record and hands its storage to the caller (for GrowableArrayFreeElements); null, with the storage
// freed, when no element is in use.
void* GrowableArrayDestroyKeepElements(GrowableArray* array);
std::int32_t GrowableArrayFreeElements(void* elements);

} // namespace engine
