/*
 * Checks reading and writing of PNG images through real files in a folder made for each test.
 * Reading tests build a file in memory with a separate PNG writer, save it, load it and compare
 * depth and pixels, or expect null for files that are cut short or too large. Writing tests save
 * an image and load it back, and one of them replaces the engine's write function to act out a
 * full disk. Names are relative, so the fixture makes its folder the current one while a test
 * runs.
 */
#include "engine/world/toolkits/Png.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/image/ImageFile.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/engine/core/support/ImageSamples.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/PngWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace enginetest {
namespace {

using namespace engine;
using datakit::PngWriter;

// Colours are packed as 0xRRGGBB, without alpha; 0x102030 is red 16, green 32, blue 48.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kBlue = 0x0000FF;

// PNG files in a folder of their own.
class PngTest : public StartedEngineTest {
protected:
    // The same file name is reused, so each call replaces the previous fixture. A file the reader
    // refuses gives an empty pointer, which tests compare with nullptr.
    ImagePtr Read(const std::string& bytes) {
        folder_.WriteFile("fixture.png", bytes);
        return ImagePtr(ImageReadPng("fixture.png"));
    }

    // Binary mode keeps line-end bytes as they are. A file that cannot be opened yields an empty
    // string, not an error.
    std::string FileBytes(const std::string& name) const {
        std::ifstream file(folder_.PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // The order of these two members matters: inFolder_ is built from the path of folder_, and
    // since members are destroyed in reverse, it goes before the folder does.
    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
};

// A 2 x 2 palette image of entries 0 .. 3 whose palette has `colours` entries.
PngWriter FourIndices(std::int32_t bitDepth, std::vector<std::uint32_t> colours) {
    return PngWriter(2, 2, PngWriter::Palette, bitDepth).Samples({0, 1, 2, 3}).Colours(std::move(colours));
}

TEST_F(PngTest, EachColourTypeReadsIntoItsDepth) {
    struct Case {
        const char* what;
        PngWriter file;
        std::int32_t depth;
        Rgba topLeft;     // the colour of pixel (0, 0)
        Rgba bottomRight; // and of pixel (1, 1)
    };
    // Samples run row by row, so the first pixel given is (0, 0) and the last (1, 1). Low grey
    // depths are stretched to the full range: 4-bit levels are multiplied by 17 and 2-bit ones by
    // 85. 16-bit samples keep their high byte, so 0x8000 becomes 128 and 0x1234 becomes 0x12. In
    // the 2-bit palette case the file defines entries 0 and 1 only, so entry 3 reads as (3, 3, 3).
    const Case cases[] = {
        {"8-bit palette", FourIndices(8, {kRed, kGreen, kBlue, 0x102030}), 8, {255, 0, 0, 255}, {16, 32, 48, 255}},
        {"2-bit palette: entries past the file's stay on the grey ramp",
         FourIndices(2, {kRed, kGreen}),
         4,
         {255, 0, 0, 255},
         {3, 3, 3, 255}},
        {"a short tRNS leaves the rest opaque",
         FourIndices(8, {kRed, kGreen, kBlue, kRed}).Transparency({0, 128}),
         8,
         {255, 0, 0, 0},
         {255, 0, 0, 255}},
        {"16-bit RGB: alpha 255 everywhere",
         PngWriter(2, 2, PngWriter::Rgb, 16).Samples({0xFFFF, 0x8000, 0, 0, 0, 0, 0, 0, 0, 0x1234, 0x5678, 0x9ABC}),
         32,
         {255, 128, 0, 255},
         {0x12, 0x56, 0x9A, 255}},
        {"1-bit grey: 0 and 255 through the identity grey palette",
         PngWriter(2, 2, PngWriter::Grey, 1).Samples({0, 1, 1, 1}),
         8,
         {0, 0, 0, 255},
         {255, 255, 255, 255}},
        {"4-bit grey",
         PngWriter(2, 2, PngWriter::Grey, 4).Samples({1, 2, 3, 15}),
         8,
         {17, 17, 17, 255},
         {255, 255, 255, 255}},
        {"2-bit grey with a transparent level is still one byte a pixel",
         PngWriter(2, 2, PngWriter::Grey, 2).Samples({0, 1, 2, 3}).Transparency({0, 1}),
         8,
         {0, 0, 0, 255},
         {255, 255, 255, 255}},
        {"16-bit grey",
         PngWriter(2, 2, PngWriter::Grey, 16).Samples({0x4000, 0, 0, 0xFFFF}),
         8,
         {64, 64, 64, 255},
         {255, 255, 255, 255}},
        {"grey + alpha",
         PngWriter(2, 2, PngWriter::GreyAlpha, 8).Samples({100, 50, 0, 0, 0, 0, 7, 255}),
         32,
         {100, 100, 100, 50},
         {7, 7, 7, 255}},
        {"16-bit RGBA",
         PngWriter(2, 2, PngWriter::Rgba, 16).Samples({0x0100, 0x0200, 0x0300, 0x0400}),
         32,
         {1, 2, 3, 4},
         {0, 0, 0, 0}},
        {"interlaced RGB",
         PngWriter(2, 2, PngWriter::Rgb, 8).Samples({1, 2, 3, 0, 0, 0, 0, 0, 0, 4, 5, 6}).Interlaced(),
         32,
         {1, 2, 3, 255},
         {4, 5, 6, 255}},
    };
    // At depth 32 a pixel is its own colour; at lower depths it is an index that has to be looked
    // up in the palette.
    auto colourAt = [](Image* image, std::int32_t x, std::int32_t y) {
        return image->depth == 32 ? Pixel32(image, x, y) : Entry(image, Index(image, x, y));
    };
    for (const Case& c : cases) {
        ImagePtr image = Read(c.file.Bytes());
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(image->depth, c.depth) << c.what;
        EXPECT_EQ(image->width, 2) << c.what;
        EXPECT_EQ(colourAt(image.get(), 0, 0), c.topLeft) << c.what;
        EXPECT_EQ(colourAt(image.get(), 1, 1), c.bottomRight) << c.what;
    }
    // Levels 0 to 3 become 0, 85, 170 and 255; the second sample is pixel (1, 0) and the third is
    // (0, 1).
    ImagePtr grey = Read(PngWriter(2, 2, PngWriter::Grey, 2).Samples({0, 1, 2, 3}).Bytes());
    ASSERT_TRUE(grey);
    EXPECT_EQ(Index(grey.get(), 1, 0), 85) << "a grey image's indices are its levels";
    EXPECT_EQ(Index(grey.get(), 0, 1), 170);
}

// A file cut short must fail: the reader once handed libpng an unfilled buffer and made an image of stale bytes.
TEST_F(PngTest, AFileThatEndsEarlyIsRefused) {
    const std::string whole =
        PngWriter(16, 16, PngWriter::Rgb, 8).Samples(std::vector<std::uint16_t>(768, 200)).Bytes();
    // The whole file must load first, so that the refusals below can only come from the cuts.
    ASSERT_TRUE(Read(whole));
    // The cuts fall at different stages: no data, inside the 8-byte signature, inside the header
    // chunk, just past that chunk's end at byte 33, and in the middle. The closing IEND chunk
    // takes 12 bytes, so dropping 13 also damages the chunk before it.
    for (const std::size_t kept :
         {std::size_t{0}, std::size_t{7}, std::size_t{20}, std::size_t{40}, whole.size() / 2, whole.size() - 13}) {
        EXPECT_EQ(Read(whole.substr(0, kept)), nullptr) << kept << " bytes of " << whole.size();
    }
    EXPECT_EQ(Read("not a png at all"), nullptr);
    EXPECT_EQ(ImageReadPng("missing.png"), nullptr);
    // Takes any error left by the refused files above, so that the check below sees the one caused
    // by the null name.
    PendingError();
    EXPECT_EQ(ImageReadPng(nullptr), nullptr);
    EXPECT_EQ(PendingError(), ErrorMissingArgument);
}

// A header may claim any size; past 16384 a side the reader would ask for more than an image can hold.
TEST_F(PngTest, SidesPastTheLimitAreRefused) {
    // The limit itself is accepted and one more is refused, on either side. One-bit grey keeps
    // these files small: 16384 pixels take 2048 bytes.
    ImagePtr widest = Read(PngWriter(kPngMaxSide, 1, PngWriter::Grey, 1).Bytes());
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->width, kPngMaxSide);
    EXPECT_EQ(Read(PngWriter(kPngMaxSide + 1, 1, PngWriter::Grey, 1).Bytes()), nullptr);
    EXPECT_EQ(Read(PngWriter(1, kPngMaxSide + 1, PngWriter::Grey, 1).Bytes()), nullptr);
}

TEST_F(PngTest, WrittenImagesReadBackAsTheyWere) {
    ImagePtr palettised = RampImage(3, 2, 8);
    ASSERT_EQ(ImageWritePng(palettised.get(), "ramp.png"), palettised.get());
    const std::string bytes = FileBytes("ramp.png");
    // A PNG chunk starts with its length, high byte first, and then its type. 256 entries of 3
    // bytes are 768 = 0x300, and 256 alphas are 0x100. The explicit length of 4 is needed because
    // the string would otherwise end at the first zero byte.
    const std::string plte = std::string("\x00\x00\x03\x00", 4) + "PLTE";
    const std::string trns = std::string("\x00\x00\x01\x00", 4) + "tRNS";
    EXPECT_NE(bytes.find(plte), std::string::npos) << "256 palette entries";
    EXPECT_NE(bytes.find(trns), std::string::npos) << "256 alphas, opaque ones too";

    ImagePtr sixteen = RampImage(5, 3, 4);
    ASSERT_EQ(ImageWritePng(sixteen.get(), "sixteen.png"), sixteen.get());
    ImagePtr colour = BlankImage(2, 1, 32);
    Pixel32(colour.get(), 1, 0) = {10, 20, 30, 40};
    ASSERT_EQ(ImageWritePng(colour.get(), "colour.png"), colour.get());

    for (Image* written : {palettised.get(), sixteen.get(), colour.get()}) {
        const std::string name = written == palettised.get() ? "ramp.png"
                                 : written == sixteen.get()  ? "sixteen.png"
                                                             : "colour.png";
        ImagePtr back(ImageReadPng(name.c_str()));
        ASSERT_TRUE(back) << name;
        ASSERT_EQ(back->depth, written->depth) << name;
        ASSERT_EQ(back->width, written->width) << name;
        ASSERT_EQ(back->height, written->height) << name;
        // Images below depth 32 hold one byte per pixel, even at depth 4. Only these bytes are
        // compared, since a stride may be longer than the row and the two images may differ there.
        const std::int32_t rowBytes = written->depth == 32 ? written->width * 4 : written->width;
        for (std::int32_t y = 0; y < written->height; ++y) {
            EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(back->pixels + y * back->stride), rowBytes),
                      std::string_view(reinterpret_cast<const char*>(written->pixels + y * written->stride), rowBytes))
                << name << " row " << y;
        }
        const std::size_t paletteBytes = std::size_t(ImagePaletteEntries(written->depth)) * 4;
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(back->palette), paletteBytes),
                  std::string_view(reinterpret_cast<const char*>(written->palette), paletteBytes))
            << name;
    }
    EXPECT_EQ(ImageWritePng(BlankImage(1, 1, 32).get(), "missing/folder/x.png"), nullptr);
}

// Depths the format has no header for fail before a file is touched.
TEST_F(PngTest, DepthsWithoutAPngFormFailToWrite) {
    for (const std::int32_t depth : {16, 24}) {
        ImagePtr image = BlankImage(2, 2, 32);
        // Only the depth field is altered, on an image made at depth 32. It is put back before the
        // pointer releases the image, so that the release sees the depth the image was made with.
        image->depth = depth;
        EXPECT_EQ(ImageWritePng(image.get(), "odd.png"), nullptr) << depth;
        image->depth = 32;
    }
    EXPECT_FALSE(std::filesystem::exists(folder_.PathOf("odd.png")));
    EXPECT_EQ(ImageWritePng(nullptr, "odd.png"), nullptr);
}

std::size_t bytesAllowed = 0;

// Passes on whole items while bytesAllowed lasts and returns how many were written, a short count
// being how fwrite reports failure. With 100 bytes allowed and items of 30, 3 are written and 10
// bytes remain. An item size of 0 is caught first, as it would divide by zero.
std::size_t WriteUntilFull(const void* buffer, std::size_t itemSize, std::size_t itemCount, std::FILE* file) {
    const std::size_t items = itemSize == 0 ? 0 : std::min(itemCount, bytesAllowed / itemSize);
    bytesAllowed -= items * itemSize;
    return std::fwrite(buffer, itemSize, items, file);
}

// A disk that fills in the middle of a write must not cost the picture written there before.
TEST_F(PngTest, AFailedWriteLeavesTheEarlierFileAsItWas) {
    ImagePtr first = RampImage(4, 4, 8);
    ASSERT_EQ(ImageWritePng(first.get(), "kept.png"), first.get());
    const std::string kept = FileBytes("kept.png");

    ImagePtr second = RampImage(64, 64, 8);
    Index(second.get(), 0, 0) = 9;
    // A reference to the engine's own table entry, so assigning to it redirects the engine's
    // writes.
    auto& write = engineInstance->fileFuncs.FileWrite;
    const auto fileWrite = write;
    write = WriteUntilFull;
    bytesAllowed = 100;
    // EXPECT rather than ASSERT, because a return at this point would leave the engine with the
    // replaced write function.
    EXPECT_EQ(ImageWritePng(second.get(), "kept.png"), nullptr);
    write = fileWrite;
    EXPECT_EQ(FileBytes("kept.png"), kept);
    EXPECT_FALSE(std::filesystem::exists(folder_.PathOf("kept.png.part"))) << "the unfinished file is removed";

    // A folder with the temporary file's name keeps that file from being opened, so this write
    // fails at its start instead of midway.
    std::filesystem::create_directory(folder_.PathOf("kept.png.part"));
    EXPECT_EQ(ImageWritePng(second.get(), "kept.png"), nullptr) << "no room for the temporary file";
    EXPECT_EQ(FileBytes("kept.png"), kept);
}

TEST_F(PngTest, RegisteredUnderPngForTheEnginesImageSearch) {
    folder_.WriteFile("textures/grass.png", datakit::PngFile(datakit::LabelledPicture("GRASS", 8, 8, kGreen)));
    // The format has to be registered before the search, which finds the extension for a bare name
    // by trying known formats in the search path.
    ASSERT_EQ(PngRegisterFileFormat(), 1);
    ImageSetPath("textures\\");
    EXPECT_STREQ(ImageFindFileType("grass"), ".png");
    ImagePtr image(ImageRead("grass.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixel32(image.get(), 7, 7), (Rgba{0, 255, 0, 255}));
}

} // namespace
} // namespace enginetest
