/*
 * Checks both directions of the letterbox mapping: fitting a picture into an area, and turning an
 * area point into a picture point.
 */
#include "platform/window/Letterbox.h"

#include <gtest/gtest.h>

namespace platform::window {
namespace {

TEST(LetterboxTest, ThePictureFillsOneSideAndIsCentredOnTheOther) {
    // The width limits the scale: 1280 / 1024 = 1.25, so the height is 960 and the 64 rows left
    // are split into 32 above and below.
    EXPECT_EQ(LetterboxRect({1280, 1024}, {1024, 768}), (PixelRect{0, 32, 1280, 960}));
    EXPECT_EQ(LetterboxRect({1920, 1080}, {1024, 768}), (PixelRect{240, 0, 1440, 1080}));
    EXPECT_EQ(LetterboxRect({1024, 768}, {1024, 768}), (PixelRect{0, 0, 1024, 768}));
    EXPECT_EQ(LetterboxRect({0, 768}, {1024, 768}), (PixelRect{}));
}

TEST(LetterboxTest, AreaPointsMapBackOntoThePictureClamped) {
    struct Case {
        PixelPoint area;
        PixelPoint picture;
    };
    // Point (100, 500) gives 100 / 1.25 = 80 and (500 - 32) / 1.25 = 374.4, cut to 374; points in
    // the bars clamp to the nearest edge.
    for (const Case& c : {Case{{640, 512}, {512, 384}}, Case{{0, 32}, {0, 0}}, Case{{1279, 991}, {1023, 767}},
                          Case{{100, 500}, {80, 374}}, Case{{640, 0}, {512, 0}}, Case{{640, 1023}, {512, 767}}}) {
        EXPECT_EQ(AreaToPicture(c.area, {1280, 1024}, {1024, 768}), c.picture) << c.area.x << "," << c.area.y;
    }
}

} // namespace
} // namespace platform::window
