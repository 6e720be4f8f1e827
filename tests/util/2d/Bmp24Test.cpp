/*
 * Reads 24-bit bitmap files into a pixel buffer and checks the pixels, the size, the refusals and
 * the log lines. The first tests call the reader directly with a buffer of the largest size
 * allowed, feeding it files that a writer builds whole or deliberately broken. The last test goes
 * through the held picture, a shared buffer that remembers which file it contains and skips
 * reading it again. That memory outlives a test, so it has to be forgotten before a new folder's
 * files are loaded.
 */
#include "util/2d/Bmp24.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "util/2d/HeldPicture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace util2dtest {
namespace {

using datakit::Bmp24File;
using datakit::Bmp24Writer;
using datakit::Picture;
using QN_Util::kMaxPictureHeight;
using QN_Util::kMaxPictureWidth;

class Bmp24Test : public testing::Test {
protected:
    // The buffer takes the largest picture, and its size stays fixed whatever file is read.
    Bmp24Test() : inside_(fixture_.Path()), pixels_(static_cast<std::size_t>(kMaxPictureWidth) * kMaxPictureHeight) {}

    bool Read(const char* name) { return QN_Util::ReadBmp24(name, pixels_, width_, height_); }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    DebugLogRecorder log_;
    std::vector<std::uint32_t> pixels_;
    // No picture can have a size of -1, so a matching size after a read proves the reader set it.
    std::int32_t width_ = -1;
    std::int32_t height_ = -1;
};

TEST_F(Bmp24Test, RowsArriveTopRowFirstWithPaddingSkipped) {
    Picture picture(3, 2);
    // Three pixels take 9 bytes, padded to 12 in the file, and the file stores its bottom row
    // first. The buffer is packed at the picture's own width: colour 3 is the first pixel of the
    // second row.
    const std::uint32_t colours[] = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x0A0B0C};
    for (std::int32_t i = 0; i < 6; ++i) {
        picture.Set(i % 3, i / 3, colours[i]);
    }
    fixture_.WriteFile("small.bmp", Bmp24File(picture));
    ASSERT_TRUE(Read("small.bmp"));
    EXPECT_EQ(width_, 3);
    EXPECT_EQ(height_, 2);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(pixels_[i], colours[i]) << i;
    }
    EXPECT_TRUE(log_.Has("Texture Remark: Loading file small.bmp"));
}

TEST_F(Bmp24Test, PixelsAreReadFromTheirOffset) {
    const Picture picture = datakit::LabelledPicture("GAP", 5, 3, 0x336699);
    // The pixels no longer follow the headers directly, so the reader has to use the offset stored
    // in the file.
    fixture_.WriteFile("gap.bmp", Bmp24Writer(picture).GapBeforePixels(22).Bytes());
    ASSERT_TRUE(Read("gap.bmp"));
    EXPECT_EQ(pixels_[0], 0x336699u);
    // Index 14 is 2 * 5 + 4, the last pixel of the 5 by 3 picture; both corners checked show the
    // background colour.
    EXPECT_EQ(pixels_[14], 0x336699u);
}

TEST_F(Bmp24Test, TheLargestPictureIsReadAndLargerOnesAreTooLarge) {
    fixture_.WriteFile("largest.bmp", Bmp24File(datakit::TestCard(1024, 768, "LARGEST")));
    ASSERT_TRUE(Read("largest.bmp"));
    EXPECT_EQ(width_, 1024);
    EXPECT_EQ(height_, 768);
    // The last pixel, at row 767 and column 1023, shows that the whole picture arrived.
    EXPECT_EQ(pixels_[767 * 1024 + 1023], 0xFFFFFFu);

    // Each picture is one pixel over on one side though its pixel total would fit the buffer: the
    // limit holds for width and height separately.
    for (const auto& [name, width, height] : {std::tuple{"wide.bmp", 1025, 10}, std::tuple{"tall.bmp", 10, 769}}) {
        fixture_.WriteFile(name, Bmp24File(Picture(width, height)));
        EXPECT_FALSE(Read(name)) << name;
        EXPECT_TRUE(log_.Has(std::string("Texture Error: Texture ") + name + "is too large for buffer.")) << name;
    }
}

TEST_F(Bmp24Test, AnythingButAnUncompressed24BitPictureIsRefused) {
    const Picture picture = datakit::LabelledPicture("BROKEN", 4, 4, 0xFFFFFF);
    // A row of four pixels is 12 bytes without padding, so the whole file is 54 + 48 = 102 bytes.
    // The short last row below is cut at 100, two bytes early.
    const auto cut = [&picture](std::size_t length) { return Bmp24File(picture).substr(0, length); };
    const auto withOffset = [&picture](std::uint32_t offset) {
        std::string bytes = Bmp24File(picture);
        for (int i = 0; i < 4; ++i) {
            // Bytes 10 to 13 hold the pixel offset, lowest byte first: 4000 is 0x0FA0 and is
            // stored as A0 0F 00 00.
            bytes[10 + static_cast<std::size_t>(i)] = static_cast<char>(offset >> (8 * i) & 0xFF);
        }
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"another signature", Bmp24Writer(picture).Signature("BA").Bytes()},
        {"8 bits", Bmp24Writer(picture).BitCount(8).Bytes()},
        {"32 bits", Bmp24Writer(picture).BitCount(32).Bytes()},
        {"run-length compression", Bmp24Writer(picture).Compression(1).Bytes()},
        {"a core header", Bmp24Writer(picture).InfoHeaderSize(12).Bytes()},
        {"no width", Bmp24Writer(picture).Width(0).Bytes()},
        {"a negative width", Bmp24Writer(picture).Width(-5).Bytes()},
        {"no height", Bmp24Writer(picture).Height(0).Bytes()},
        {"rows top-down", Bmp24Writer(picture).Height(-4).Bytes()},
        {"pixels inside the header", withOffset(20)},
        {"pixels past the end", withOffset(4000)},
        {"a short last row", cut(54 + 3 * 16 - 2)},
        {"half a header", cut(30)},
        {"an empty file", ""},
    };
    for (const auto& broken : cases) {
        fixture_.WriteFile("broken.bmp", broken.bytes);
        // The same recorder serves every case, so it is emptied for the count below to speak of
        // this file alone.
        log_.lines.clear();
        EXPECT_FALSE(Read("broken.bmp")) << broken.what;
        EXPECT_EQ(log_.Count("Texture Error"), 0u) << broken.what << ": the caller reports the failed load";
    }
    EXPECT_FALSE(Read("missing.bmp"));
    EXPECT_TRUE(log_.Has("Texture Error: Failed to open file missing.bmp."));
}

TEST(HeldPictureTest, AFailedReadLeavesNothingHeld) {
    testsupport::FixtureFolder fixture;
    const testsupport::ScopedCurrentFolder inside(fixture.Path());
    DebugLogRecorder log;
    fixture.WriteFile("good.bmp", Bmp24File(datakit::LabelledPicture("GOOD", 8, 8, 0x00FF00)));
    const std::string red = Bmp24File(datakit::LabelledPicture("CUT", 8, 8, 0xFF0000));
    // An 8 by 8 picture has 192 bytes of pixels; without the last 40, six full rows and 8 bytes
    // remain. Rows are stored from the bottom up, so the bottom rows turn red before the read
    // fails.
    fixture.WriteFile("cut.bmp", red.substr(0, red.size() - 40));

    // A picture of this name that an earlier test left held is another folder's.
    QN_Util::ForgetHeldPictures();
    QN_Util::HeldPicture& image = QN_Util::ImageBuffer();
    ASSERT_TRUE(QN_Util::LoadHeldPicture(image, "good.bmp"));
    // Succeeds from what is held: the log still shows a single read.
    ASSERT_TRUE(QN_Util::LoadHeldPicture(image, "good.bmp"));
    EXPECT_EQ(log.Count("Texture Remark: Loading file"), 1u) << "a held picture is not read again";

    // The failed load has to drop the name as well, or the next request for good.bmp would be met
    // from a half overwritten buffer.
    EXPECT_FALSE(QN_Util::LoadHeldPicture(image, "cut.bmp"));
    EXPECT_TRUE(image.path.IsEmpty());
    EXPECT_EQ(image.At(0, 7), 0u) << "nothing held, nothing to read";
    ASSERT_TRUE(QN_Util::LoadHeldPicture(image, "good.bmp"));
    EXPECT_EQ(log.Count("Texture Remark: Loading file good.bmp"), 2u);
    // Row 7 is the bottom one, among the first that the cut file replaced, so green here proves a
    // real second read.
    EXPECT_EQ(image.At(0, 7), 0x00FF00u) << "the rows the broken file overwrote were read again";
    EXPECT_EQ(image.At(8, 0), 0u) << "outside the picture";

    // The name stays the same while the contents change. Without forgetting, the load would
    // succeed on the name alone and still show green.
    fixture.WriteFile("good.bmp", Bmp24File(datakit::LabelledPicture("NEW", 8, 8, 0x0000FF)));
    QN_Util::ForgetHeldPictures();
    ASSERT_TRUE(QN_Util::LoadHeldPicture(image, "good.bmp"));
    EXPECT_EQ(image.At(0, 7), 0x0000FFu) << "a forgotten picture is read from its file again";
}

} // namespace
} // namespace util2dtest
