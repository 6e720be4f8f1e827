#pragma once

#include "tools/datakit/painting/Picture.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace testsupport {

// A rectangle of a picture, in its own pixels: from (left, top) up to, not including, (right, bottom).
struct PicturePart {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// Where a picture lies on a 1024-wide screen: its top-left corner, and how many screen pixels each of its pixels
// covers on either axis when it is stretched (the splash pictures over the whole screen); or, where a screen stretches
// it unevenly (a map's flags), the width and height it covers, which then hold instead of the scale; and how many
// quarter turns clockwise a square picture is drawn turned within its square (a battle map turned in its window).
struct PicturePlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t scale = 1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t quarterTurns = 0;
};

// The share of ShareShown's points that counts a picture as shown: nearly all, so that a page with some words or a
// control drawn over it still counts and a look-alike picture (a button's lit and rest pictures) does not.
inline constexpr double kShownShare = 0.85;

// Whether each of the red, green and blue channels of two colours lies within the tolerance of the other's.
bool ChannelsNear(std::uint32_t a, std::uint32_t b, int tolerance);

// The kit's picture of a screen's file, as the data set holds it (the file named as on disk); drawn once per
// program. A name the kit does not write fails the test that asks and answers an empty picture.
const datakit::Picture& KitScreenPicture(std::string_view file);

// The share of a grid of points over the part of the picture (the whole picture when the part is empty) at which the
// screen shows the picture's own colour, within the few levels a 16-bit texture and its filtering lose. Points the
// picture leaves black are not counted: the game keys black out of many pictures.
double ShareShown(const std::vector<std::uint32_t>& screen, const datakit::Picture& picture, PicturePlace place,
                  PicturePart part = {});

// Whether the screen shows the picture there: nearly every point of ShareShown, so that a page with some words or
// a control drawn over it still counts and a look-alike picture (a button's lit and rest pictures) does not; and,
// against each other kit picture of its size, nearly every point where the two differ plainly, so that pictures
// that share most of their art (buttons with other labels, a rating's steps) are told apart too.
bool PictureShown(const std::vector<std::uint32_t>& screen, std::string_view file, PicturePlace place,
                  PicturePart part = {});

} // namespace testsupport
