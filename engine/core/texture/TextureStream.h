#pragma once

#include "engine/core/plugin/PluginRegistry.h"
#include "engine/core/texture/Texture.h"

#include <cstdint>

namespace engine {

struct Stream;

constexpr std::uint32_t ChunkTypeTexture = 0x6;
constexpr std::uint32_t ChunkTypeNativeTexture = 0x15;
constexpr std::uint32_t ChunkTypeTexDictionary = 0x16;

// The texture chunk's word: filter in bits 0 to 7, addressing in u in bits 8 to 11 and in v in bits 12 to 15 (0
// reads as u's), and bit 16 for a raster whose mip levels, if any, come from level files.
constexpr std::uint32_t kTextureWordFilterMask = 0xFF;
constexpr std::int32_t kTextureWordAddressUShift = 8;
constexpr std::int32_t kTextureWordAddressVShift = 12;
constexpr std::uint32_t kTextureWordAddressMask = 0xF;
constexpr std::uint32_t kTextureWordLevelFiles = 0x10000;

// Texture names in texture chunks are read into buffers of this size.
constexpr std::int32_t kTextureChunkNameSize = 128;

std::uint32_t TextureStreamWord(const EngineTexture* texture);
// Filter and addressing from a word, v taking u's when its bits are 0.
void TextureSetFromStreamWord(EngineTexture* texture, std::uint32_t word);

// The texture chunk (0x6): a reference by name, resolved through TextureRead when read.
std::int32_t TextureStreamGetSize(const EngineTexture* texture);
EngineTexture* TextureStreamWrite(EngineTexture* texture, Stream* stream);
// Reads the contents of a texture chunk. The mipmapping switches follow the chunk's filter for the one read; a
// texture already in use keeps its own filter and addressing. Null when the texture cannot be read, with the
// stream past the chunk's extension so that the enclosing chunk's reader stays in step.
EngineTexture* TextureStreamRead(Stream* stream);

// The native texture chunk (0x15): the device's own form of the texture, then its extension chunk.
EngineTexture* TextureStreamWriteNative(EngineTexture* texture, Stream* stream);
// The length of a texture's native chunk; 0 when the device cannot size it.
std::int32_t TextureStreamGetSizeNative(const EngineTexture* texture);

// The texture dictionary chunk (0x16): a count, one native texture chunk per texture front first, the extension.
std::int32_t TexDictionaryStreamGetSize(const TexDictionary* dictionary);
TexDictionary* TexDictionaryStreamWrite(TexDictionary* dictionary, Stream* stream);
// Reads the contents of a dictionary chunk into a new dictionary (not made current); textures come out in the
// reverse of the stream's order. Null, with nothing left made, when any of it fails.
TexDictionary* TexDictionaryStreamRead(Stream* stream);

std::int32_t TextureRegisterPluginStream(std::uint32_t pluginId, PluginStreamRead read, PluginStreamWrite write,
                                         PluginStreamGetSize getSize);
std::int32_t TextureSetStreamAlwaysCallback(std::uint32_t pluginId, PluginStreamAlways callback);
std::int32_t TexDictionaryRegisterPluginStream(std::uint32_t pluginId, PluginStreamRead read, PluginStreamWrite write,
                                               PluginStreamGetSize getSize);
std::int32_t TexDictionarySetStreamAlwaysCallback(std::uint32_t pluginId, PluginStreamAlways callback);

} // namespace engine
