#pragma once

#include <cstdint>

namespace engine {

struct Raster;
struct Cluster;

// Bits of a render-state record's flags.
constexpr std::uint32_t RenderStateRecordPerspective = 0x1;
constexpr std::uint32_t RenderStateRecordZTest = 0x2;
constexpr std::uint32_t RenderStateRecordZWrite = 0x4;
constexpr std::uint32_t RenderStateRecordVertexAlpha = 0x8;
constexpr std::uint32_t RenderStateRecordDeferTranslucent = 0x20;

// The render states a batch is to be drawn with, as it travels in a pipeline's render-state cluster. The words
// hold the values of the engine's render states (engine/core/base/RenderStateIds.h).
struct RenderStateRecord {
    std::uint32_t flags;
    std::uint32_t shadeMode;
    std::uint32_t srcBlend;
    std::uint32_t destBlend;
    Raster* textureRaster; // null for none
    std::uint32_t addressU;
    std::uint32_t addressV;
    std::uint32_t textureFilter;
    std::uint32_t borderColor;
    std::uint32_t fogType;
    std::uint32_t fogColor;
    void* fogTable;
};

// A record of the engine's own: read from the device, or a copy of the default record. Null with error
// 0x80000018 before the engine is started, or 0x80000013 when memory runs out.
RenderStateRecord* RenderStateRecordCreate(std::int32_t fromDevice);
void RenderStateRecordDestroy(RenderStateRecord* record);
// The device's current states; a state the device does not answer leaves its word as the device left it.
RenderStateRecord* RenderStateRecordReadDevice(RenderStateRecord* record);
// The pipeline module's default record; null with error 0x80000018 before the engine is started.
RenderStateRecord* RenderStateRecordGetDefault();
// Copies the default record into the record. While the pipeline module starts, it fills the module's own default
// record with the built-in defaults.
RenderStateRecord* RenderStateRecordSetDefault(RenderStateRecord* record);

// The record a packet's render-state cluster holds, or the default record when the cluster is absent or empty.
const RenderStateRecord* RenderStateRecordOfCluster(const Cluster* cluster);

// Sets the record's texture on the device: the raster, with its filter and addressing (one state when both
// address words agree), or no raster. 0 when the device refused a state.
std::int32_t RenderStateRecordApplyTexture(const RenderStateRecord* record);
// A flag of the record as the 0 or 1 of its render state.
constexpr std::uintptr_t RenderStateRecordFlagValue(const RenderStateRecord& record, std::uint32_t flag) {
    return (record.flags & flag) != 0 ? 1 : 0;
}

} // namespace engine
