#pragma once

#include "platform/ddraw/SurfaceDesc.h"

#include <cstdint>

namespace engine {

struct FreeList;

// Surfaces of formats with alpha or a palette are never keyed on a colour.
constexpr std::uint32_t kUnkeyedPixelFlags = platform::ddraw::PixelFormatFlag::AlphaPixels |
                                             platform::ddraw::PixelFormatFlag::Palette4 |
                                             platform::ddraw::PixelFormatFlag::Palette8;

// One pixel format the device accepts for textures (or camera textures): the description a surface of that
// format is made from, the flags of its palette, and its raster format code.
struct TextureFormatEntry {
    platform::ddraw::SurfaceDesc surfaceTemplate;
    std::uint32_t paletteFlags;
    std::uint32_t formatCode;
    TextureFormatEntry* next;
};

// The formats of one kind, newest first, with the ones chosen when a raster names none.
struct TextureFormatList {
    TextureFormatEntry* first;
    TextureFormatEntry* defaultFormat; // the first there is of 565, 555, 1555 and 4444
    TextureFormatEntry* format888;
    TextureFormatEntry* format8888;
};

// How much of an image is translucent.
enum AlphaClass : std::int32_t {
    AlphaOpaque = 1,
    AlphaOneBit = 2,
    AlphaFull = 3,
};

struct TextureFormatTables {
    FreeList* entries;
    TextureFormatList textures;
    TextureFormatList cameraTextures;
    // The texture format for an image of depth 4, 8 or 32 (first index 0, 1, 2) and an alpha class (second
    // index, the class - 1).
    TextureFormatEntry* choice[3][3];
};

// What the device can do with the texels of a format.
struct TextureFormatAbilities {
    bool colorKey;   // it can key out texels of formats without alpha
    bool alphaBlend; // it can modulate alpha
    bool alphaPalette;
};

// The newest entry of the list with that code, or null.
TextureFormatEntry* FindTextureFormat(const TextureFormatList& list, std::uint32_t code);

bool TextureFormatsCreate(TextureFormatTables& tables);
// Gives every entry back and forgets every choice.
void TextureFormatsRelease(TextureFormatTables& tables);

// Adds an entry for a pixel format, made with the surface capabilities `caps`. Formats that are luminance,
// bump or alpha-only, or that have no raster format code, are passed over (null).
TextureFormatEntry* TextureFormatsAdd(TextureFormatTables& tables, TextureFormatList& list,
                                      const platform::ddraw::PixelFormat& format,
                                      const platform::ddraw::SurfaceCaps& caps, bool withMipCount,
                                      const TextureFormatAbilities& abilities);
// For devices with alpha in palettes: copies of the palettised entries whose palette carries alpha.
void TextureFormatsAddAlphaPalettes(TextureFormatTables& tables, TextureFormatList& list);
// The default, 888 and 8888 entries of the list; false when there is no default.
bool TextureFormatsChooseDefaults(TextureFormatList& list);
// The choice table by image depth and alpha class, for the texture list.
void TextureFormatsBuildChoices(TextureFormatTables& tables, const TextureFormatAbilities& abilities);
// The entry chosen for an image of that depth (any depth but 4 and 8 counts as 32) and alpha class.
TextureFormatEntry* TextureFormatForImage(const TextureFormatTables& tables, std::int32_t depth, AlphaClass alphaClass);

} // namespace engine
