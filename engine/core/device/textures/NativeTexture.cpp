/*
 * Saves a raster's surfaces as DDS data and builds rasters back from it, with the native texture
 * chunk around that data and a loader by file name on top. Reading has two halves: header, levels
 * and palette are gathered into one DdsContents, and then the raster and its surface are made,
 * filled level by level and given the palette. Writing goes straight from locked surfaces to the
 * stream, in the order the reader expects. The payload size is computed before the payload is
 * written, because its chunk header comes first, so the size and write functions must stay in
 * step. Formats, capabilities and the DirectDraw object come from the shared Driver().
 */
#include "engine/core/device/textures/NativeTexture.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineInstance.h"
#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/device/driver/StandardFunctions.h"
#include "engine/core/device/formats/RasterFormatCode.h"
#include "engine/core/device/rasters/RasterExtension.h"
#include "engine/core/device/rasters/SurfaceLocks.h"
#include "engine/core/device/textures/DdsDescription.h"
#include "engine/core/device/textures/DxtDecode.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Endian.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/core/stream/StringStream.h"
#include "engine/core/texture/TextureStream.h"

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

using namespace platform::ddraw;

constexpr char kPlatformTag[4] = {'D', '3', 'D', '\0'};
constexpr std::uint32_t kNativeStructSize = 8; // the tag and the word
constexpr std::uint32_t kPaletteCapsSize = 4;
constexpr std::uint32_t kPaletteEntrySize = 4;
constexpr std::uint32_t kMipFilterCaps = 0x3C;
constexpr std::uint32_t kStrippedDescFlags = DescFlag::Pitch | DescFlag::TextureStage;
constexpr std::uint32_t kStrippedCaps = SurfaceCap::Texture | SurfaceCap::SystemMemory;
constexpr std::uint32_t kMipCaps = SurfaceCap::MipMap | SurfaceCap::Complex;
constexpr std::uint32_t kNativeWordMask = 0xFFFF;
constexpr char kDdsExtension[] = ".dds";
constexpr std::uint32_t kMinColorBits = 3;

// A result of 0 means the format has no palette, and callers use it as that test.
std::uint32_t PaletteEntries(const PixelFormat& format) {
    if ((format.flags & PixelFormatFlag::Palette4) != 0) {
        return 16;
    }
    return (format.flags & PixelFormatFlag::Palette8) != 0 ? 256 : 0;
}

// A side stops at 1 while the other goes on halving: level 3 of a 16 x 4 texture is 2 x 1. The
// level must be below 32 for the shift to be defined, which the limit in ReadDescription ensures
// for data being read.
std::uint32_t LevelSide(std::uint32_t side, std::uint32_t level) {
    const std::uint32_t halved = side >> level;
    return halved > 0 ? halved : 1;
}

// Rounds up to whole bytes: 15 bits take 2 bytes, and a 4-bit palette index takes a full one.
std::uint32_t BytesPerPixel(const PixelFormat& format) {
    return (format.bitCount + 7) / 8;
}

// Whether a row of whole bytes a pixel fits the surface's rows (packed pixels of fewer than 8 bits give narrower ones).
bool RowFits(std::size_t rowBytes, const SurfaceDesc& desc) {
    return desc.pitch > 0 && rowBytes <= std::size_t(desc.pitch);
}

bool Write(Stream* stream, const void* bytes, std::uint32_t length) {
    return length == 0 || StreamWrite(stream, bytes, length) != nullptr;
}

// A short read counts as failure, so callers never go on with a partly filled buffer.
bool Read(Stream* stream, void* bytes, std::uint32_t length) {
    return StreamRead(stream, bytes, length) == length;
}

std::uint32_t NativeWord(const EngineTexture* texture) {
    return TextureStreamWord(texture) & kNativeWordMask;
}

// Level 0's description as DDS data stores it.
DdsDescription StoredDescription(Raster* raster, Surface* surface) {
    DdsDescription description;
    surface->GetSurfaceDesc(description.desc);
    SurfaceDesc& desc = description.desc;
    // Only the copy is changed, not the surface. Pitch and texture stage are cleared together with
    // their flags, so no flag is left announcing a zeroed field.
    desc.flags &= ~kStrippedDescFlags;
    desc.pitch = 0;
    desc.caps.caps &= ~kStrippedCaps;
    desc.caps.caps2 &= ~SurfaceCap2::TextureManage;
    desc.textureStage = 0;
    // MakeRaster turns this mark back into RasterFormatAutoMipmap when the data is read.
    description.autoMipMark = (RasterFormatWord(raster) & RasterFormatAutoMipmap) != 0 ? 1 : 0;
    return description;
}

bool WriteLevel(Stream* stream, Surface* level) {
    SurfaceDesc desc;
    const std::uint8_t* pixels = SurfaceLockRead(level, desc);
    if (pixels == nullptr) {
        return false;
    }
    // Rows are written without the surface's padding: 100 pixels of 16 bits write 200 bytes even
    // where the pitch is 256. The pitch comes from the description filled in by the lock.
    const std::uint32_t rowBytes = desc.width * BytesPerPixel(desc.pixelFormat);
    bool written = RowFits(rowBytes, desc);
    for (std::uint32_t y = 0; y < desc.height && written; ++y) {
        written = Write(stream, pixels + std::ptrdiff_t(y) * desc.pitch, rowBytes);
    }
    // Reached after a failed write as well, so a level that was locked is not left locked.
    SurfaceUnlock(level);
    return written;
}

bool WritePalette(Stream* stream, const Palette* palette, std::uint32_t entries) {
    std::uint32_t caps = 0;
    std::array<PaletteEntry, 256> colors{};
    // Both queries come before the first write, so if the palette cannot be read, nothing of it
    // has gone into the stream.
    if (Failed(palette->GetCaps(caps)) || Failed(palette->GetEntries(0, {colors.data(), entries}))) {
        return false;
    }
    if (StreamWriteWord(stream, caps) == nullptr) {
        return false;
    }
    for (std::uint32_t i = 0; i < entries; ++i) {
        // The bytes are laid out one by one, so the stored order is red, green, blue, flags
        // whatever the layout of PaletteEntry; ReadLevels takes them back in that order.
        const std::uint8_t bytes[4] = {colors[i].red, colors[i].green, colors[i].blue, colors[i].flags};
        if (!Write(stream, bytes, sizeof(bytes))) {
            return false;
        }
    }
    return true;
}

// What the DDS data holds, read whole before any surface is made.
struct DdsContents {
    // ReadDescription sets this and the level count, and may first remove the mipmap fields, so it
    // holds what will be built rather than exactly what was stored.
    DdsDescription description;
    std::uint32_t levels = 0;
    // One buffer a level, largest level first, each of the size DdsLevelSize gives.
    std::vector<std::vector<std::uint8_t>> levelBytes;
    std::uint32_t paletteCaps = 0;
    std::array<PaletteEntry, 256> palette{};
    // Starts past the header because that is read without ReadBounded, which does the counting for
    // the rest.
    std::uint64_t consumed = kDdsHeaderSize;
};

// Reads `size` bytes unless they would pass the data's length (0: no length given) or what the stream still
// holds: sizes come from the header, and are checked before anything is allocated for them.
bool ReadBounded(Stream* stream, std::vector<std::uint8_t>& bytes, std::uint64_t size, std::uint32_t length,
                 std::uint64_t& consumed) {
    // With a length of 200 and just the 128-byte header consumed, 72 bytes remain: a level of 64
    // passes this first test and one of 128 is refused.
    if ((length != 0 && consumed + size > length) || size > std::uint64_t(kImageMaxBytes) ||
        size > StreamBytesLeft(stream)) {
        RaiseCoreError(ErrorInvalidFormat);
        return false;
    }
    bytes.resize(std::size_t(size));
    consumed += size;
    return Read(stream, bytes.data(), std::uint32_t(size));
}

bool ReadDescription(Stream* stream, DdsContents& contents) {
    std::uint8_t header[kDdsHeaderSize];
    // Four bytes are compared, leaving out the terminator of kDdsMagic. A short header or another
    // magic returns false without raising an error here, unlike the failures below.
    if (!Read(stream, header, kDdsHeaderSize) || std::memcmp(header, kDdsMagic, kDdsMagicSize) != 0) {
        return false;
    }
    contents.description = DdsDecodeDescription(header + kDdsMagicSize);
    SurfaceDesc& desc = contents.description.desc;
    // The size is checked first because the level count, the level sizes and the buffers all
    // follow from it.
    if (!ImageIsValidSize(std::int32_t(desc.width), std::int32_t(desc.height), 32)) {
        RaiseCoreError(ErrorInvalidFormat);
        return false;
    }
    // Without one of these filter capabilities the description is cut down to a single level. It
    // is changed in the contents themselves, so that MakeRaster does not ask for a mipmapped
    // surface either.
    if ((Driver().caps.triangleCaps.textureFilterCaps & kMipFilterCaps) == 0) {
        desc.flags &= ~DescFlag::MipMapCount;
        desc.caps.caps &= ~kMipCaps;
        desc.mipMapCount = 0;
    }
    // The length of a full chain down to 1 x 1: for 256 x 64 the larger side has bit width 9,
    // giving levels 256, 128 and so on to 1.
    const auto full = std::uint32_t(std::bit_width(std::max(desc.width, desc.height)));
    const bool mipmapped = (desc.caps.caps & SurfaceCap::MipMap) != 0;
    const bool counted = (desc.flags & DescFlag::MipMapCount) != 0 && desc.mipMapCount != 0;
    // A mipmapped description with no count, or a count of 0, is taken to hold the full chain. A
    // count beyond the full chain is refused below, so 10 levels for 256 x 64 fail.
    contents.levels = !mipmapped ? 1 : (counted ? desc.mipMapCount : full);
    if (contents.levels > full) {
        RaiseCoreError(ErrorInvalidFormat);
        return false;
    }
    return true;
}

bool ReadLevels(Stream* stream, std::uint32_t length, DdsContents& contents) {
    const SurfaceDesc& desc = contents.description.desc;
    contents.levelBytes.resize(contents.levels);
    for (std::uint32_t level = 0; level < contents.levels; ++level) {
        const std::uint64_t size =
            DdsLevelSize(desc.pixelFormat, LevelSide(desc.width, level), LevelSide(desc.height, level));
        // A declared size above the computed one is refused. A smaller one is accepted, since the
        // computed size decides how much is read.
        const bool linearTooLarge = level == 0 && (desc.flags & DescFlag::LinearSize) != 0 && desc.linearSize > size;
        if (size == 0 || linearTooLarge) {
            RaiseCoreError(ErrorInvalidFormat);
            return false;
        }
        // Levels lie one after another with no gaps, so they must be read in this order and before
        // the palette.
        if (!ReadBounded(stream, contents.levelBytes[level], size, length, contents.consumed)) {
            return false;
        }
    }
    const std::uint32_t entries = PaletteEntries(desc.pixelFormat);
    if (entries == 0) {
        return true;
    }
    std::vector<std::uint8_t> bytes;
    // The capability word and the entries are read as one piece: 68 bytes for 16 entries, 1028 for
    // 256.
    if (!ReadBounded(stream, bytes, kPaletteCapsSize + entries * kPaletteEntrySize, length, contents.consumed)) {
        return false;
    }
    contents.paletteCaps = GetLittle32(bytes.data());
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = bytes.data() + kPaletteCapsSize + i * kPaletteEntrySize;
        contents.palette[i] = {entry[0], entry[1], entry[2], entry[3]};
    }
    return true;
}

// The device's format for the data: its own for uncompressed pixels, else one to decode into. The device holds
// no compressed surfaces, so DXT data, DXT1 too, always decodes into a format with as much alpha.
const TextureFormatEntry* TargetFormat(const DdsContents& contents) {
    const SurfaceDesc& desc = contents.description.desc;
    if (!DdsIsCompressed(desc.pixelFormat)) {
        // A null result means the device has no match; ReadDDSRaster raises the error for both
        // branches.
        return FindTextureFormat(Driver().formats.textures, ClassifyPixelFormat(desc.pixelFormat));
    }
    return FindDecompressionFormat(desc);
}

// A texture raster of the entry's format with the data's levels, its surface made here rather than by the
// raster's creation so that it has exactly those levels.
Raster* MakeRaster(const DdsContents& contents, const TextureFormatEntry& entry) {
    const SurfaceDesc& desc = contents.description.desc;
    // The capability alone is enough, so a mipmapped 1 x 1 texture with its single level still
    // gets a mipmap raster.
    const bool mipmapped = contents.levels > 1 || (desc.caps.caps & SurfaceCap::MipMap) != 0;
    std::int32_t formatBits = std::int32_t(entry.formatCode);
    if (mipmapped) {
        formatBits |= RasterFormatMipmap;
        if (contents.description.autoMipMark != 0) {
            formatBits |= RasterFormatAutoMipmap;
        }
    }
    // RasterDontAllocate holds back the raster's own surface; the flag is removed again below,
    // once the surface made here is in the extension.
    Raster* raster = RasterCreate(std::int32_t(desc.width), std::int32_t(desc.height), 0,
                                  RasterTypeTexture | RasterDontAllocate | formatBits);
    if (raster == nullptr) {
        return nullptr;
    }
    RasterExtension* extension = RasterExtensionOf(raster);
    // A copy of the device's template supplies the pixel format and capabilities, and the data
    // gives just the size and the levels. The shared format entry stays unchanged for later
    // textures.
    SurfaceDesc model = entry.surfaceTemplate;
    model.width = desc.width;
    model.height = desc.height;
    if (mipmapped) {
        model.caps.caps |= kMipCaps;
        model.flags |= DescFlag::MipMapCount;
        model.mipMapCount = contents.levels;
    }
    if (Failed(Driver().directDraw->CreateSurface(model, extension->surface))) {
        RasterDestroy(raster);
        return nullptr;
    }
    // This is the format of the new surface, not of the data: after DXT input it describes the
    // decoded pixels. The payload functions later consult it to decide whether there is a palette.
    extension->pixelFormat->format = model.pixelFormat;
    extension->colorKey = (model.flags & DescFlag::SourceColorKey) != 0;
    raster->flags = std::uint8_t(raster->flags & ~RasterDontAllocate);
    raster->depth = std::int32_t(model.pixelFormat.bitCount);
    raster->stride = 0;
    return raster;
}

bool CopyLevel(Surface* surface, const std::vector<std::uint8_t>& bytes) {
    SurfaceDesc desc;
    std::uint8_t* pixels = SurfaceLockWrite(surface, desc);
    if (pixels == nullptr) {
        return false;
    }
    // Measured from the locked surface, so the copy follows what the device really made. Data
    // longer than its rows need is accepted and the surplus ignored.
    const std::size_t rowBytes = std::size_t(desc.width) * BytesPerPixel(desc.pixelFormat);
    // Rows that do not fit the surface, or data that does not cover them, are refused rather than overrun.
    if (!RowFits(rowBytes, desc) || bytes.size() < std::size_t(desc.height) * rowBytes) {
        SurfaceUnlock(surface);
        return false;
    }
    for (std::uint32_t y = 0; y < desc.height; ++y) {
        std::memcpy(pixels + std::ptrdiff_t(y) * desc.pitch, bytes.data() + y * rowBytes, rowBytes);
    }
    SurfaceUnlock(surface);
    return true;
}

// Decodes a compressed level and writes it through the raster's own conversion.
bool DecodeLevel(Raster* raster, std::int32_t level, std::uint32_t fourCC, const std::vector<std::uint8_t>& bytes) {
    // The lock must come before the raster's width and height are used below: they have to be
    // those of the locked level for the block count to match the bytes.
    if (RasterLock(raster, level, RasterLockWrite) == nullptr) {
        return false;
    }
    Image* image = ImageCreate(raster->width, raster->height, 32);
    // The chain stops at the first step that fails, and the image and the lock are released below
    // in either case. The image is only a go-between, from which RasterSetFromImage converts to
    // the raster's format.
    const bool written =
        image != nullptr && ImageAllocatePixels(image) != nullptr &&
        DxtDecode(fourCC, bytes.data(), std::uint32_t(raster->width), std::uint32_t(raster->height), image) &&
        RasterSetFromImage(raster, image) != nullptr;
    if (image != nullptr) {
        ImageDestroy(image);
    }
    RasterUnlock(raster);
    return written;
}

bool FillLevels(Raster* raster, const DdsContents& contents) {
    const PixelFormat& format = contents.description.desc.pixelFormat;
    Surface* surface = RasterExtensionOf(raster)->surface.Get();
    for (std::uint32_t level = 0; level < contents.levels; ++level) {
        // The data's format decides the route, not the raster's. Compressed levels go through a
        // raster lock and a conversion, while the others are copied row by row into the surface. A
        // failure leaves the raster partly filled, for the caller to destroy.
        const bool filled = DdsIsCompressed(format)
                                ? DecodeLevel(raster, std::int32_t(level), format.fourCC, contents.levelBytes[level])
                                : CopyLevel(SurfaceLevel(surface, std::int32_t(level)), contents.levelBytes[level]);
        if (!filled) {
            return false;
        }
    }
    return true;
}

// A format without a palette succeeds with nothing done. Otherwise the palette is kept in the
// extension, where DDSPayloadSize and WriteDDSPayload look for it, and is also set on the surface.
bool AttachPalette(Raster* raster, const DdsContents& contents) {
    const std::uint32_t entries = PaletteEntries(contents.description.desc.pixelFormat);
    if (entries == 0) {
        return true;
    }
    RasterExtension* extension = RasterExtensionOf(raster);
    return Succeeded(Driver().directDraw->CreatePalette(contents.paletteCaps, {contents.palette.data(), entries},
                                                        extension->palette)) &&
           Succeeded(extension->surface->SetPalette(extension->palette.Get()));
}

bool Exists(const char* name) {
    return engineInstance->fileFuncs.FileExists(name) != 0;
}

// Travels through the path walk as its untyped data: the suffix goes in, and the raster comes out,
// null until a candidate has been read.
struct DdsSearch {
    const char* suffix;
    Raster* raster;
};

Raster* ReadDDSFile(const char* name) {
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessRead, name);
    if (stream == nullptr) {
        return nullptr;
    }
    // A length of 0 leaves the header to say how much to read. The stream is closed whether or not
    // a raster came of it.
    Raster* raster = ReadDDSRaster(stream, 0);
    StreamClose(stream, nullptr);
    return raster;
}

void* TryCandidate(char* candidate, void* data) {
    auto* search = static_cast<DdsSearch*>(data);
    // Appends in place, so the buffer must have room for the suffix and its terminator;
    // TextureReadDDS asks for that room.
    std::strcat(candidate, search->suffix);
    if (Exists(candidate)) {
        search->raster = ReadDDSFile(candidate);
    }
    // Null once a raster has been read, else the data pointer. A file that exists but gives no
    // raster is treated like a missing one.
    return search->raster == nullptr ? data : nullptr;
}

} // namespace

std::int64_t DDSPayloadSize(Raster* raster) {
    Surface* surface = SurfaceOf(raster);
    // A raster whose parent is another one does not count as owning its surface. The chunk
    // functions below take the 0 as nothing to save.
    if (surface == nullptr || raster->parent != raster) {
        return 0;
    }
    std::int64_t size = kDdsHeaderSize;
    for (Surface* level = surface; level != nullptr; level = SurfaceNextLevel(level)) {
        SurfaceDesc desc;
        level->GetSurfaceDesc(desc);
        size += std::int64_t(DdsLevelSize(desc.pixelFormat, desc.width, desc.height));
    }
    const std::uint32_t entries = PaletteEntries(RasterExtensionOf(raster)->pixelFormat->format);
    // The same two conditions decide in WriteDDSPayload whether a palette is written, which keeps
    // the size and the data equal.
    if (entries != 0 && RasterExtensionOf(raster)->palette) {
        size += kPaletteCapsSize + entries * kPaletteEntrySize;
    }
    return size;
}

// Returns the raster as a sign of success. A failure part way leaves what was already written in
// the stream.
Raster* WriteDDSPayload(Stream* stream, Raster* raster) {
    Surface* surface = SurfaceOf(raster);
    if (surface == nullptr) {
        return nullptr;
    }
    std::uint8_t description[kDdsDescriptionSize];
    DdsEncodeDescription(StoredDescription(raster, surface), description);
    if (!Write(stream, kDdsMagic, kDdsMagicSize) || !Write(stream, description, kDdsDescriptionSize)) {
        return nullptr;
    }
    for (Surface* level = surface; level != nullptr; level = SurfaceNextLevel(level)) {
        if (!WriteLevel(stream, level)) {
            return nullptr;
        }
    }
    const RasterExtension* extension = RasterExtensionOf(raster);
    const std::uint32_t entries = PaletteEntries(extension->pixelFormat->format);
    if (entries != 0 && extension->palette && !WritePalette(stream, extension->palette.Get(), entries)) {
        return nullptr;
    }
    return raster;
}

Raster* ReadDDSRaster(Stream* stream, std::uint32_t length) {
    DdsContents contents;
    // A length too short for the header is refused before the stream is touched. The description
    // must be read before the levels, whose number and sizes it sets.
    if ((length != 0 && length < kDdsHeaderSize) || !ReadDescription(stream, contents) ||
        !ReadLevels(stream, length, contents)) {
        return nullptr;
    }
    const TextureFormatEntry* entry = TargetFormat(contents);
    if (entry == nullptr) {
        RaiseCoreError(ErrorInvalidRasterFormat);
        return nullptr;
    }
    Raster* raster = MakeRaster(contents, *entry);
    if (raster == nullptr) {
        return nullptr;
    }
    // From here the raster belongs to this function until it is returned, so each failure destroys
    // it.
    if (!FillLevels(raster, contents) || !AttachPalette(raster, contents)) {
        RasterDestroy(raster);
        return nullptr;
    }
    // Leaves the stream at the end of the payload even when the data was shorter: with a length of
    // 1000 and 640 consumed, 360 are skipped. A length of 0 skips nothing.
    if (length > contents.consumed && StreamSkip(stream, std::uint32_t(length - contents.consumed)) == nullptr) {
        RasterDestroy(raster);
        return nullptr;
    }
    return raster;
}

// Replaces the pointer only; a raster the texture held before is not destroyed here.
std::int32_t StdTextureSetRaster(void* texture, void* raster, std::int32_t) {
    static_cast<EngineTexture*>(texture)->raster = static_cast<Raster*>(raster);
    return 1;
}

std::int32_t StdNativeTextureGetSize(void* out, void* target, std::int32_t) {
    const auto* texture = static_cast<const EngineTexture*>(target);
    const std::int64_t payload = texture->raster != nullptr ? DDSPayloadSize(texture->raster) : 0;
    // The output is left untouched when there is nothing to save, so a caller must look at the
    // result before using it.
    if (payload == 0) {
        return 0;
    }
    *static_cast<std::int32_t*>(out) =
        std::int32_t(kChunkHeaderSize + kNativeStructSize + kChunkHeaderSize +
                     std::uint32_t(StringStreamGetSize(texture->name)) + kChunkHeaderSize +
                     std::uint32_t(StringStreamGetSize(texture->mask)) + kChunkHeaderSize + std::uint64_t(payload));
    return 1;
}

std::int32_t StdNativeTextureWrite(void* out, void* target, std::int32_t) {
    auto* stream = static_cast<Stream*>(out);
    auto* texture = static_cast<EngineTexture*>(target);
    // Worked out before anything is written, so a texture without a payload puts no chunk into the
    // stream. The chain then keeps the order that StdNativeTextureRead relies on: struct, name,
    // mask, DDS data.
    const std::int64_t payload = texture->raster != nullptr ? DDSPayloadSize(texture->raster) : 0;
    const bool written =
        payload > 0 &&
        StreamWriteChunkHeader(stream, ChunkTypeStruct, kNativeStructSize, kLibraryVersion, kLibraryBuild) &&
        Write(stream, kPlatformTag, sizeof(kPlatformTag)) && StreamWriteWord(stream, NativeWord(texture)) != nullptr &&
        StringStreamWrite(texture->name, stream) != nullptr && StringStreamWrite(texture->mask, stream) != nullptr &&
        StreamWriteChunkHeader(stream, ChunkTypeStruct, std::uint32_t(payload), kLibraryVersion, kLibraryBuild) &&
        WriteDDSPayload(stream, texture->raster) != nullptr;
    return written ? 1 : 0;
}

std::int32_t StdNativeTextureRead(void* source, void* out, std::int32_t) {
    auto* stream = static_cast<Stream*>(source);
    std::uint32_t length = 0;
    std::uint8_t body[kNativeStructSize];
    // A longer struct is accepted and its surplus skipped, so the stream stands at the name chunk.
    // The tag is compared last, which means a chunk for another platform fails with its struct
    // already consumed.
    if (StreamFindChunk(stream, ChunkTypeStruct, &length, nullptr) == 0 || length < kNativeStructSize ||
        !Read(stream, body, kNativeStructSize) ||
        (length > kNativeStructSize && StreamSkip(stream, length - kNativeStructSize) == nullptr) ||
        std::memcmp(body, kPlatformTag, sizeof(kPlatformTag)) != 0) {
        return 0;
    }
    char name[kTextureChunkNameSize];
    char mask[kTextureChunkNameSize];
    std::uint32_t payloadLength = 0;
    if (StringStreamRead(name, kTextureChunkNameSize, stream) == nullptr ||
        StringStreamRead(mask, kTextureChunkNameSize, stream) == nullptr ||
        StreamFindChunk(stream, ChunkTypeStruct, &payloadLength, nullptr) == 0) {
        return 0;
    }
    // The payload's length bounds the reading and lets trailing bytes be skipped.
    Raster* raster = ReadDDSRaster(stream, payloadLength);
    if (raster == nullptr) {
        return 0;
    }
    // The raster has no other owner until this succeeds, so it is destroyed if no texture can be
    // made.
    EngineTexture* texture = TextureCreate(raster);
    if (texture == nullptr) {
        RasterDestroy(raster);
        return 0;
    }
    // The word lies right after the four-byte tag in the struct body read earlier.
    TextureSetFromStreamWord(texture, GetLittle32(body + sizeof(kPlatformTag)));
    TextureSetName(texture, name);
    TextureSetMaskName(texture, mask);
    *static_cast<EngineTexture**>(out) = texture;
    return 1;
}

EngineTexture* TextureReadDDS(const char* fileName, const char* maskName) {
    if (fileName == nullptr) {
        RaiseCoreError(ErrorMissingArgument);
        return nullptr;
    }
    // A file found under the plain name wins, and the loop then does nothing. A file that cannot
    // be read as DDS does not end the search; the paths are still tried.
    Raster* raster = Exists(fileName) ? ReadDDSFile(fileName) : nullptr;
    for (const char* suffix : {"", kDdsExtension}) {
        DdsSearch search{suffix, nullptr};
        // The size passed is 5, the four characters of the extension and its terminator, the most
        // that TryCandidate appends.
        if (raster == nullptr &&
            ImageForAllPathCandidates(fileName, std::int32_t(sizeof(kDdsExtension)), TryCandidate, &search) != 0) {
            raster = search.raster;
        }
    }
    if (raster == nullptr) {
        return nullptr;
    }
    EngineTexture* texture = TextureCreate(raster);
    if (texture == nullptr) {
        RasterDestroy(raster);
        return nullptr;
    }
    // The texture keeps the name it was asked for, not the path or extension under which the file
    // was found.
    TextureSetName(texture, fileName);
    TextureSetMaskName(texture, maskName != nullptr ? maskName : "");
    return texture;
}

std::int32_t DeviceHasCompressedTextures() {
    for (const TextureFormatEntry* entry = Driver().formats.textures.first; entry != nullptr; entry = entry->next) {
        const PixelFormat& format = entry->surfaceTemplate.pixelFormat;
        // The first character sits in the lowest byte, so masking to three bytes compares "DXT"
        // and ignores the digit.
        if (DdsIsCompressed(format) && (format.fourCC & 0xFFFFFF) == (kFourCcDxt1 & 0xFFFFFF)) {
            return 1;
        }
    }
    return 0;
}

const TextureFormatEntry* FindDecompressionFormat(const SurfaceDesc& desc) {
    const std::uint32_t code = desc.pixelFormat.fourCC;
    int alphaBits = 1;
    if (code == kFourCcDxt2 || code == kFourCcDxt3) {
        alphaBits = 4;
    } else if (code == kFourCcDxt4 || code == kFourCcDxt5) {
        alphaBits = 8;
    }
    for (const TextureFormatEntry* entry = Driver().formats.textures.first; entry != nullptr; entry = entry->next) {
        const PixelFormat& format = entry->surfaceTemplate.pixelFormat;
        // The alpha count must match exactly. A format with 1 alpha bit and 5 of each colour
        // serves DXT1, one with 4 bits of each serves DXT3, and one with 8 of each serves DXT5 but
        // not DXT1. Counting mask bits makes the channel order irrelevant, and the first match in
        // the device's list wins.
        if (std::popcount(format.alphaMask) == alphaBits && std::popcount(format.redMask) > int(kMinColorBits) &&
            std::popcount(format.greenMask) > int(kMinColorBits) &&
            std::popcount(format.blueMask) > int(kMinColorBits)) {
            return entry;
        }
    }
    return nullptr;
}

} // namespace engine
