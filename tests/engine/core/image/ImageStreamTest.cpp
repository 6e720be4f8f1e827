/*
 * Round-trips images through the engine's chunk writer and reader, then feeds the reader
 * hand-built chunks. Written captures the bytes that ImageStreamWrite produces, and ReadChunk
 * finds the image chunk in a byte string and passes its contents to ImageStreamRead. Chunks from
 * datakit::ImageChunk carry strides and field values chosen by the test. A refused chunk comes
 * back as a null ImagePtr, and the reason is then fetched with PendingError.
 */
#include "engine/core/image/Image.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/ImageSamples.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tools/datakit/formats/ImageChunkWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace enginetest {
namespace {

using namespace engine;

using ImageStreamTest = StartedEngineTest;

// The image read from the contents of the image chunk at the start of `bytes`.
ImagePtr ReadChunk(const std::string& bytes) {
    Stream* stream = ReadingStream(bytes);
    ImagePtr image;
    // A null result can mean that no image chunk was found or that the reader refused its
    // contents; the stream is closed in both cases.
    if (StreamFindChunk(stream, ChunkTypeImage, nullptr, nullptr) != 0) {
        image.reset(ImageStreamRead(stream));
    }
    StreamClose(stream, nullptr);
    return image;
}

std::string Written(Image* image) {
    // The writer reports success by returning the image it was given, so that is checked while the
    // bytes are captured.
    return WrittenBytes([&](Stream* stream) { EXPECT_EQ(ImageStreamWrite(image, stream), image); });
}

TEST_F(ImageStreamTest, ImagesOfEveryDepthComeBackAsTheyWereWritten) {
    for (const std::int32_t depth : {4, 8, 32}) {
        ImagePtr image = depth == 32 ? BlankImage(3, 2, 32) : RampImage(5, 2, depth);
        if (depth == 32) {
            // Pixel (2, 1) is the last one of a 3 x 2 image, so a block cut short would lose it.
            Pixel32(image.get(), 2, 1) = {1, 2, 3, 4};
        }
        const std::string bytes = Written(image.get());
        const std::int32_t palette = ImagePaletteEntries(depth) * 4;
        // At depth 8 a row of 5 pixels is padded to 8 bytes, so the size is 28 + 16 + 1024 = 1068,
        // and the chunk with its 12-byte header takes 1080.
        EXPECT_EQ(ImageStreamGetSize(image.get()), 28 + image->stride * 2 + palette);
        ASSERT_EQ(bytes.size(), 12u + std::size_t(ImageStreamGetSize(image.get())));
        // The explicit length 4 keeps the zero bytes that would otherwise end the literal. Bytes 4
        // to 7 are taken from the output itself, so this comparison pins the four bytes before
        // them and the four after.
        EXPECT_EQ(bytes.substr(0, 12), std::string("\x18\0\0\0", 4) + bytes.substr(4, 4) + "\xFF\xFF\x01\x04");
        ImagePtr read = ReadChunk(bytes);
        ASSERT_NE(read, nullptr) << depth;
        EXPECT_EQ(read->width, image->width);
        EXPECT_EQ(read->depth, depth);
        // The palette lies directly behind the last row, so one comparison from pixels covers
        // rows, padding and palette.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(read->pixels), std::size_t(image->stride * 2 + palette)),
                  std::string(reinterpret_cast<char*>(image->pixels), std::size_t(image->stride * 2 + palette)));
    }
}

TEST_F(ImageStreamTest, RowsStoredWithAnotherStrideAreReadRowByRow) {
    // 3 x 2 at depth 8: the engine's own rows are 4 bytes.
    std::string palette(1024, '\0');
    // Entries are four bytes with red first, so byte 28 is the red of entry 7.
    palette[4 * 7] = 70;
    // The stored stride is 6, so each row has three pixels and three filler bytes of 9, which must
    // be skipped to reach the 4 that starts the second row.
    ImagePtr wider =
        ReadChunk(datakit::ImageChunk({3, 2, 8, 6}, std::string{1, 2, 7, 9, 9, 9, 4, 5, 6, 9, 9, 9}, palette));
    ASSERT_NE(wider, nullptr);
    EXPECT_EQ(wider->stride, 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(wider->pixels), 3), std::string({1, 2, 7}));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(wider->pixels) + 4, 3), std::string({4, 5, 6}));
    EXPECT_EQ(Entry(wider.get(), 7).red, 70) << "the palette follows the stored rows";

    // Stored rows of 3 bytes are shorter than the engine's 4. Copied as one block, the 4 would
    // land in the padding of row 0 and Index(0, 1) would give 5.
    ImagePtr packed = ReadChunk(datakit::ImageChunk({3, 2, 8, 3}, std::string{1, 2, 3, 4, 5, 6}, palette));
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(Index(packed.get(), 0, 1), 4);
    EXPECT_EQ(Index(packed.get(), 2, 1), 6);
    EXPECT_EQ(Entry(packed.get(), 7).red, 70);
}

TEST_F(ImageStreamTest, ChunksDescribingImpossibleImagesAreRefused) {
    const std::string rows(64, '\x11');
    const std::string palette(1024, '\0');
    struct Case {
        const char* what;
        datakit::ImageChunkFields fields;
        std::int32_t error;
    };
    // Three pixels at 32 bits need 12 bytes, so a stride of 8 is too short. In the last case the
    // stride fits its row exactly, 0x4000 * 4 = 0x10000, but two to the power 30 bytes of rows are
    // too many, hence the different error.
    const Case cases[] = {
        {"depth 7", {2, 2, 7, 4}, ErrorInvalidImageFormat},
        {"depth 16", {2, 2, 16, 4}, ErrorInvalidImageFormat},
        {"width 0", {0, 2, 8, 4}, ErrorInvalidImageFormat},
        {"negative height", {2, -2, 8, 4}, ErrorInvalidImageFormat},
        {"height past the limit", {2, kImageMaxSide + 1, 8, 4}, ErrorInvalidImageFormat},
        {"stride below the row", {3, 2, 32, 8}, ErrorInvalidImageFormat},
        {"negative stride", {2, 2, 8, -4}, ErrorInvalidImageFormat},
        {"a block past the limit", {0x4000, 0x4000, 32, 0x10000}, ErrorOutOfMemory},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadChunk(datakit::ImageChunk(c.fields, rows, palette)), nullptr) << c.what;
        EXPECT_EQ(PendingError(), c.error) << c.what;
    }
}

TEST_F(ImageStreamTest, AChunkThatEndsEarlyGivesNoImage) {
    const std::string whole = datakit::ImageChunk({2, 2, 8, 4}, std::string(8, '\x01'), std::string(1024, '\x02'));
    // The cuts fall after the header, inside the 28 bytes before the rows, five bytes into the
    // eight pixel bytes, and one byte before the end of the palette.
    for (const std::size_t cut : {std::size_t{12}, std::size_t{30}, std::size_t{12 + 28 + 5}, whole.size() - 1}) {
        EXPECT_EQ(ReadChunk(whole.substr(0, cut)), nullptr) << cut;
        // Fetching the error clears it for the next cut; its value is left open here.
        PendingError();
    }
    EXPECT_NE(ReadChunk(whole), nullptr);

    // The first row's 8 bytes are present, but the second would start 0x7FFFFFF0 bytes further on,
    // and twice that stride no longer fits a signed 32-bit integer.
    const std::string wider = datakit::ImageChunk({2, 2, 32, 0x7FFFFFF0}, std::string(16, '\x01'));
    EXPECT_EQ(ReadChunk(wider), nullptr) << "the stored rows pass the end";
}

} // namespace
} // namespace enginetest
