#pragma once

#include "engine/world/toolkits/lod/LodAtomic.h"

namespace engine {

// The bytes of the record in the stream: sixteen 32-bit words.
constexpr std::uint32_t kLodStructBytes = 64;

// The atomic's record, or null.
LODAtomicData* LodRecordOf(const Atomic* atomic);
// A record from the plugin's free list in its initial state (no geometries); null when none can be had.
LODAtomicData* LodTakeRecord();
void LodSetRecord(Atomic* atomic, LODAtomicData* record);
// Unhooks the atomic, releases its level geometries and returns its record, when it has one.
void LodDropRecord(Atomic* atomic);

// The atomic plugin's stream callbacks.
Stream* LodStreamRead(Stream* stream, std::uint32_t length, void* atomic, std::int32_t offset, std::int32_t size);
Stream* LodStreamWrite(Stream* stream, std::uint32_t length, const void* atomic, std::int32_t offset,
                       std::int32_t size);
std::int32_t LodStreamGetSize(const void* atomic, std::int32_t offset, std::int32_t size);

} // namespace engine
