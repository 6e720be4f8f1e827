#pragma once

#include "engine/core/device/formats/TextureFormats.h"
#include "engine/core/raster/Raster.h"
#include "engine/core/texture/Texture.h"
#include "platform/ddraw/SurfaceDesc.h"

#include <cstdint>

namespace engine {

struct Stream;

// A texture in the device's own form, inside the engine's native texture chunk: a struct chunk with the platform
// tag "D3D" and the filter and addressing word, the name and mask name, and a struct chunk of DDS data.

// DDS data of a raster: its level-0 description, every level's pixels and its palette.
Raster* WriteDDSPayload(Stream* stream, Raster* raster);
// The bytes WriteDDSPayload writes; 0 for a raster without a surface of its own.
std::int64_t DDSPayloadSize(Raster* raster);
// A texture raster from DDS data of `length` bytes (0: as long as the data says). Compressed levels are decoded
// in software into a format of the device with as much alpha. Null, with nothing left made, for data that is not
// DDS, sizes or levels it cannot hold, a format the device has no match for, or a level larger than its format and
// size give or than the data's length.
Raster* ReadDDSRaster(Stream* stream, std::uint32_t length);
// A ".dds" file read as a texture: the name as it stands, then along the image search path, then each of those with
// ".dds" added.
EngineTexture* TextureReadDDS(const char* fileName, const char* maskName);
// 1 when the device samples some DXT format itself.
std::int32_t DeviceHasCompressedTextures();
// The first texture format with the alpha bits a compressed format needs (4 for DXT2 and DXT3, 8 for DXT4 and
// DXT5, 1 otherwise) and more than 3 bits of each colour; null when there is none.
const TextureFormatEntry* FindDecompressionFormat(const platform::ddraw::SurfaceDesc& desc);

} // namespace engine
