#pragma once

#include "engine/core/frame/Frame.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/sectors/World.h"

#include <cstdint>

namespace engine {

constexpr std::uint32_t kUserDataPluginId = 0x11F;

enum UserDataFormat : std::int32_t {
    UserDataInt = 1,
    UserDataReal = 2,
    UserDataString = 3,
};

// A named array of integers, reals or strings; the engine never looks inside.
struct UserDataArray {
    char* name; // owned; null for none
    std::int32_t format;
    std::int32_t numElements;
    void* data; // owned; strings are owned pointers, null for none
};

// What the plugin keeps on each frame, geometry and world sector.
struct UserDataList {
    std::int32_t count;
    UserDataArray* arrays;
};

// Registers the plugin on the engine, geometries, world sectors and frames; 1 on success.
std::int32_t UserDataPluginAttach();

// Add appends an array of zero elements (null strings) and answers its index, or -1 when memory runs out; the name
// is copied. Get answers null for an index outside the list; its pointer lasts until the owner's next Add.
std::int32_t FrameAddUserDataArray(EngineFrame* frame, const char* name, std::int32_t format, std::int32_t count);
std::int32_t FrameGetUserDataArrayCount(const EngineFrame* frame);
UserDataArray* FrameGetUserDataArray(const EngineFrame* frame, std::int32_t index);
std::int32_t GeometryAddUserDataArray(Geometry* geometry, const char* name, std::int32_t format, std::int32_t count);
std::int32_t GeometryGetUserDataArrayCount(const Geometry* geometry);
UserDataArray* GeometryGetUserDataArray(const Geometry* geometry, std::int32_t index);
std::int32_t WorldSectorAddUserDataArray(WorldSector* sector, const char* name, std::int32_t format,
                                         std::int32_t count);
std::int32_t WorldSectorGetUserDataArrayCount(const WorldSector* sector);
UserDataArray* WorldSectorGetUserDataArray(const WorldSector* sector, std::int32_t index);

// No checks of format or element index.
const char* UserDataArrayGetName(const UserDataArray* array);
std::int32_t UserDataArrayGetFormat(const UserDataArray* array);
std::int32_t UserDataArrayGetNumElements(const UserDataArray* array);
std::int32_t UserDataArrayGetInt(const UserDataArray* array, std::int32_t element);
float UserDataArrayGetReal(const UserDataArray* array, std::int32_t element);
const char* UserDataArrayGetString(const UserDataArray* array, std::int32_t element);
void UserDataArraySetInt(UserDataArray* array, std::int32_t element, std::int32_t value);
void UserDataArraySetReal(UserDataArray* array, std::int32_t element, float value);
// The element becomes a copy of the string (null for null, or when the copy cannot be made).
void UserDataArraySetString(UserDataArray* array, std::int32_t element, const char* value);
// The bytes of one element in the stream: 4 for the three formats, 0 for any other.
std::int32_t UserDataGetFormatSize(std::int32_t format);

} // namespace engine
