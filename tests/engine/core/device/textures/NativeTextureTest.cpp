/*
 * Checks that textures survive being written to a stream and read back, and that DDS data is
 * decoded or refused as it should be. The helpers build textures with predictable bytes, wrap byte
 * strings in streams and copy rasters into plain vectors that can be compared. The round trip goes
 * through whole dictionaries, while the DDS tests feed hand-made payloads to ReadDDSRaster or put
 * files in a folder for TextureReadDDS. Many refusals are followed by PendingError, either to
 * check the code or to take the error before the next case.
 */
#include "engine/core/device/textures/NativeTexture.h"

#include "engine/core/base/EngineError.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/texture/TextureStream.h"
#include "tests/engine/core/device/textures/TextureDeviceFixture.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tools/datakit/formats/TextureChunkWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace enginetest {
namespace {

using namespace engine;
using datakit::DdsDxt;
using datakit::DdsPayload;

using NativeTextureTest = TextureDeviceTest;

// Every level's raw bytes, row by row without padding, and the palette's words.
struct RasterContents {
    std::vector<std::vector<std::uint8_t>> levels;
    std::vector<std::uint32_t> palette;
    // Compares the number of levels and palette entries as well as their bytes, so a lost level
    // shows up as a difference.
    bool operator==(const RasterContents&) const = default;
};

// Locks one level at a time and reads width, height and stride while it is locked, taking them to
// describe that level. A level that cannot be locked fails the test and ends the copy with what
// was gathered so far.
RasterContents ContentsOf(Raster* raster) {
    RasterContents contents;
    for (std::int32_t level = 0; level < RasterGetNumLevels(raster); ++level) {
        const std::uint8_t* pixels = RasterLock(raster, level, RasterLockRead);
        if (pixels == nullptr) {
            ADD_FAILURE() << "level " << level;
            break;
        }
        std::vector<std::uint8_t>& bytes = contents.levels.emplace_back();
        // Only the pixels are copied, as the stride may be wider: four 16-bit pixels give 8 bytes
        // a row whatever the stride is.
        const std::size_t row = std::size_t(raster->width) * std::size_t(raster->depth / 8);
        for (std::int32_t y = 0; y < raster->height; ++y) {
            bytes.insert(bytes.end(), pixels + y * raster->stride, pixels + y * raster->stride + row);
        }
        RasterUnlock(raster);
    }
    // A raster without a palette gives null here and leaves the palette empty.
    if (const std::uint32_t* palette = RasterLockPalette(raster, RasterLockRead)) {
        const std::size_t entries = (RasterFormatWord(raster) & RasterFormatPal4) != 0 ? 16 : 256;
        contents.palette.assign(palette, palette + entries);
        RasterUnlockPalette(raster);
    }
    return contents;
}

// A texture of the given format whose level bytes count up from `seed`.
EngineTexture* Sample(const char* name, std::int32_t width, std::int32_t height, std::int32_t format,
                      std::uint8_t seed) {
    Raster* raster = RasterCreate(width, height, 0, RasterTypeTexture | format);
    if (raster == nullptr) {
        return nullptr;
    }
    for (std::int32_t level = 0; level < RasterGetNumLevels(raster); ++level) {
        std::uint8_t* pixels = RasterLock(raster, level, RasterLockWrite);
        for (std::int32_t y = 0; pixels != nullptr && y < raster->height; ++y) {
            for (std::int32_t x = 0; x < raster->width * raster->depth / 8; ++x) {
                // The sum wraps at 256. With seed 2, the byte at level 1, row 1, x 3 is 2 + 50 + 7
                // + 3 = 62, so a swapped level or a shifted row changes the contents.
                pixels[y * raster->stride + x] = std::uint8_t(seed + level * 50 + y * 7 + x);
            }
        }
        RasterUnlock(raster);
    }
    if (std::uint32_t* palette = RasterLockPalette(raster, RasterLockWrite)) {
        // Fills 256 entries, so the format passed in must be an 8-bit palette one or have no
        // palette.
        for (std::uint32_t i = 0; i < 256; ++i) {
            // Each entry is opaque and differs from its neighbours: entry 2 is 0xFF020406.
            palette[i] = 0xFF000000u | (i * 0x010203u & 0xFFFFFF);
        }
        RasterUnlockPalette(raster);
    }
    EngineTexture* texture = TextureCreate(raster);
    TextureSetName(texture, name);
    TextureSetMaskName(texture, (std::string(name) + "mask").c_str());
    return texture;
}

// Returns null when the stream holds no dictionary chunk. Finding the chunk leaves the stream at
// its contents, where the read goes on; the stream is closed either way.
TexDictionary* ReadDictionary(const std::string& bytes) {
    Stream* stream = ReadingStream(bytes);
    TexDictionary* dictionary = nullptr;
    if (StreamFindChunk(stream, ChunkTypeTexDictionary, nullptr, nullptr) != 0) {
        dictionary = TexDictionaryStreamRead(stream);
    }
    StreamClose(stream, nullptr);
    return dictionary;
}

// Collects the textures in the dictionary's own order, which the round trip test depends on. The
// callback captures nothing, so the vector travels through the data pointer.
std::vector<EngineTexture*> TexturesOf(TexDictionary* dictionary) {
    std::vector<EngineTexture*> textures;
    TexDictionaryForAllTextures(
        dictionary,
        [](EngineTexture* texture, void* data) {
            static_cast<std::vector<EngineTexture*>*>(data)->push_back(texture);
            // Returning the texture lets the walk go on to the next one.
            return texture;
        },
        &textures);
    return textures;
}

TEST_F(NativeTextureTest, ADictionaryRoundTripsReversedWithLevelsPalettesAndSettings) {
    TexDictionary* written = TexDictionaryCreate();
    EngineTexture* a = Sample("plain", 4, 4, RasterFormat565, 1);
    EngineTexture* b = Sample("levels", 8, 4, RasterFormat4444 | RasterFormatMipmap, 2);
    EngineTexture* c = Sample("indexed", 4, 2, RasterFormatPal8 | RasterFormat888, 3);
    ASSERT_TRUE(a != nullptr && b != nullptr && c != nullptr);
    // The two addresses differ on purpose, so a reader that mixed up U and V would be caught.
    b->filterMode = TextureFilterModeLinearMipLinear;
    b->addressU = TextureAddressMirror;
    b->addressV = TextureAddressClamp;
    for (EngineTexture* texture : {a, b, c}) {
        TexDictionaryAddTexture(written, texture);
    }
    std::swap(a, c); // the list runs c, b, a: written front first, read back each to the front
    const std::string bytes =
        WrittenBytes([written](Stream* s) { ASSERT_EQ(TexDictionaryStreamWrite(written, s), written); });
    // The reported size leaves out the dictionary's own chunk header, so it is added here.
    EXPECT_EQ(bytes.size(), kChunkHeaderSize + std::uint32_t(TexDictionaryStreamGetSize(written)));

    TexDictionary* read = ReadDictionary(bytes);
    ASSERT_NE(read, nullptr);
    const std::vector<EngineTexture*> original = TexturesOf(written);
    const std::vector<EngineTexture*> copies = TexturesOf(read);
    ASSERT_EQ(copies.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Reading reverses the list, so copy 0 is held against original 2, and copy 1 against
        // original 1.
        const EngineTexture* from = original[2 - i];
        const EngineTexture* to = copies[i];
        EXPECT_STREQ(to->name, from->name);
        EXPECT_STREQ(to->mask, from->mask);
        EXPECT_EQ(to->filterMode, from->filterMode);
        EXPECT_EQ(to->addressU, from->addressU);
        EXPECT_EQ(to->addressV, from->addressV);
        EXPECT_EQ(RasterFormatWord(to->raster), RasterFormatWord(from->raster)) << to->name;
        EXPECT_EQ(ContentsOf(to->raster), ContentsOf(from->raster)) << to->name;
    }
    // The middle texture stays in the middle when reversed. Its 8 x 4 chain is 8 x 4, 4 x 2, 2 x 1
    // and 1 x 1.
    EXPECT_EQ(RasterGetNumLevels(copies[1]->raster), 4);
    EXPECT_NE(TexDictionaryGetCurrent(), read) << "not made current";
    TexDictionaryDestroy(read);
    TexDictionaryDestroy(written);
}

// The expectations take 0x0302 as linear filtering with clamping along U and nothing for V, so the
// clamping along V has to come from U.
TEST_F(NativeTextureTest, DataWithoutAVAddressReadsItAsU) {
    std::string levels(4 * 4 * 2, '\x11');
    const std::string chunk = datakit::NativeTextureChunk(0x0302, "old", "", DdsPayload(datakit::Dds565(4, 4), levels));
    TexDictionary* read = ReadDictionary(datakit::TexDictionaryChunk({chunk}));
    ASSERT_NE(read, nullptr);
    // With an empty dictionary, at() throws and fails the test instead of reading past the vector.
    const EngineTexture* texture = TexturesOf(read).at(0);
    EXPECT_EQ(texture->filterMode, TextureFilterModeLinear);
    EXPECT_EQ(texture->addressU, TextureAddressClamp);
    EXPECT_EQ(texture->addressV, TextureAddressClamp);
    TexDictionaryDestroy(read);
}

// A 4 x 4 DXT1 block of two colours, in the four-colour mode when the first is the greater.
std::string Dxt1Block(std::uint16_t first, std::uint16_t second, std::uint32_t indices) {
    std::string block;
    // Both colours are stored low byte first, so 0xF800 becomes the bytes 00 F8.
    for (const std::uint16_t colour : {first, second}) {
        block.push_back(char(colour & 0xFF));
        block.push_back(char(colour >> 8));
    }
    // Each texel has a two-bit index, the first texel in the lowest bits: 0x55555554 gives index 0
    // to the first and 1 to the other fifteen.
    for (int shift = 0; shift < 32; shift += 8) {
        block.push_back(char(indices >> shift));
    }
    return block;
}

// Passes the payload's full size as the length of the data. The caller destroys the raster, which
// is null when the data is refused.
Raster* ReadPayload(const std::string& payload) {
    Stream* stream = ReadingStream(payload);
    Raster* raster = ReadDDSRaster(stream, std::uint32_t(payload.size()));
    StreamClose(stream, nullptr);
    return raster;
}

TEST_F(NativeTextureTest, CompressedDataIsDecodedIntoAFormatWithAsMuchAlpha) {
    // The formats expected below hold only for a device that cannot sample compressed textures,
    // where the data has to be decoded.
    EXPECT_EQ(DeviceHasCompressedTextures(), 0);
    // Red and blue in the four-colour mode: index 0 red, 1 blue. Decoded, DXT1 takes the 1-bit alpha format even
    // without a transparent block; only a device that samples DXT1 itself may call such data opaque.
    Raster* opaque = ReadPayload(DdsPayload(DdsDxt("DXT1", 4, 4), Dxt1Block(0xF800, 0x001F, 0x55555554)));
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(RasterFormatWord(opaque) & RasterFormatPixelMask, RasterFormat1555) << "no transparent block";
    const std::vector<std::uint8_t> level = ContentsOf(opaque).levels.at(0);
    // Texels are put together low byte first. Full red in five bits is 0x7C00, and the alpha bit
    // 0x8000 makes it 0xFC00; blue 0x001F becomes 0x801F in the same way.
    EXPECT_EQ(level[0] | level[1] << 8, 0xFC00);
    EXPECT_EQ(level[2] | level[3] << 8, 0x801F);
    RasterDestroy(opaque);

    // The three-colour mode: index 3 is transparent black.
    Raster* keyed = ReadPayload(DdsPayload(DdsDxt("DXT1", 4, 4), Dxt1Block(0x001F, 0xF800, 0xFFFFFFFF)));
    // The first colour, 0x001F, is the smaller one, which is what selects the three-colour mode.
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(RasterFormatWord(keyed) & RasterFormatPixelMask, RasterFormat1555);
    // Byte 1 is the high byte of the first texel, and its top bit is the alpha.
    EXPECT_EQ(ContentsOf(keyed).levels.at(0)[1] & 0x80, 0) << "clear";
    RasterDestroy(keyed);

    // DXT3: explicit alpha of 8 (0x88) over white.
    const std::string dxt3 = std::string(8, '\x88') + Dxt1Block(0xFFFF, 0x0000, 0);
    Raster* alpha = ReadPayload(DdsPayload(DdsDxt("DXT3", 4, 4), dxt3));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(RasterFormatWord(alpha) & RasterFormatPixelMask, RasterFormat4444);
    const std::vector<std::uint8_t> texels = ContentsOf(alpha).levels.at(0);
    // The four-bit alpha 8 lands in the top nibble, above three full nibbles of white.
    EXPECT_EQ(texels[0] | texels[1] << 8, 0x8FFF);
    RasterDestroy(alpha);

    // DXT5: alpha interpolated between 255 and 0, index 1 everywhere gives 0.
    std::string dxt5{char(255), char(0)};
    // Sixteen three-bit indices fill six bytes; this pattern repeats the bits 001.
    dxt5 += std::string("\x49\x92\x24\x49\x92\x24", 6);
    dxt5 += Dxt1Block(0xFFFF, 0x0000, 0);
    Raster* interpolated = ReadPayload(DdsPayload(DdsDxt("DXT5", 4, 4), dxt5));
    ASSERT_NE(interpolated, nullptr);
    EXPECT_EQ(RasterFormatWord(interpolated) & RasterFormatPixelMask, RasterFormat8888);
    // Alpha is the highest byte of a 32-bit texel, so it comes fourth in memory.
    EXPECT_EQ(ContentsOf(interpolated).levels.at(0)[3], 0) << "alpha 0 everywhere";
    RasterDestroy(interpolated);
}

TEST_F(NativeTextureTest, LevelsAreSizedFromTheirFormatAndNothingReadsPastTheData) {
    // Exactly one 4 x 4 level at two bytes a pixel, 32 bytes; the cases below change one thing or
    // another around it.
    const std::string level(4 * 4 * 2, '\x22');
    Raster* fits = ReadPayload(DdsPayload(datakit::Dds565(4, 4), level));
    ASSERT_NE(fits, nullptr);
    RasterDestroy(fits);

    datakit::DdsFields bigLinear = DdsDxt("DXT1", 4, 4);
    // A 4 x 4 DXT1 level takes 8 bytes. The payload really carries more than the 4096 claimed, so
    // the refusal cannot come from running out of data.
    bigLinear.linearSize = 4096;
    EXPECT_EQ(ReadPayload(DdsPayload(bigLinear, Dxt1Block(0xF800, 0x001F, 0) + std::string(4096, '\0'))), nullptr)
        << "a linear size beyond what the format and size give";
    EXPECT_EQ(PendingError(), ErrorInvalidFormat);

    const std::string payload = DdsPayload(datakit::Dds565(4, 4), level);
    Stream* stream = ReadingStream(payload);
    // The stream holds all 32 bytes of the level but the given length covers only 30, so the
    // length must be the limit, not the end of the stream.
    EXPECT_EQ(ReadDDSRaster(stream, std::uint32_t(payload.size() - 2)), nullptr) << "longer than its chunk";
    StreamClose(stream, nullptr);
    PendingError();

    datakit::DdsFields tooManyLevels = datakit::Dds565(4, 4);
    tooManyLevels.flags |= 0x20000;
    tooManyLevels.caps |= 0x400008;
    // A 4 x 4 picture has three levels at most, with sides 4, 2 and 1.
    tooManyLevels.mipMapCount = 9;
    EXPECT_EQ(ReadPayload(DdsPayload(tooManyLevels, level)), nullptr);
    PendingError();

    // A zero side, one far too large, and one that wraps: 0x80000000 pixels of two bytes come to 0
    // in 32 bits.
    for (const std::uint32_t side : {0u, 40000u, 0x80000000u}) {
        EXPECT_EQ(ReadPayload(DdsPayload(datakit::Dds565(side, 4), level)), nullptr) << side;
        PendingError();
    }
    EXPECT_EQ(ReadPayload(DdsPayload(datakit::DdsDxt("ATI1", 4, 4), level)), nullptr) << "an unknown code";
    // Swaps the first four bytes for a wrong signature and leaves the rest as it was.
    EXPECT_EQ(ReadPayload("DDX " + DdsPayload(datakit::Dds565(4, 4), level).substr(4)), nullptr);
    // Only 10 of the level's 32 bytes are there, and the length passed shrinks with them.
    EXPECT_EQ(ReadPayload(DdsPayload(datakit::Dds565(4, 4), level.substr(0, 10))), nullptr) << "ends early";
}

TEST_F(NativeTextureTest, AFileWhoseHeaderClaimsMoreThanItHoldsIsRefusedBeforeReading) {
    // 128 bytes claiming 4096 x 4096 with every level: no length bounds a file's data but the file itself.
    datakit::DdsFields huge = datakit::Dds565(4096, 4096);
    huge.flags |= 0x20000;
    huge.caps |= 0x400008;
    // Thirteen levels is the full chain for a side of 4096, from 4096 down to 1, so the count
    // itself is valid; the first level alone would need 32 MiB.
    huge.mipMapCount = 13;
    folder_.WriteFile("huge.dds", DdsPayload(huge, ""));
    EXPECT_EQ(TextureReadDDS("huge.dds", nullptr), nullptr);
    EXPECT_EQ(PendingError(), ErrorInvalidFormat) << "refused from its size, not met by a short read";
    // 31 bytes where the level needs 32, to pin the limit to the exact byte.
    folder_.WriteFile("short.dds", DdsPayload(datakit::Dds565(4, 4), std::string(4 * 4 * 2 - 1, '\x22')));
    EXPECT_EQ(TextureReadDDS("short.dds", nullptr), nullptr) << "one byte short";
    EXPECT_EQ(PendingError(), ErrorInvalidFormat);
}

TEST_F(NativeTextureTest, LevelsOfPackedPixelsWiderThanTheSurfaceRowsAreRefused) {
    // Four-bit palette pixels: the data gives each pixel a whole byte, twice as wide as the surface's packed rows.
    datakit::DdsFields packed;
    packed.width = 16;
    packed.height = 2;
    packed.pixelFlags = 0x8 | 0x40;
    packed.bitCount = 4;
    const std::string palette = std::string(4, '\0') + std::string(16 * 4, '\x7F');
    // The data has 16 bytes a row, but sixteen four-bit pixels pack into 8, so copying whole rows
    // would run past the surface's pixels.
    EXPECT_EQ(ReadPayload(DdsPayload(packed, std::string(16 * 2, '\x11'), palette)), nullptr);
    PendingError();
}

TEST_F(NativeTextureTest, ADdsFileIsFoundAlongTheSearchPathWithOrWithoutItsExtension) {
    // A 2 x 2 picture at two bytes a pixel needs 8 bytes.
    folder_.WriteFile("textures/sky.dds", DdsPayload(datakit::Dds565(2, 2), std::string(8, '\x33')));
    EXPECT_EQ(TextureReadDDS(nullptr, nullptr), nullptr);
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
    EXPECT_EQ(TextureReadDDS("sky", nullptr), nullptr) << "not on the path yet";
    // The file is under the second folder, so the search has to go on after the first one misses.
    ImageSetPath("models\\;textures\\");
    EngineTexture* bare = TextureReadDDS("sky", nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_STREQ(bare->name, "sky");
    // No mask name was given, and the texture gets an empty one.
    EXPECT_STREQ(bare->mask, "");
    // The file does exist, so the null below comes from the form of the name and not from a
    // missing file.
    folder_.WriteFile("outside.dds", DdsPayload(datakit::Dds565(2, 2), std::string(8, '\x33')));
    EXPECT_EQ(TextureReadDDS(folder_.PathOf("outside.dds").c_str(), nullptr), nullptr)
        << "a name from data is never an absolute path";
    // The same file asked for with its extension, this time with a mask name.
    EngineTexture* named = TextureReadDDS("sky.dds", "skymask");
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->mask, "skymask");
    TextureDestroy(bare);
    TextureDestroy(named);
}

} // namespace
} // namespace enginetest
