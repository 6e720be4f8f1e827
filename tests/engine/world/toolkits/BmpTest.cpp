/*
 * Builds small pictures in memory, encodes them with BmpWriter, stores the bytes as a file and
 * checks what the engine's BMP reader makes of them. The writer's setters choose the stored form
 * or override single header fields, so one picture serves both the forms that must be read and
 * those that must be refused. Reads are judged by depth, palette entries and pixels, refusals by a
 * null image and the error left behind. The last two tests go through the engine's own BMP writer
 * and its image search. File names are relative, so the fixture's folder has to be current
 * throughout.
 */
#include "engine/world/toolkits/Bmp.h"

#include "engine/core/image/ImageFile.h"
#include "engine/core/stream/Stream.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/ImageSamples.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/BmpWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace enginetest {
namespace {

using namespace engine;
using datakit::BmpWriter;
using datakit::Picture;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Bitmap files in a folder of their own.
class BmpTest : public StartedEngineTest {
protected:
    // Each call replaces the same fixture.bmp. The bytes are written through the folder object but
    // read by bare name, which works because inFolder_ has made that folder current.
    ImagePtr Read(const std::string& bytes) {
        folder_.WriteFile("fixture.bmp", bytes);
        return ImagePtr(ImageReadBmp("fixture.bmp"));
    }

    // Refused with the error `code`, or with whatever error the stream gave for kAnyError.
    void ExpectRefused(const std::string& bytes, std::int32_t code, const char* what) {
        // The null image is required in both cases; kAnyError only skips the comparison of the
        // code.
        EXPECT_EQ(Read(bytes), nullptr) << what;
        const std::int32_t error = PendingError();
        if (code != kAnyError) {
            EXPECT_EQ(error, code) << what;
        }
    }

    static constexpr std::int32_t kAnyError = -1;

    // Declaration order matters: inFolder_ is built from folder_.Path(), so folder_ must come
    // first. Destruction runs in reverse, so inFolder_ ends while the folder object still exists.
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
};

// Images of depth 32 hold the colour in the pixel itself; at other depths the pixel is an index
// that is looked up in the palette. Tests can thus compare colours without caring how the image
// was stored.
Rgba ColourAt(Image* image, std::int32_t x, std::int32_t y) {
    return image->depth == 32 ? Pixel32(image, x, y) : Entry(image, Index(image, x, y));
}

// Takes 0xRRGGBB: 0x102030 gives {0x10, 0x20, 0x30, 255}. The casts keep the low eight bits, so
// anything above bit 23 is dropped.
Rgba Opaque(std::uint32_t colour) {
    return {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour), 255};
}

// Four colours in a 5 x 3 picture, so that rows have padding and 4-bit rows end in half a byte.
Picture FourColours() {
    // At 24 bits a row is 15 bytes padded to 16. The palette test expects blue as entry 3, which
    // fits colours numbered as they are met from the top row: red 0, white 1, green 2, blue 3.
    // Changing the order of colours here would upset it.
    Picture picture(5, 3, kWhite);
    picture.Set(0, 0, kRed);
    picture.Set(4, 0, kGreen);
    picture.Set(2, 1, kBlue);
    picture.Fill(0, 2, 2, 3, kRed);
    return picture;
}

// All twelve channel bytes differ, so swapped channels, rows or columns would each change a
// compared value.
TEST_F(BmpTest, A2x2TwentyFourBitFileIsReadBottomRowFirstAndOpaque) {
    Picture picture(2, 2);
    picture.Set(0, 0, 0x102030);
    picture.Set(1, 0, 0x405060);
    picture.Set(0, 1, 0x708090);
    picture.Set(1, 1, 0xA0B0C0);
    const std::string bytes = BmpWriter(picture).Bytes();
    // 54 is the 14-byte file header plus the 40-byte info header; two rows of 8 make 70 bytes in
    // all.
    ASSERT_EQ(bytes.size(), 54u + 2 * 8) << "rows of 6 bytes padded to 8";
    ImagePtr image = Read(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->depth, 32);
    // Opposite corners are compared, so a flip along either axis fails.
    EXPECT_EQ(Pixel32(image.get(), 0, 0), (Rgba{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(Pixel32(image.get(), 1, 1), (Rgba{0xA0, 0xB0, 0xC0, 255}));
}

TEST_F(BmpTest, EveryDepthAndHeaderFormReadsThePicture) {
    // One stored form and what reading it must give. `source` is a reference, so the pictures have
    // to outlive the table.
    struct Form {
        const char* what;
        const Picture& source;
        BmpWriter writer;
        // Depth of the image after reading, not of the file: 1 bit widens to 4, while 15, 16 and
        // 24 bits become 32.
        std::int32_t depth;
        std::uint32_t channelMask; // what survives the stored form
    };
    const Picture picture = FourColours();
    // One bit a pixel can tell only two colours apart, so the four-colour copy is painted over
    // with blue and given a single red pixel.
    Picture twoColours = picture;
    twoColours.Fill(0, 0, 5, 3, kBlue);
    twoColours.Set(3, 1, kRed);
    // The masks show that low bits come back as zero instead of being filled in: five stored bits
    // of 0xFF return as 0xF8, the six green bits of the 16-bit form as 0xFC. White is therefore
    // expected as 0xF8F8F8 at 15 bits and 0xF8FCF8 at 16.
    const Form forms[] = {
        {"1 bit", twoColours, BmpWriter(twoColours).Bits(1), 4, 0xFFFFFF},
        {"4 bits", picture, BmpWriter(picture).Bits(4), 4, 0xFFFFFF},
        {"8 bits", picture, BmpWriter(picture).Bits(8), 8, 0xFFFFFF},
        {"8 bits, OS/2", picture, BmpWriter(picture).Bits(8).Os2Header(), 8, 0xFFFFFF},
        {"8 bits, run-length", picture, BmpWriter(picture).Rle8(), 8, 0xFFFFFF},
        {"15 bits", picture, BmpWriter(picture).Bits(15), 32, 0xF8F8F8},
        {"16 bits", picture, BmpWriter(picture).Bits(16), 32, 0xF8FCF8},
        {"24 bits, OS/2", picture, BmpWriter(picture).Os2Header(), 32, 0xFFFFFF},
        {"24 bits, top-down", picture, BmpWriter(picture).TopDown(), 32, 0xFFFFFF},
        {"32 bits", picture, BmpWriter(picture).Bits(32), 32, 0xFFFFFF},
    };
    for (const Form& form : forms) {
        const Picture& source = form.source;
        ImagePtr image = Read(form.writer.Bytes());
        // The pixel checks below dereference the image, so a form that fails to read ends the
        // whole test, and the later forms are not tried.
        ASSERT_TRUE(image) << form.what << " " << PendingError();
        EXPECT_EQ(image->depth, form.depth) << form.what;
        for (std::int32_t y = 0; y < source.Height(); ++y) {
            for (std::int32_t x = 0; x < source.Width(); ++x) {
                EXPECT_EQ(ColourAt(image.get(), x, y), Opaque(source.At(x, y) & form.channelMask))
                    << form.what << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(BmpTest, FifteenBitRowsAreStoredInSixteenBitsAPixel) {
    // 40 pixels: 600 bits would round to 76 bytes, but the row holds 80.
    Picture picture(40, 2, kBlue);
    // Column 39 lies in bytes 78 and 79 of its row, past the 76 that a 15-bit row size would give.
    // A wrong row size would also shift the start of the next row, which the second check covers.
    picture.Set(39, 0, kRed);
    ImagePtr image = Read(BmpWriter(picture).Bits(15).Bytes());
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel32(image.get(), 39, 0), Opaque(0xF80000));
    EXPECT_EQ(Pixel32(image.get(), 39, 1), Opaque(0x0000F8));
}

// Nine pixels make the last one fall into a second byte. The indices 0, seven times 1, then 0 pack
// to 0x7F and 0x00; reading the lowest bit first would give pixel 0 the index 1.
TEST_F(BmpTest, OneBitFilesReadTheirTwoEntriesMostSignificantBitFirst) {
    Picture picture(9, 1, kBlue);
    picture.Set(0, 0, kGreen);
    picture.Set(8, 0, kGreen);
    ImagePtr image = Read(BmpWriter(picture).Bits(1).Bytes());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->depth, 4);
    EXPECT_EQ(Entry(image.get(), 0), Opaque(kGreen));
    EXPECT_EQ(Entry(image.get(), 1), Opaque(kBlue));
    EXPECT_EQ(Index(image.get(), 0, 0), 0);
    EXPECT_EQ(Index(image.get(), 1, 0), 1);
    EXPECT_EQ(Index(image.get(), 8, 0), 0);
    EXPECT_EQ(Entry(image.get(), 2), Rgba{}) << "entries beyond the file's are zero";
}

// Alpha tells a stored entry from an absent one. With 20 entries in the file, entry 19 is unused
// black read as opaque, {0, 0, 0, 255}, while entry 20 was never stored and must be all zero,
// alpha included.
TEST_F(BmpTest, TheColoursUsedFieldSaysHowManyEntriesAreStored) {
    const Picture picture = FourColours();
    ImagePtr all = Read(BmpWriter(picture).Bits(8).Bytes());
    ASSERT_TRUE(all);
    EXPECT_EQ(Entry(all.get(), 3), Opaque(kBlue));
    ImagePtr twenty = Read(BmpWriter(picture).Bits(8).ColorsUsed(20).Bytes());
    ASSERT_TRUE(twenty);
    EXPECT_EQ(Entry(twenty.get(), 3), Opaque(kBlue));
    EXPECT_EQ(Entry(twenty.get(), 19), Opaque(0));
    EXPECT_EQ(Entry(twenty.get(), 20), Rgba{}) << "zeroed, not left as allocated";
    EXPECT_EQ(Entry(twenty.get(), 255), Rgba{});
}

// 0x07E0 sets just the six green bits, and 63 shifted up by 2 is 0xFC. Read as five-five-five the
// same value would give red 8 and green 0xF8, so the two layouts cannot be confused.
TEST_F(BmpTest, SixteenBitPixelsAreFiveSixFive) {
    Picture picture(1, 1);
    BmpWriter writer(picture);
    // The single pixel takes two bytes, low byte first, and two more pad the row to four. Its
    // bytes are therefore the fourth and third from the end of the file.
    std::string bytes = writer.Bits(16).Bytes();
    bytes[bytes.size() - 4] = char(0xE0); // 0x07E0, then the row's padding
    bytes[bytes.size() - 3] = char(0x07);
    ImagePtr image = Read(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel32(image.get(), 0, 0), (Rgba{0, 0xFC, 0, 255}));
}

TEST_F(BmpTest, RunLengthRowsGoWhereTheyBelongAndAnEarlyEndLeavesTheRestZero) {
    // Bottom row first: rows 2 and 1 of the image, then the end of the bitmap.
    const std::string rows = datakit::Rle8Rows({{1, 1, 1, 1, 1}, {2, 3, 4, 2, 2}, {5}});
    // Only the headers and the palette of this file are kept; its own pixel data is cut off and
    // replaced by `rows`. Eight palette entries cover the indices up to 5 used there.
    Picture blank(5, 4);
    std::string bytes = BmpWriter(blank).Rle8().ColorsUsed(8).Bytes();
    // The offset of the pixel data is a little-endian field at byte 10. Its two low bytes are
    // enough here: 14 + 40 + 8 * 4 = 86.
    const std::size_t pixelsAt = std::uint8_t(bytes[10]) | std::size_t(std::uint8_t(bytes[11])) << 8;
    bytes = bytes.substr(0, pixelsAt) + rows;
    ImagePtr image = Read(bytes);
    ASSERT_TRUE(image);
    // The first stored row lands at y 3, the second at y 2 and the one-pixel row at y 1, where the
    // columns after its 5 are expected to show the 3, 4, 2, 2 of the row before. No data reaches y
    // 0.
    const std::uint8_t expected[4][5] = {{0, 0, 0, 0, 0}, {5, 3, 4, 2, 2}, {2, 3, 4, 2, 2}, {1, 1, 1, 1, 1}};
    for (std::int32_t y = 0; y < 4; ++y) {
        for (std::int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(Index(image.get(), x, y), expected[y][x]) << x << "," << y;
        }
    }

    // A zero byte followed by 2 is the run-length escape for moving the position, here by 1 and 1.
    // The length is passed explicitly because the literal starts with a zero byte.
    std::string withDelta = bytes.substr(0, pixelsAt) + std::string("\x00\x02\x01\x01", 4);
    ExpectRefused(withDelta, ErrorInvalidImageFormat, "a delta");
    // One run of two pixels, then the file stops without an end marker.
    ExpectRefused(bytes.substr(0, pixelsAt) + std::string("\x02\x01", 2), kAnyError, "data that ends early");
}

TEST_F(BmpTest, FormsThisReaderDoesNotTakeAreRefused) {
    const Picture picture = FourColours();
    // Compression 2 is the 4-bit run-length form of the format, and 3, used further down, is bit
    // fields.
    ExpectRefused(BmpWriter(picture).Bits(4).Compression(2).Bytes(), ErrorInvalidImageFormat, "4-bit run-length");
    ExpectRefused(BmpWriter(picture).Bits(8).LongInfoHeader(108).Bytes(), ErrorInvalidImageFormat,
                  "an 8-bit palette after a 108-byte header");
    // A 24-bit file has no palette to find behind the longer header, so the header that is refused
    // at 8 bits is accepted here.
    EXPECT_TRUE(Read(BmpWriter(picture).LongInfoHeader(108).Bytes())) << "24 bits after a 108-byte header";
    ExpectRefused(BmpWriter(picture).BitCount(7).Bytes(), ErrorInvalidFormat, "7 bits per pixel");
    ExpectRefused(BmpWriter(picture).Bits(16).Compression(3).Bytes(), ErrorInvalidImageFormat, "bit fields");
    // A wrong signature gives null without recording an error, unlike the other refusals here.
    ExpectRefused(BmpWriter(picture).Signature("MB").Bytes(), ErrorNone, "not a bitmap");
}

TEST_F(BmpTest, HeadersSizesAndOffsetsFromTheFileAreChecked) {
    const Picture picture = FourColours();
    ExpectRefused(BmpWriter(picture).InfoHeaderSize(8).Bytes(), ErrorInvalidImageFormat, "header of 8");
    ExpectRefused(BmpWriter(picture).InfoHeaderSize(20).Bytes(), ErrorInvalidImageFormat, "header of 20");
    // Taken as a signed number this size would be -16, so a check against the upper limit alone
    // would let it through.
    ExpectRefused(BmpWriter(picture).InfoHeaderSize(0xFFFFFFF0u).Bytes(), ErrorInvalidImageFormat, "a huge header");
    ExpectRefused(BmpWriter(picture).LongInfoHeader(2000).Bytes(), ErrorInvalidImageFormat, "header over the cap");
    ExpectRefused(BmpWriter(picture).Width(0).Bytes(), ErrorInvalidImageFormat, "no width");
    ExpectRefused(BmpWriter(picture).Width(-5).Bytes(), ErrorInvalidImageFormat, "negative width");
    ExpectRefused(BmpWriter(picture).Height(0).Bytes(), ErrorInvalidImageFormat, "no height");
    // At three bytes a pixel this width overflows a 32-bit row size, so it has to be refused
    // before the size is worked out.
    ExpectRefused(BmpWriter(picture).Width(0x7FFFFFFF).Bytes(), ErrorInvalidImageFormat, "a huge width");
    ExpectRefused(BmpWriter(picture).Height(-0x7FFFFFFF).Bytes(), ErrorInvalidImageFormat, "a huge height");
    // This value has no positive counterpart in 32 bits, so it cannot simply be negated to get the
    // number of rows.
    ExpectRefused(BmpWriter(picture).Height(std::numeric_limits<std::int32_t>::min()).Bytes(), ErrorInvalidImageFormat,
                  "the most negative height");
    ExpectRefused(BmpWriter(picture).PixelOffset(20).Bytes(), ErrorInvalidImageFormat, "pixels inside the header");
    // The header is acceptable by itself, but the file holds 3 rows of the 40 announced. The
    // refusal comes from running out of data, hence no particular code.
    ExpectRefused(BmpWriter(picture).Height(40).Bytes(), kAnyError, "rows missing");

    // Ten extra bytes stand before the pixels, so the reader must go by the offset field and not
    // start right after the headers.
    ImagePtr later = Read(BmpWriter(picture).GapBeforePixels(10).Bytes());
    ASSERT_TRUE(later) << "pixels further on";
    EXPECT_EQ(Pixel32(later.get(), 2, 1), Opaque(kBlue));
    // Only the sign in the header changes; the rows stay in bottom-up order. The picture's row 2
    // thus becomes image row 0, and the middle row keeps its place.
    ImagePtr topDown = Read(BmpWriter(picture).Height(-3).Bytes());
    ASSERT_TRUE(topDown) << "bottom-up rows read as top-down";
    EXPECT_EQ(Pixel32(topDown.get(), 0, 0), Opaque(kRed)) << "the picture upside down";
    EXPECT_EQ(Pixel32(topDown.get(), 2, 1), Opaque(kBlue));
}

TEST_F(BmpTest, TheWriterStoresTwentyFourBitRowsThatReadBack) {
    ImagePtr image = BlankImage(3, 1, 32);
    // Neither alpha is 255, so the opaque values expected after reading back prove that alpha was
    // not stored.
    Pixel32(image.get(), 0, 0) = {1, 2, 3, 4};
    Pixel32(image.get(), 2, 0) = {200, 100, 50, 0};
    ASSERT_EQ(ImageWriteBmp(image.get(), "written.bmp"), image.get());
    std::ifstream file(folder_.PathOf("written.bmp"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // 54 bytes of headers and one row of 9 bytes padded to 12. The OS/2 form below has 26 bytes of
    // headers, which gives 38.
    EXPECT_EQ(bytes.size(), 66u);
    EXPECT_EQ(BmpFileSize(BmpHeaderWindows, 3, 1), 66);
    EXPECT_EQ(BmpFileSize(BmpHeaderOs2, 3, 1), 38);
    EXPECT_EQ(BmpFileHeaderSize(3), 0);
    EXPECT_EQ(BmpRowSize(24, 3), 12);
    // 33 pixels of one bit need 5 bytes, rounded up to 8.
    EXPECT_EQ(BmpRowSize(1, 33), 8);
    ImagePtr back(ImageReadBmp("written.bmp"));
    ASSERT_TRUE(back);
    EXPECT_EQ(Pixel32(back.get(), 0, 0), (Rgba{1, 2, 3, 255})) << "alpha is dropped";
    EXPECT_EQ(Pixel32(back.get(), 2, 0), (Rgba{200, 100, 50, 255}));

    // The image is palettised but is expected back as 32-bit colours, so the writer must look each
    // index up in the palette. The stream is closed before the file is opened again for reading.
    ImagePtr palettised = RampImage(2, 2, 8);
    Stream* stream = StreamOpen(StreamTypeFileName, StreamAccessWrite, "os2.bmp");
    ASSERT_NE(BmpStreamWrite(stream, BmpHeaderOs2, 2, 2, palettised.get()), nullptr);
    StreamClose(stream, nullptr);
    ImagePtr os2(ImageReadBmp("os2.bmp"));
    ASSERT_TRUE(os2);
    EXPECT_EQ(Pixel32(os2.get(), 1, 1), (Rgba{2, 4, 6, 255})) << "entry 2 of the ramp";
    EXPECT_EQ(ImageWriteBmp(BlankImage(1, 1, 32).get(), "missing/folder/x.bmp"), nullptr);
}

TEST_F(BmpTest, RegisteredUnderBmpForTheEnginesImageSearch) {
    folder_.WriteFile("textures/grass.bmp", BmpWriter(datakit::LabelledPicture("GRASS", 8, 8, kGreen)).Bytes());
    // Registration comes first, because the search below is given "grass" without an extension and
    // has to supply ".bmp" itself.
    ASSERT_EQ(BmpRegisterFileFormat(), 1);
    // The file was created with a forward slash and lies only in the subfolder, so the reads work
    // only if the search path is applied with its backslash understood.
    ImageSetPath("textures\\");
    EXPECT_STREQ(ImageFindFileType("grass"), ".bmp");
    ImagePtr image(ImageRead("grass.bmp"));
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel32(image.get(), 7, 7), Opaque(kGreen));
}

} // namespace
} // namespace enginetest
