#pragma once

#include "world/file/WorldStream.h"

#include <cstdint>

// Single fields of the world file: 32-bit little-endian integers and IEEE single floats, 16-bit indices and pixels.
// A read that fails leaves the value unchanged and answers false.
bool ReadInt32(WorldStream& stream, std::int32_t& value);
bool ReadFloat(WorldStream& stream, float& value);
bool ReadUint16(WorldStream& stream, std::uint16_t& value);
void WriteInt32(WorldStream& stream, std::int32_t value);
void WriteFloat(WorldStream& stream, float value);
void WriteUint16(WorldStream& stream, std::uint16_t value);
// Moves the position on by `count` bytes; false, not moving, when fewer are left.
bool SkipBytes(WorldStream& stream, std::int64_t count);
