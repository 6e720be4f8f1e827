/*
 * Writes the marker pictures and masks of the datakit into a fixture folder, reads them back
 * through QN_Util::ReadBmp24 and checks them against the game's own table of marker files. One
 * index walks both tables, so their entries must stand in the same order. The fixture makes the
 * folder current, so the table's relative names are looked up there.
 */
#include "tools/datakit/screens/MarkerPictures.h"
#include "battleview/markers/MarkerTextureFiles.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "util/2d/Bmp24.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace markertest {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

class MarkerPicturesTest : public testing::Test {
protected:
    MarkerPicturesTest() {
        for (const datakit::TextureFile& file : datakit::MarkerPictureFiles()) {
            folder_.WriteFile(file.name, file.bytes);
        }
    }

    // The picture's pixels, top row first.
    std::vector<std::uint32_t> Read(const char* name, std::int32_t& width, std::int32_t& height) {
        // EXPECT, not ASSERT: an ASSERT cannot leave a function that returns a value. The result
        // is a copy, so the next call may overwrite buffer_.
        EXPECT_TRUE(QN_Util::ReadBmp24(QN_Util::String(Lower(name).c_str()), buffer_, width, height)) << name;
        return {buffer_.begin(), buffer_.begin() + width * height};
    }

    std::vector<std::uint32_t> buffer_ =
        std::vector<std::uint32_t>(QN_Util::kMaxPictureWidth * QN_Util::kMaxPictureHeight);

    testsupport::FixtureFolder folder_;
    // Declared after folder_, whose path it needs; it is therefore also destroyed before the
    // folder.
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

// Each picture the game asks for is the kit's, at its size, with its mask; its body shows flat in the marker's own
// colour and opaque (a ribbon's along most of its rows, an icon's round its middle); no mask shows anything outside
// the shape it gives its picture.
TEST_F(MarkerPicturesTest, EachPictureTheGameAsksForShowsItsBodyColourOpaque) {
    std::set<std::vector<std::uint32_t>> pictures;
    for (std::size_t i = 0; i < kMarkerTextureFiles.size(); ++i) {
        const datakit::MarkerPicture& kit = datakit::kMarkerPictures[i];
        EXPECT_EQ(Lower(kMarkerTextureFiles[i].picture), Lower(std::string(kit.picture) + ".bmp")) << i;
        EXPECT_EQ(Lower(kMarkerTextureFiles[i].mask), Lower(std::string(kit.mask) + ".bmp")) << i;

        std::int32_t width = 0;
        std::int32_t height = 0;
        const std::vector<std::uint32_t> picture = Read(kMarkerTextureFiles[i].picture, width, height);
        std::int32_t maskWidth = 0;
        std::int32_t maskHeight = 0;
        const std::vector<std::uint32_t> mask = Read(kMarkerTextureFiles[i].mask, maskWidth, maskHeight);
        // Stops the test on a mismatch, because the pixel loop below indexes the mask by positions
        // in the picture.
        ASSERT_EQ(maskWidth, width) << i;
        ASSERT_EQ(maskHeight, height) << i;
        // Entries 0 to 8 are ribbons of 64 by 16; the later ones are icons of 64 by 64.
        const bool ribbon = i <= 8;
        EXPECT_EQ(width, 64) << i;
        EXPECT_EQ(height, ribbon ? 16 : 64) << i;
        EXPECT_TRUE(pictures.insert(picture).second) << "texture " << i << " looks like another";
        std::int32_t body = 0;
        std::int32_t strays = 0;
        for (std::size_t at = 0; at < picture.size(); ++at) {
            body += picture[at] == kit.colour && mask[at] == 0xFFFFFFu ? 1 : 0;
            strays += mask[at] != 0 && picture[at] == 0 ? 1 : 0;
        }
        EXPECT_EQ(strays, 0) << i << ": the mask shows pixels its picture leaves black";
        // 256 is a quarter of a ribbon's 1,024 pixels, or four full rows; 200 is about a twentieth
        // of an icon's 4,096.
        EXPECT_GE(body, ribbon ? 256 : 200) << i;
        if (!ribbon) {
            EXPECT_EQ(picture[static_cast<std::size_t>(31 * width + 31)], kit.colour) << i << ": the middle";
        }
    }
}

} // namespace
} // namespace markertest
