#pragma once

#include "engine/world/toolkits/userdata/UserData.h"

#include <cstddef>

namespace engine {

// The list's memory, shared by the owners' plugin callbacks and the stream.

// Bytes of one element in memory (a string is a pointer).
std::size_t UserDataElementBytes(std::int32_t format);
// A copy of a terminated text from the engine's memory; null for null or when memory runs out.
char* UserDataCopyText(const char* text);
void UserDataFreeArray(UserDataArray& array);
void UserDataFreeList(UserDataList& list);

inline UserDataList& UserDataListAt(const void* owner, std::int32_t offset) {
    return *reinterpret_cast<UserDataList*>(static_cast<std::byte*>(const_cast<void*>(owner)) + offset);
}

// The owners' stream callbacks.
Stream* UserDataStreamRead(Stream* stream, std::uint32_t length, void* owner, std::int32_t offset, std::int32_t size);
Stream* UserDataStreamWrite(Stream* stream, std::uint32_t length, const void* owner, std::int32_t offset,
                            std::int32_t size);
std::int32_t UserDataStreamGetSize(const void* owner, std::int32_t offset, std::int32_t size);

} // namespace engine
