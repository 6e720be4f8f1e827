#pragma once

#include "engine/core/base/EngineLink.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/image/Image.h"
#include "engine/core/plugin/PluginRegistry.h"
#include "engine/core/raster/Raster.h"

#include <cstdint>

namespace engine {

struct TexDictionary;

// Names keep at most 31 characters and their terminator.
constexpr std::int32_t kTextureNameSize = 32;

enum TextureFilterMode : std::int32_t {
    TextureFilterModeNearest = 1,
    TextureFilterModeLinear = 2,
    TextureFilterModeMipNearest = 3,       // nearest within the nearest mip level
    TextureFilterModeMipLinear = 4,        // linear within the nearest mip level
    TextureFilterModeLinearMipNearest = 5, // nearest, blended between the two nearest levels
    TextureFilterModeLinearMipLinear = 6,  // linear, blended between the two nearest levels
};

// A named, reference-counted raster with its sampling settings. It owns its raster. The plugins' blocks follow
// the record.
struct EngineTexture {
    Raster* raster;
    TexDictionary* dictionary; // null when in none
    EngineLink inDictionary;
    char name[kTextureNameSize];
    char mask[kTextureNameSize];
    std::int32_t refCount;
    std::int32_t filterMode;
    std::int32_t addressU;
    std::int32_t addressV;
};

constexpr std::uint8_t kTexDictionaryObjectType = 6;

// A named collection of textures, which TextureRead searches. The plugins' blocks follow the record.
struct TexDictionary {
    std::uint8_t type; // kTexDictionaryObjectType
    std::uint8_t subType;
    std::uint8_t flags;
    std::uint8_t privateFlags;
    void* parent;
    EngineLink textures; // newest first
    EngineLink inModule; // in the texture module's list of dictionaries, newest first
};

// Makes a texture for a name and a mask name (which may be null); null when it cannot.
using TextureReadCallback = EngineTexture* (*)(const char* name, const char* maskName);
// Fills the smaller mip levels of a raster from level 0's picture (the raster's own pixels when `image` is null).
using TextureMipGenerateCallback = Raster* (*)(Raster* raster, Image* image);
// Turns the names of level 0 into those of a level, in place; 1 on success.
using TextureMipNameCallback = std::int32_t (*)(char* name, char* maskName, std::uint8_t level, std::int32_t flags);
using TextureCallback = EngineTexture* (*)(EngineTexture* texture, void* data);
using TexDictionaryCallback = TexDictionary* (*)(TexDictionary* dictionary, void* data);

// Names are equal when, each cut to the 31 characters a texture keeps, they have the same length and the same
// characters with a to z taken as upper case.
bool TextureNamesEqual(const char* a, const char* b);

EngineTexture* TextureCreate(Raster* raster);
// Drops one reference; the last one destroys the texture with its raster.
std::int32_t TextureDestroy(EngineTexture* texture);
// With a raster the device takes it first; null clears the field. The previous raster stays alive.
EngineTexture* TextureSetRaster(EngineTexture* texture, Raster* raster);
// A name of 32 characters or more is cut to 31, with error 0x8000001E.
EngineTexture* TextureSetName(EngineTexture* texture, const char* name);
EngineTexture* TextureSetMaskName(EngineTexture* texture, const char* name);
// The texture of that name from the dictionaries with one more reference, else what the read callback makes.
EngineTexture* TextureRead(const char* name, const char* maskName);

std::int32_t TextureSetReadCallback(TextureReadCallback callback);
TextureReadCallback TextureGetReadCallback();
// The switches decide how the default loader makes the next textures it reads.
std::int32_t TextureSetMipmapping(std::int32_t on);
std::int32_t TextureGetMipmapping();
std::int32_t TextureSetAutoMipmapping(std::int32_t on);
std::int32_t TextureGetAutoMipmapping();
std::int32_t TextureSetAllMipmapping(std::int32_t on);
std::int32_t TextureGetAllMipmapping();
std::int32_t TextureSetMipGenerateCallback(TextureMipGenerateCallback callback);
TextureMipGenerateCallback TextureGetMipGenerateCallback();
// 1 when the callback gave the raster back.
std::int32_t TextureRasterGenerateMipLevels(Raster* raster, Image* image);
std::int32_t TextureSetMipNameCallback(TextureMipNameCallback callback);
TextureMipNameCallback TextureGetMipNameCallback();
// The callback's answer, or 0 without one. The names are changed in place.
std::int32_t TextureGenerateMipName(char* name, char* maskName, std::uint8_t level, std::int32_t flags);

TexDictionary* TexDictionaryCreate();
// Drops the reference each texture was made with; textures still held elsewhere live on in no dictionary.
std::int32_t TexDictionaryDestroy(TexDictionary* dictionary);
// At the front, out of the dictionary the texture was in.
EngineTexture* TexDictionaryAddTexture(TexDictionary* dictionary, EngineTexture* texture);
EngineTexture* TextureRemoveFromDictionary(EngineTexture* texture);
// Without adding a reference.
EngineTexture* TexDictionaryFindNamedTexture(TexDictionary* dictionary, const char* name);
// From the front, until the callback answers null; the callback may destroy the texture it is given.
TexDictionary* TexDictionaryForAllTextures(TexDictionary* dictionary, TextureCallback callback, void* data);
std::int32_t TexDictionaryForAllTexDictionaries(TexDictionaryCallback callback, void* data);
TexDictionary* TexDictionarySetCurrent(TexDictionary* dictionary);
TexDictionary* TexDictionaryGetCurrent();

std::int32_t TextureRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                   PluginDestructor destructor, PluginCopy copy);
std::int32_t TextureGetPluginOffset(std::uint32_t pluginId);
std::int32_t TextureValidatePlugins();
std::int32_t TexDictionaryRegisterPlugin(std::int32_t size, std::uint32_t pluginId, PluginConstructor constructor,
                                         PluginDestructor destructor, PluginCopy copy);
std::int32_t TexDictionaryGetPluginOffset(std::uint32_t pluginId);
std::int32_t TexDictionaryValidatePlugins();

bool TextureModuleAttach();

} // namespace engine
