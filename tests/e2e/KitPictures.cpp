/*
 * Judges a captured frame by its pixels, without state kept from one call to the next. One group
 * of functions lays a kit picture at a place on the frame and leaves the matching to testsupport,
 * either as a yes or no or as a share by which rival pictures or turns are ranked. The other group
 * goes through a rectangle pixel by pixel and counts those whose colour fits a picture, a shaded
 * marker or a lit cloth.
 */
#include "tests/e2e/KitPictures.h"

#include "tools/datakit/screens/MarkerPictures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace e2e {

bool PictureAt(const Pixels& pixels, std::string_view file, int left, int top, testsupport::PicturePart part) {
    return testsupport::PictureShown(pixels, file, {left, top, 1}, part);
}

bool ResultMarkerAt(const Pixels& pixels, std::string_view file, int left, int top) {
    // The part is left, top, right, bottom in the picture's own pixels: here 11 wide and 12 high.
    return PictureAt(pixels, file, left, top, {18, 0, 29, 12});
}

bool AtRestOn(const Pixels& pixels, std::string_view page, int pageLeft, int pageTop, std::string_view control,
              int left, int top) {
    // Only the lit picture's size is used; the pixels compared are the page's.
    const datakit::Picture& lit = testsupport::KitScreenPicture(control);
    // The part counts from the page's corner, not the screen's: a control at (53, 602) on a page
    // drawn at (0, 570) starts at (53, 32).
    const int x = left - pageLeft;
    const int y = top - pageTop;
    return PictureAt(pixels, page, pageLeft, pageTop, {x, y, x + lit.Width(), y + lit.Height()});
}

bool PictureStretchedOver(const Pixels& pixels, std::string_view file, int left, int top, int right, int bottom) {
    const datakit::Picture& picture = testsupport::KitScreenPicture(file);
    const int width = right - left;
    const int height = bottom - top;
    datakit::Picture stretched(width, height);
    // Doubling keeps the middles in whole numbers: 4 columns squeezed into 2 give 1 * 4 / 4 = 1
    // and 3 * 4 / 4 = 3. The result stays below the picture's size, so no read passes its edge.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each screen pixel takes the picture's pixel under its middle.
            stretched.Set(
                x, y,
                picture.At((2 * x + 1) * picture.Width() / (2 * width), (2 * y + 1) * picture.Height() / (2 * height)));
        }
    }
    return testsupport::ShareShown(pixels, stretched, {left, top, 1}) >= testsupport::kShownShare;
}

int WhichShown(const Pixels& pixels, const std::vector<std::string>& files, int left, int top) {
    int best = -1;
    double bestShare = 0.0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const double share = testsupport::ShareShown(pixels, testsupport::KitScreenPicture(files[i]), {left, top, 1});
        // The best share rises only when the picture also passes as shown, so a close miss cannot
        // shut out a later match. On equal shares the earlier file stays.
        if (share > bestShare && PictureAt(pixels, files[i], left, top)) {
            best = static_cast<int>(i);
            bestShare = share;
        }
    }
    return best;
}

int PixelsOfPicture(const Pixels& pixels, std::string_view file, int left, int top) {
    // As PictureShown allows: a 16-bit texture keeps 5 or 6 bits of a channel.
    constexpr int kPictureTolerance = 12;
    const datakit::Picture& picture = testsupport::KitScreenPicture(file);
    int count = 0;
    // A picture reaching past the right or bottom edge is counted up to that edge, and an empty
    // capture counts 0.
    for (int y = 0; y < picture.Height() && top + y < kHeight && !pixels.empty(); ++y) {
        for (int x = 0; x < picture.Width() && left + x < kWidth; ++x) {
            const std::uint32_t colour = picture.At(x, y);
            count += colour != 0 && Near(At(pixels, left + x, top + y), colour, kPictureTolerance) ? 1 : 0;
        }
    }
    return count;
}

int TurnsShown(const Pixels& pixels, std::string_view file, int left, int top) {
    // A map of a hill about a road down its middle looks much alike turned half round: more than one turn may pass
    // for shown, and the one shown matches at more of the points.
    int best = -1;
    double bestShare = 0.0;
    for (int turns = 0; turns < 4; ++turns) {
        const testsupport::PicturePlace place{.left = left, .top = top, .quarterTurns = turns};
        const double share = testsupport::ShareShown(pixels, testsupport::KitScreenPicture(file), place);
        // Equal shares keep the smaller turn, since only a greater share replaces it.
        if (share > bestShare && testsupport::PictureShown(pixels, file, place)) {
            best = turns;
            bestShare = share;
        }
    }
    return best;
}

namespace {

// The kit shades a marker's colour from 0.8 to 1.25 times along and across its band (from 0.7 to 1.3 on its icons),
// each channel kept within its shading's range; the screen's 16-bit textures, filtering and soft edges move a channel
// a little more.
constexpr float kDarkestShade = 0.65f;
constexpr float kLightestShade = 1.35f;
constexpr float kDarkestChannel = 0x18;
constexpr float kLightestChannel = 0xE8;
// With the darkest expected value at 24, a slack of 24 lets such a channel lie anywhere from 0 to
// 48.
constexpr float kChannelSlack = 0x18;

float Channel(std::uint32_t colour, int shift) {
    return static_cast<float>((colour >> shift) & 0xFF);
}

// Whether the pixel is the colour shaded: the shade that comes closest, each channel near it.
bool ShadeOf(std::uint32_t pixel, std::uint32_t colour) {
    // The least-squares shade is the pixel's product with the colour over the colour's product
    // with itself. For colour (200, 100, 40) and pixel (160, 80, 32) that is 41280 / 51600 = 0.8,
    // which gives back the pixel exactly.
    float along = 0.0f;
    float length = 0.0f;
    for (int shift = 0; shift <= 16; shift += 8) {
        along += Channel(pixel, shift) * Channel(colour, shift);
        length += Channel(colour, shift) * Channel(colour, shift);
    }
    // A black colour has length 0 and would divide by zero. Clamping stops a far brighter pixel
    // from passing by a large shade: white against (100, 100, 100) gets 1.35, expects 135 and
    // fails.
    const float shade = std::clamp(length > 0.0f ? along / length : 0.0f, kDarkestShade, kLightestShade);
    for (int shift = 0; shift <= 16; shift += 8) {
        const float expected = std::clamp(Channel(colour, shift) * shade, kDarkestChannel, kLightestChannel);
        if (std::abs(Channel(pixel, shift) - expected) > kChannelSlack) {
            return false;
        }
    }
    return true;
}

} // namespace

int MarkerPixels(const Pixels& pixels, std::uint32_t colour, int left, int top, int right, int bottom) {
    int count = 0;
    // The rectangle is cut to the screen, so callers may pass one that overhangs it.
    for (int y = std::max(top, 0); y < std::min(bottom, kHeight) && !pixels.empty(); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, kWidth); ++x) {
            count += ShadeOf(At(pixels, x, y), colour) ? 1 : 0;
        }
    }
    return count;
}

int UniformPixels(const Pixels& pixels, std::uint32_t cloth, int left, int top, int right, int bottom) {
    const auto channel = [](std::uint32_t colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF); };
    // Dividing by green cancels the brightness: (120, 100, 80) and its half (60, 50, 40) both give
    // 1.2 and 0.8. The cloth's green must not be 0.
    const float red = channel(cloth, 16) / channel(cloth, 8);
    const float blue = channel(cloth, 0) / channel(cloth, 8);
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, kHeight) && !pixels.empty(); ++y) {
        for (int x = std::max(left, 0); x < std::min(right, kWidth); ++x) {
            const std::uint32_t colour = At(pixels, x, y);
            const float green = channel(colour, 8);
            const bool clipped = std::max({channel(colour, 16), green, channel(colour, 0)}) >= 250.0f;
            // The green check comes before the divisions, which it keeps from dividing by 0, and
            // drops pixels too dark for steady proportions. For that cloth at green 50, red must
            // lie between 54 and 66 and blue between 32.5 and 47.5.
            count += !clipped && green >= 24.0f && std::fabs(channel(colour, 16) / green - red) < 0.12f &&
                             std::fabs(channel(colour, 0) / green - blue) < 0.15f
                         ? 1
                         : 0;
        }
    }
    return count;
}

int MarkerColoursAdded(const Pixels& before, const Pixels& after, int left, int top, int right, int bottom) {
    constexpr int kFew = 50;
    // A set, so that a colour shared by several markers counts once.
    std::set<std::uint32_t> colours;
    for (const datakit::MarkerPicture& marker : datakit::kMarkerPictures) {
        colours.insert(marker.colour);
    }
    return static_cast<int>(std::count_if(colours.begin(), colours.end(), [&](std::uint32_t colour) {
        // The earlier frame's count is the baseline for ground that happens to match a colour:
        // with 10 such pixels before, 61 are needed after.
        return MarkerPixels(after, colour, left, top, right, bottom) >
               MarkerPixels(before, colour, left, top, right, bottom) + kFew;
    }));
}

} // namespace e2e
