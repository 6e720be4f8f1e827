/*
 * Keeps equal-sized raw elements in one contiguous block and hands out addresses into it for the
 * caller to fill. Creation makes the record and a first block; appends check the capacity, have
 * Reserve move the block when room runs out, and then raise the count. Removal and truncation
 * lower the count and leave the capacity alone. Destruction frees block and record together, or
 * leaves the block with the caller to free separately.
 */
#include "engine/world/toolkits/GrowableArray.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"

#include <cstddef>
#include <cstring>
#include <limits>

namespace engine {
namespace {

constexpr std::int32_t kFirstCapacity = 20;
// Growth adds capacity / 4 in integer division: 20 becomes 25, then 31, then 38. As capacity
// starts at 20, the step is at least 5 and cannot round down to nothing.
constexpr std::int32_t kGrowthDivisor = 4;

std::byte* Element(const GrowableArray* array, std::int32_t index) {
    return static_cast<std::byte*>(array->elements) + std::size_t(index) * std::size_t(array->elementSize);
}

// Moves the storage to hold `capacity` elements; a capacity no size can describe is refused as out of memory.
bool Reserve(GrowableArray* array, std::int64_t capacity) {
    // Multiplied in 64 bits, so an oversized request shows as a large number to refuse instead of
    // wrapping to a small one.
    const std::int64_t bytes = capacity * array->elementSize;
    if (capacity > std::numeric_limits<std::int32_t>::max() ||
        bytes > std::int64_t{std::numeric_limits<std::int32_t>::max()}) {
        RaiseCoreError(ErrorOutOfMemory, bytes);
        return false;
    }
    void* moved = EngineRealloc(array->elements, static_cast<std::size_t>(bytes));
    if (moved == nullptr) {
        return false;
    }
    // Stored after the null check, so a failed move leaves the old pointer and capacity in force.
    array->elements = moved;
    array->capacity = static_cast<std::int32_t>(capacity);
    return true;
}

} // namespace

GrowableArray* GrowableArrayCreate(std::int32_t elementSize) {
    if (elementSize <= 0) {
        RaiseCoreError(ErrorMissingArgument);
        return nullptr;
    }
    auto* array = static_cast<GrowableArray*>(EngineMalloc(sizeof(GrowableArray)));
    if (array == nullptr) {
        return nullptr;
    }
    *array = {nullptr, 0, 0, elementSize};
    // The block is still null here, so this first reallocation acts as a plain allocation.
    if (!Reserve(array, kFirstCapacity)) {
        EngineFree(array);
        return nullptr;
    }
    return array;
}

GrowableArray* GrowableArrayClear(GrowableArray* array) {
    array->count = 0;
    return array;
}

void* GrowableArrayAppend(GrowableArray* array) {
    if (array->count >= array->capacity &&
        !Reserve(array, std::int64_t{array->capacity} + array->capacity / kGrowthDivisor)) {
        return nullptr;
    }
    // The address is that of the old count. Its bytes are not cleared and may still hold an
    // element removed earlier.
    return Element(array, array->count++);
}

void* GrowableArrayAppendN(GrowableArray* array, std::int32_t n) {
    if (n < 0) {
        RaiseCoreError(ErrorInvalidMode);
        return nullptr;
    }
    // Grows even when the new elements would exactly fill the block: with capacity 20, count 18
    // and n 2, it becomes 20 + 2 + 5 = 27.
    if (std::int64_t{array->count} + n >= array->capacity &&
        !Reserve(array, std::int64_t{array->capacity} + n + array->capacity / kGrowthDivisor)) {
        return nullptr;
    }
    std::byte* first = Element(array, array->count);
    array->count += n;
    return first;
}

std::int32_t GrowableArrayRemoveAt(GrowableArray* array, std::int32_t index) {
    if (index < 0 || index >= array->count) {
        return 0;
    }
    // Closes the gap one slot at a time, keeping the order. Source and destination are one whole
    // element apart, so memcpy sees no overlap.
    for (std::int32_t i = index; i + 1 < array->count; ++i) {
        std::memcpy(Element(array, i), Element(array, i + 1), std::size_t(array->elementSize));
    }
    --array->count;
    return 1;
}

GrowableArray* GrowableArrayTruncate(GrowableArray* array, std::int32_t n) {
    if (n > array->count) {
        array->count = 0;
    } else if (n > 0) {
        array->count -= n;
    }
    return array;
}

void* GrowableArrayGetElements(const GrowableArray* array) {
    return array->count != 0 ? array->elements : nullptr;
}

std::int32_t GrowableArrayGetCount(const GrowableArray* array) {
    return array->count;
}

void* GrowableArrayGetElement(const GrowableArray* array, std::int32_t index) {
    if (index < 0 || index >= array->count) {
        return nullptr;
    }
    return Element(array, index);
}

std::int32_t GrowableArrayDestroy(GrowableArray* array) {
    if (array->elements != nullptr && array->capacity != 0) {
        EngineFree(array->elements);
    }
    EngineFree(array);
    return 1;
}

void* GrowableArrayDestroyKeepElements(GrowableArray* array) {
    void* elements = array->elements;
    if (array->count == 0) {
        // The caller gets null for an empty array and could not free the block, so it goes here.
        EngineFree(elements);
        elements = nullptr;
    }
    EngineFree(array);
    return elements;
}

std::int32_t GrowableArrayFreeElements(void* elements) {
    EngineFree(elements);
    return 1;
}

} // namespace engine
