/*
 * Cuts bitmap files into texture tiles and checks the tiles' rectangles, surface sizes, texture
 * coordinates and screen corners. Each test writes a test card into a temporary current folder and
 * loads it by name through the bitmap's constructor. Source, destination and rotation are plain
 * fields, so a test sets them first and then calls RecomputeQuads before it looks at the quads.
 */
#include "util/2d/Bitmap.h"

#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/util/2d/DebugLogRecorder.h"
#include "tests/util/2d/TextureTestDevice.h"
#include "tests/util/StringPrinter.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "util/RefPtr.h"

#include <gtest/gtest.h>

#include <string>

namespace util2dtest {
namespace {

using QN_Util::Bitmap;
using QN_Util::RefPtr;

class BitmapTilesTest : public testing::Test {
protected:
    BitmapTilesTest() : inside_(fixture_.Path()) { TestDevice(); }

    // The file has to be written before the constructor runs, since loading happens there; a
    // failed load still gives an object, with loaded false. The name also serves as the card's
    // label.
    RefPtr<Bitmap> Make(const std::string& name, std::int32_t width, std::int32_t height) {
        fixture_.WriteFile(name, datakit::Bmp24File(datakit::TestCard(width, height, name)));
        return RefPtr<Bitmap>(new Bitmap(name.c_str(), 0, ""));
    }

    // The rectangle is the tile's part of the picture, the surface the texture that holds it,
    // which may be larger.
    static void ExpectTile(const Bitmap& bitmap, std::int32_t index, QN_Util::TextureRect rect,
                           QN_Util::TextureSize surface) {
        SCOPED_TRACE(index);
        const QN_Util::BitmapTile& tile = bitmap.tiles[index];
        const QN_Util::TextureRect& actual = tile.rect;
        EXPECT_EQ((std::array{actual.x0, actual.y0, actual.x1, actual.y1}),
                  (std::array{rect.x0, rect.y0, rect.x1, rect.y1}));
        EXPECT_EQ(tile.surfaceSize.width, surface.width);
        EXPECT_EQ(tile.surfaceSize.height, surface.height);
        // A fatal check leaves just this helper, not the calling test; it guards the two texture
        // reads below from a null pointer.
        ASSERT_TRUE(tile.texture);
        EXPECT_EQ(tile.texture->GetWidth(), surface.width);
        EXPECT_EQ(tile.texture->GetFlags(), QN_Util::TextureFlagReserved);
    }

    testsupport::FixtureFolder fixture_;
    testsupport::ScopedCurrentFolder inside_;
    DebugLogRecorder log_;
};

TEST_F(BitmapTilesTest, APictureIsCutIntoTilesOfAtMost256Pixels) {
    // Tiles run left to right, then down: 640 needs three columns (256, 256, 128) and 480 two rows
    // (256, 224). Tile 5 is therefore the bottom right one, with 224 rows used in a surface 256
    // high.
    const RefPtr<Bitmap> screen = Make("screen.bmp", 640, 480);
    ASSERT_TRUE(screen->loaded);
    EXPECT_EQ(screen->tilesAcross, 3);
    EXPECT_EQ(screen->tilesDown, 2);
    EXPECT_EQ(screen->tileCount, 6);
    ExpectTile(*screen, 0, {0, 0, 256, 256}, {256, 256});
    ExpectTile(*screen, 2, {512, 0, 640, 256}, {128, 256});
    ExpectTile(*screen, 5, {512, 256, 640, 480}, {128, 256});
    EXPECT_EQ(screen->destination.right, 640);
    EXPECT_EQ(screen->source.bottom, 480);
    EXPECT_TRUE(screen->clip == Bitmap::kNoClip);
    screen->RecomputeQuads();
    // Tile 3 starts the second row and fills 224 of its 256 rows, so its coordinate stops short of
    // 1. Tile 2 fills all 128 columns of its surface and reaches 1.
    EXPECT_FLOAT_EQ(screen->tiles[3].vBottom, 224.0f / 256.0f);
    EXPECT_FLOAT_EQ(screen->tiles[2].uRight, 1.0f);

    // Surfaces grow to a power of two: 20 rows take 32, and the 44 columns left after the first
    // 256 take 64.
    const RefPtr<Bitmap> strip = Make("strip.bmp", 300, 20);
    EXPECT_EQ(strip->tileCount, 2);
    ExpectTile(*strip, 0, {0, 0, 256, 20}, {256, 32});
    ExpectTile(*strip, 1, {256, 0, 300, 20}, {64, 32});

    // Four columns by three rows make twelve tiles, the last beginning at 3 * 256 = 768 across and
    // 2 * 256 = 512 down.
    const RefPtr<Bitmap> largest = Make("largest.bmp", 1024, 768);
    EXPECT_EQ(largest->tileCount, 12);
    ExpectTile(*largest, 11, {768, 512, 1024, 768}, {256, 256});

    // A second bitmap of the same name, made while the first is still alive, has to point at the
    // very same textures.
    const RefPtr<Bitmap> again(new Bitmap("screen.bmp", 0, ""));
    for (std::int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(again->tiles[i].texture.Get(), screen->tiles[i].texture.Get()) << "tiles are shared";
    }
}

TEST_F(BitmapTilesTest, APictureThatCannotBeReadDrawsNothingEveryTime) {
    // One column over the widest picture that loads. The second attempt below shows that a failure
    // is not remembered as a success.
    const RefPtr<Bitmap> tooWide = Make("toowide.bmp", 1025, 4);
    EXPECT_FALSE(tooWide->loaded);
    EXPECT_EQ(tooWide->tileCount, 0);
    const RefPtr<Bitmap> again(new Bitmap("toowide.bmp", 0, ""));
    EXPECT_FALSE(again->loaded) << "not a loaded picture of 0 x 0";
    const RefPtr<Bitmap> missing(new Bitmap("missing.bmp", 0, ""));
    EXPECT_FALSE(missing->loaded);
    // Drawing without any tiles has to return quietly; the test passes by getting past this call.
    missing->Draw(Bitmap::kFilterLinear);
}

TEST_F(BitmapTilesTest, ASourceRectangleShowsOnlyTheTilesItTouches) {
    const RefPtr<Bitmap> screen = Make("part.bmp", 640, 480);
    // The source lies wholly within tile 0, so the other five are hidden. Its 100 pixels end at
    // 100/256 of that surface, while the corners follow the destination and land at 200, twice the
    // size.
    screen->source = {0, 0, 100, 100};
    screen->destination = {0, 0, 200, 200};
    screen->RecomputeQuads();
    EXPECT_FALSE(screen->dirty);
    EXPECT_TRUE(screen->tiles[0].visible);
    for (std::int32_t i = 1; i < 6; ++i) {
        EXPECT_FALSE(screen->tiles[i].visible) << i;
    }
    EXPECT_FLOAT_EQ(screen->tiles[0].uRight, 100.0f / 256.0f);
    EXPECT_FLOAT_EQ(screen->tiles[0].vBottom, 100.0f / 256.0f);
    EXPECT_FLOAT_EQ(screen->tiles[0].corners[QN_Util::BitmapTile::BottomRight].x, 200.0f);
    EXPECT_FLOAT_EQ(screen->tiles[0].corners[QN_Util::BitmapTile::BottomRight].y, 200.0f);

    // A source of no width hides even the tile it lies in, which was visible a moment ago.
    screen->source = {0, 0, 0, 100};
    screen->RecomputeQuads();
    EXPECT_FALSE(screen->tiles[0].visible) << "an empty source shows nothing";
}

TEST_F(BitmapTilesTest, RotationTurnsTheQuadsAboutTheDestinationsCentre) {
    const RefPtr<Bitmap> arrow = Make("arrow.bmp", 64, 32);
    arrow->destination = {0, 0, 100, 50};
    arrow->rotation = 90;
    arrow->RecomputeQuads();
    // The centre is (50, 25), so the top left corner lies at (-50, -25) from it. A quarter turn
    // takes (x, y) to (-y, x), giving (25, -50), and adding the centre back gives (75, -25). The
    // bottom right corner goes from (50, 25) to (-25, 50), hence (25, 75).
    EXPECT_NEAR(arrow->tiles[0].corners[QN_Util::BitmapTile::TopLeft].x, 75.0f, 1e-4f);
    EXPECT_NEAR(arrow->tiles[0].corners[QN_Util::BitmapTile::TopLeft].y, -25.0f, 1e-4f);
    EXPECT_NEAR(arrow->tiles[0].corners[QN_Util::BitmapTile::BottomRight].x, 25.0f, 1e-4f);
    EXPECT_NEAR(arrow->tiles[0].corners[QN_Util::BitmapTile::BottomRight].y, 75.0f, 1e-4f);
}

} // namespace
} // namespace util2dtest
