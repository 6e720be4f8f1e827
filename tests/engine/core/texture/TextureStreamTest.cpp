/*
 * Checks how textures are turned into chunks and back: the packed settings word, the sizes, the
 * sharing of textures already loaded and the behaviour on failure. Most tests write a texture to a
 * byte string, destroy it and read the bytes back through the fixture. The reader asks the
 * fixture's callback for a texture by name, and the callback records the mipmapping switches in
 * force at that moment. Tests compare that record with the switches after the read.
 */
#include "engine/core/texture/TextureStream.h"

#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/core/stream/StringStream.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/StreamBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace enginetest {
namespace {

using namespace engine;

// Texture chunks on a read callback that makes textures without rasters and notes the switches it was called
// with.
class TextureStreamTest : public StartedEngineTest {
protected:
    // The callback is a plain function, so its state is static and outlives a test; it is reset
    // here. The value -1 means that no read has happened, as the switches themselves are 0 or 1.
    void SetUp() override {
        StartedEngineTest::SetUp();
        TextureSetReadCallback(Read);
        seenMipmapping = -1;
        seenAutomatic = -1;
        failReads = false;
    }

    static EngineTexture* Read(const char* name, const char* mask) {
        seenMipmapping = TextureGetMipmapping();
        seenAutomatic = TextureGetAutoMipmapping();
        if (failReads) {
            return nullptr;
        }
        EngineTexture* texture = TextureCreate(nullptr);
        TextureSetName(texture, name);
        TextureSetMaskName(texture, mask);
        return texture;
    }

    // The contents of the texture chunk in `bytes`.
    static EngineTexture* ReadChunk(const std::string& bytes) {
        Stream* stream = ReadingStream(bytes);
        std::uint32_t length = 0;
        EngineTexture* texture = nullptr;
        // TextureStreamRead expects the chunk's header to be consumed already, which finding the
        // chunk does.
        if (StreamFindChunk(stream, ChunkTypeTexture, &length, nullptr) != 0) {
            texture = TextureStreamRead(stream);
        }
        StreamClose(stream, nullptr);
        return texture;
    }

    static inline int seenMipmapping = -1;
    static inline int seenAutomatic = -1;
    static inline bool failReads = false;
};

// The filter sits in the low byte, u in bits 8 to 11 and v in bits 12 to 15. So 0x3102 is filter 2
// (linear), u 1 (wrap) and v 3 (clamp). Bit 16 is added for a raster without automatic levels.
TEST_F(TextureStreamTest, TheWordHoldsFilterAndAddressing) {
    EngineTexture* texture = TextureCreate(nullptr);
    texture->filterMode = TextureFilterModeLinear;
    texture->addressU = TextureAddressWrap;
    texture->addressV = TextureAddressClamp;
    EXPECT_EQ(TextureStreamWord(texture), 0x3102u) << "no raster: no level files";
    texture->raster = RasterCreate(0, 0, 0, 0);
    if (texture->raster != nullptr) {
        EXPECT_EQ(TextureStreamWord(texture), 0x13102u) << "a raster without automatic levels";
    }
    // Filter 4, u 2 and v 0: v takes over the 2 of u, which is mirror.
    TextureSetFromStreamWord(texture, 0x0204);
    EXPECT_EQ(texture->addressV, TextureAddressMirror) << "v of 0 reads as u";
    TextureDestroy(texture);
}

TEST_F(TextureStreamTest, AChunkRoundTripsAndItsSizeIsWhatIsWritten) {
    EngineTexture* texture = TextureCreate(nullptr);
    TextureSetName(texture, "bricks");
    TextureSetMaskName(texture, "bricksmask");
    texture->filterMode = TextureFilterModeLinear;
    texture->addressV = TextureAddressClamp;
    const std::string bytes =
        WrittenBytes([texture](Stream* s) { ASSERT_EQ(TextureStreamWrite(texture, s), texture); });
    EXPECT_EQ(bytes.size(), kChunkHeaderSize + std::uint32_t(TextureStreamGetSize(texture)));
    // The 52 bytes are four 12-byte headers (struct, two strings, extension) and the 4-byte word.
    // The names take their terminator and are padded to a multiple of 4: 6 + 1 becomes 8 and 10 +
    // 1 becomes 12.
    EXPECT_EQ(TextureStreamGetSize(texture), 52 + 8 + 12);
    TextureDestroy(texture);

    EngineTexture* read = ReadChunk(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->name, "bricks");
    EXPECT_STREQ(read->mask, "bricksmask");
    EXPECT_EQ(read->filterMode, TextureFilterModeLinear);
    EXPECT_EQ(read->addressU, TextureAddressWrap);
    EXPECT_EQ(read->addressV, TextureAddressClamp);
    EXPECT_EQ(seenMipmapping, 0);

    // Changed to differ from the linear filter in the bytes, so that a second read which applied
    // the stored settings would show.
    read->filterMode = TextureFilterModeNearest;
    EXPECT_EQ(ReadChunk(bytes), read) << "the texture in use";
    EXPECT_EQ(read->refCount, 2);
    EXPECT_EQ(read->filterMode, TextureFilterModeNearest) << "keeps its own settings";
    TextureDestroy(read);
}

// The switches are global, so the reader has to set them for the callback and put them back.
// Mipmapping starts at 0 here, is 1 during the callback and is 0 again afterwards.
TEST_F(TextureStreamTest, AMipFilterSwitchesMipmappingOnForTheOneRead) {
    EngineTexture* texture = TextureCreate(nullptr);
    TextureSetName(texture, "leaves");
    texture->filterMode = TextureFilterModeMipLinear;
    const std::string bytes = WrittenBytes([texture](Stream* s) { TextureStreamWrite(texture, s); });
    TextureDestroy(texture);
    TextureSetMipmapping(0);
    TextureSetAutoMipmapping(1);
    EngineTexture* read = ReadChunk(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(seenMipmapping, 1);
    EXPECT_EQ(seenAutomatic, 1) << "bit 16 clear: the levels are built";
    EXPECT_EQ(TextureGetMipmapping(), 0) << "restored";
    EXPECT_EQ(TextureGetAutoMipmapping(), 1);
    TextureDestroy(read);
}

// The string written behind the texture is a marker: it can be read only if the failed read has
// still consumed the whole chunk, extension included.
TEST_F(TextureStreamTest, AFailedReadLeavesTheStreamAfterTheChunk) {
    EngineTexture* texture = TextureCreate(nullptr);
    TextureSetName(texture, "missing");
    const std::string bytes = WrittenBytes([texture](Stream* s) {
        TextureStreamWrite(texture, s);
        StringStreamWrite("after", s);
    });
    TextureDestroy(texture);
    failReads = true;
    Stream* stream = ReadingStream(bytes);
    ASSERT_NE(StreamFindChunk(stream, ChunkTypeTexture, nullptr, nullptr), 0);
    EXPECT_EQ(TextureStreamRead(stream), nullptr);
    char after[16];
    ASSERT_NE(StringStreamRead(after, sizeof(after), stream), nullptr);
    EXPECT_STREQ(after, "after");
    StreamClose(stream, nullptr);
}

// The chunk is put together by hand because TextureSetName would already cut the name before it
// could be written. The contents are built first, since the outer header needs their size.
TEST_F(TextureStreamTest, AModelWithA200ByteTextureNameReadsItCut) {
    const std::string longName(200, 'q');
    std::string bytes = WrittenBytes([&longName](Stream* s) {
        std::string contents = WrittenBytes([&longName](Stream* inner) {
            // Little-endian 0x1101: nearest filter, wrapping in u and v.
            const std::uint8_t word[4] = {1, 0x11, 0, 0};
            StreamWriteChunkHeader(inner, ChunkTypeStruct, 4, kLibraryVersion, kLibraryBuild);
            StreamWrite(inner, word, 4);
            StringStreamWrite(longName.c_str(), inner);
            StringStreamWrite("", inner);
            StreamWriteChunkHeader(inner, ChunkTypeExtension, 0, kLibraryVersion, kLibraryBuild);
        });
        StreamWriteChunkHeader(s, ChunkTypeTexture, std::uint32_t(contents.size()), kLibraryVersion, kLibraryBuild);
        StreamWrite(s, contents.data(), std::uint32_t(contents.size()));
    });
    EngineTexture* read = ReadChunk(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(read->name), longName.substr(0, 31));
    TextureDestroy(read);
}

} // namespace
} // namespace enginetest
