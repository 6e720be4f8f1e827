/*
 * Keeps the lists of pixel formats a device accepts for textures and picks one for an image from
 * its depth and alpha class. Entries come from one free list owned by the tables and are linked in
 * at the front of a format list. The expected order is create, add, add alpha palettes, choose
 * defaults, build choices, then look up. Defaults and choices are plain pointers to listed
 * entries, so they hold until release.
 */
#include "engine/core/device/formats/TextureFormats.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/device/formats/RasterFormatCode.h"
#include "engine/core/raster/Raster.h"
#include "platform/ddraw/Palette.h"

#include <initializer_list>

namespace engine {
namespace {

using namespace platform::ddraw;

constexpr std::int32_t kEntriesPerBlock = 5;
constexpr std::uint32_t kNotATexture =
    PixelFormatFlag::Alpha | PixelFormatFlag::Luminance | PixelFormatFlag::BumpLuminance | PixelFormatFlag::BumpDuDv;

// A format is taken from a preference row when the device has the abilities it needs: alpha
// blending for formats with an alpha channel, colour keying for those without. The opaque row
// needs neither.
struct Candidate {
    std::uint32_t code;
    bool needsBlend;
    bool needsKey;
};

// The formats an image of each alpha class prefers, best first.
constexpr Candidate kFullAlpha[] = {
    {RasterFormat8888, true, false}, {RasterFormat4444, true, false}, {RasterFormat1555, true, false},
    {RasterFormat888, false, true},  {RasterFormat565, false, true},  {RasterFormat555, false, true},
};
// One bit of alpha is enough here, so 1555 leads and the keyed formats come before the deeper
// alpha formats.
constexpr Candidate kOneBitAlpha[] = {
    {RasterFormat1555, true, false}, {RasterFormat888, false, true},  {RasterFormat565, false, true},
    {RasterFormat555, false, true},  {RasterFormat8888, true, false}, {RasterFormat4444, true, false},
};
constexpr Candidate kOpaque[] = {
    {RasterFormat888, false, false}, {RasterFormat8888, false, false}, {RasterFormat565, false, false},
    {RasterFormat555, false, false}, {RasterFormat1555, false, false}, {RasterFormat4444, false, false},
};

std::uint32_t PaletteFlagsOf(const PixelFormat& format) {
    if ((format.flags & PixelFormatFlag::Palette4) != 0) {
        return PaletteFlag::Bits4;
    }
    return (format.flags & PixelFormatFlag::Palette8) != 0 ? PaletteFlag::Bits8 | PaletteFlag::Allow256 : 0;
}

TextureFormatEntry* NewEntry(TextureFormatTables& tables, TextureFormatList& list) {
    auto* entry = static_cast<TextureFormatEntry*>(engineInstance->freeListAlloc(tables.entries));
    // The entry is cleared before use, so fields a caller leaves alone are zero. A null entry
    // leaves the list untouched.
    if (entry != nullptr) {
        *entry = {};
        entry->next = list.first;
        list.first = entry;
    }
    return entry;
}

template <std::size_t N>
TextureFormatEntry* FirstOf(const TextureFormatTables& tables, const Candidate (&row)[N],
                            const TextureFormatAbilities& abilities) {
    // With keying but no alpha blending, the full-alpha row passes over 8888, 4444 and 1555 and
    // takes 888 if the device lists it.
    for (const Candidate& candidate : row) {
        TextureFormatEntry* entry = FindTextureFormat(tables.textures, candidate.code);
        if (entry != nullptr && (!candidate.needsBlend || abilities.alphaBlend) &&
            (!candidate.needsKey || abilities.colorKey)) {
            return entry;
        }
    }
    // With no match the default entry stands in, whatever alpha it has.
    return tables.textures.defaultFormat;
}

void GiveBack(TextureFormatTables& tables, TextureFormatList& list) {
    while (TextureFormatEntry* entry = list.first) {
        // The link is read before the entry goes back, as its memory may be reused afterwards.
        list.first = entry->next;
        engineInstance->freeListFree(tables.entries, entry);
    }
    list = {};
}

} // namespace

TextureFormatEntry* FindTextureFormat(const TextureFormatList& list, std::uint32_t code) {
    TextureFormatEntry* entry = list.first;
    while (entry != nullptr && entry->formatCode != code) {
        entry = entry->next;
    }
    return entry;
}

bool TextureFormatsCreate(TextureFormatTables& tables) {
    // Old pointers are forgotten, not freed, so tables that hold entries must be released before
    // they are created again.
    tables = {};
    tables.entries = FreeListCreate(sizeof(TextureFormatEntry), kEntriesPerBlock, alignof(TextureFormatEntry));
    return tables.entries != nullptr;
}

void TextureFormatsRelease(TextureFormatTables& tables) {
    if (tables.entries == nullptr) {
        return;
    }
    // The entries go back before the free list they came from is destroyed. Clearing the tables
    // then removes the choice pointers and makes a second release return early.
    GiveBack(tables, tables.textures);
    GiveBack(tables, tables.cameraTextures);
    FreeListDestroy(tables.entries);
    tables = {};
}

TextureFormatEntry* TextureFormatsAdd(TextureFormatTables& tables, TextureFormatList& list, const PixelFormat& format,
                                      const SurfaceCaps& caps, bool withMipCount,
                                      const TextureFormatAbilities& abilities) {
    const std::uint32_t code = ClassifyPixelFormat(format);
    if ((format.flags & kNotATexture) != 0 || code == 0) {
        return nullptr;
    }
    TextureFormatEntry* entry = NewEntry(tables, list);
    if (entry == nullptr) {
        return nullptr;
    }
    SurfaceDesc& desc = entry->surfaceTemplate;
    desc.flags = DescFlag::Caps | DescFlag::Height | DescFlag::Width | DescFlag::PixelFormat | DescFlag::TextureStage;
    if (abilities.colorKey && (format.flags & kUnkeyedPixelFlags) == 0) {
        desc.flags |= DescFlag::SourceColorKey;
        desc.sourceColorKey = {0, 0};
    }
    desc.caps = caps;
    desc.mipMapCount = withMipCount ? 1 : 0;
    desc.pixelFormat = format;
    entry->paletteFlags = PaletteFlagsOf(format);
    entry->formatCode = code;
    return entry;
}

void TextureFormatsAddAlphaPalettes(TextureFormatTables& tables, TextureFormatList& list) {
    for (const std::uint32_t palettised : {RasterFormatPal4 | RasterFormat888, RasterFormatPal8 | RasterFormat888}) {
        const TextureFormatEntry* original = FindTextureFormat(list, palettised);
        if (original == nullptr) {
            continue;
        }
        const TextureFormatEntry copied = *original;
        if (TextureFormatEntry* copy = NewEntry(tables, list)) {
            copy->surfaceTemplate = copied.surfaceTemplate;
            copy->paletteFlags = copied.paletteFlags | PaletteFlag::Alpha;
            // The palette bit stays and the pixel bits change from 888 to 8888, so a lookup tells
            // the copy from the original, and the original is still found by its own code.
            copy->formatCode = (palettised & ~std::uint32_t{RasterFormatPixelMask}) | RasterFormat8888;
        }
    }
}

bool TextureFormatsChooseDefaults(TextureFormatList& list) {
    list.defaultFormat = nullptr;
    for (const std::uint32_t code : {RasterFormat565, RasterFormat555, RasterFormat1555, RasterFormat4444}) {
        // The first hit stays: a list with 555 and 4444 but no 565 gets 555.
        if (list.defaultFormat == nullptr) {
            list.defaultFormat = FindTextureFormat(list, code);
        }
    }
    list.format888 = FindTextureFormat(list, RasterFormat888);
    list.format8888 = FindTextureFormat(list, RasterFormat8888);
    return list.defaultFormat != nullptr;
}

void TextureFormatsBuildChoices(TextureFormatTables& tables, const TextureFormatAbilities& abilities) {
    TextureFormatEntry* const full = FirstOf(tables, kFullAlpha, abilities);
    TextureFormatEntry* const oneBit = FirstOf(tables, kOneBitAlpha, abilities);
    TextureFormatEntry* const opaque = FirstOf(tables, kOpaque, abilities);
    for (auto& row : tables.choice) {
        row[AlphaOpaque - 1] = opaque;
        row[AlphaOneBit - 1] = oneBit;
        row[AlphaFull - 1] = full;
    }
    // Palettised entries replace the opaque choice alone; 4 and 8 bit images with alpha keep the
    // formats picked above. Without such an entry the row keeps its opaque choice too.
    if (TextureFormatEntry* pal4 = FindTextureFormat(tables.textures, RasterFormatPal4 | RasterFormat888)) {
        tables.choice[0][AlphaOpaque - 1] = pal4;
    }
    if (TextureFormatEntry* pal8 = FindTextureFormat(tables.textures, RasterFormatPal8 | RasterFormat888)) {
        tables.choice[1][AlphaOpaque - 1] = pal8;
    }
}

TextureFormatEntry* TextureFormatForImage(const TextureFormatTables& tables, std::int32_t depth,
                                          AlphaClass alphaClass) {
    if (depth != 4 && depth != 8) {
        // The alpha class counts at depth 32 alone: a 16 or 24 bit image gets the opaque choice.
        // The class must be 1 to 3, as it is used less one as an index.
        return tables.choice[2][depth == 32 ? alphaClass - 1 : AlphaOpaque - 1];
    }
    return tables.choice[depth == 4 ? 0 : 1][alphaClass - 1];
}

} // namespace engine
