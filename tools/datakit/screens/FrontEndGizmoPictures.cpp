/*
 * Paints the front end's small buttons, arrows, side switches and flags in memory and pairs each
 * with its path under menus/gizmos/. The list is built afresh on each call: first the controls
 * with their sizes and colours, then one flag for each name in a table. The helpers make a picture
 * of the asked size and paint it from the back layer to the front. The two arrow painters instead
 * draw into a rectangle of the caller's picture, so a page can carry the same arrow.
 */
#include "tools/datakit/screens/FrontEndGizmoPictures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/InterfacePictures.h"

#include <string>

namespace datakit {
namespace {

// The same value as kButtonLabelInk, but written out here, so a change there does not reach these
// pictures.
constexpr std::uint32_t kCream = 0xF4ECD0;
constexpr std::uint32_t kWhite = 0xF0F0F0;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kArrowFace = 0x8C7C5C;
constexpr std::int32_t kFlagWidth = 32;
constexpr std::int32_t kFlagHeight = 19;

// Each flag in the simple colours a person knows it by.
Picture Flag(std::size_t nation) {
    // Right and bottom edges are exclusive and later fills cover earlier ones, so the ground of a
    // flag comes first.
    Picture picture(kFlagWidth, kFlagHeight);
    constexpr std::int32_t kThird = kFlagWidth / 3;
    switch (nation) {
        case 0: // the US: red and white stripes, a blue canton
            for (std::int32_t row = 0; row < kFlagHeight; ++row) {
                // Stripes are two rows deep: rows 0 and 1 red, 2 and 3 white. The odd height
                // leaves row 18 as a single white row.
                picture.Fill(0, row, kFlagWidth, row + 1, (row / 2) % 2 == 0 ? 0xC02030 : kWhite);
            }
            picture.Fill(0, 0, 14, 10, 0x203070);
            break;
        case 1: // Britain: a red cross over white over blue
            picture.Fill(0, 0, kFlagWidth, kFlagHeight, 0x203070);
            // Both white bars go down before either red one, or the upright white bar would cut
            // the red crossbar. Red rows 8 to 10 inside white rows 7 to 11 leave an edge of one
            // pixel.
            picture.Fill(0, 7, kFlagWidth, 12, kWhite);
            picture.Fill(13, 0, 19, kFlagHeight, kWhite);
            picture.Fill(0, 8, kFlagWidth, 11, 0xC02030);
            picture.Fill(14, 0, 18, kFlagHeight, 0xC02030);
            break;
        case 2: // Canada: a red ensign with its white shield
            picture.Fill(0, 0, kFlagWidth, kFlagHeight, 0xC02030);
            picture.Fill(0, 0, 12, 8, 0x203070);
            picture.Fill(20, 6, 27, 14, kWhite);
            break;
        case 3: // France: blue, white, red
            picture.Fill(0, 0, kThird, kFlagHeight, 0x203090);
            picture.Fill(kThird, 0, 2 * kThird, kFlagHeight, kWhite);
            // Runs to the full width because 32 / 3 rounds down to 10: the last band takes columns
            // 20 to 31, two more than the others.
            picture.Fill(2 * kThird, 0, kFlagWidth, kFlagHeight, 0xD02030);
            break;
        default: // Germany: a black cross edged in white on field grey
            picture.Fill(0, 0, kFlagWidth, kFlagHeight, 0x6C7058);
            picture.Fill(10, 2, 22, 17, kWhite);
            picture.Fill(12, 2, 20, 17, kBlack);
            picture.Fill(6, 6, 26, 13, kWhite);
            picture.Fill(6, 8, 26, 11, kBlack);
            break;
    }
    return picture;
}

// A side's switch, its name as tall as the page's words.
Picture SideSwitchPicture(std::int32_t width, std::uint32_t face, const char* side) {
    constexpr std::int32_t kHeight = 75;
    Picture picture(width, kHeight);
    PaintFittedButton(picture, {0, 0, width, kHeight}, face, side, kCream);
    return picture;
}

} // namespace

Picture ButtonPicture(std::int32_t width, std::int32_t height, std::uint32_t face, const char* label,
                      std::uint32_t ink) {
    Picture picture(width, height);
    PaintButton(picture, {0, 0, width, height}, face, label, ink);
    return picture;
}

Picture ArrowPicture(std::int32_t width, std::int32_t height, bool up) {
    Picture picture(width, height);
    PaintArrowButton(picture, {0, 0, width, height}, up);
    return picture;
}

void PaintArrowButton(Picture& picture, const PictureRect& rect, bool up) {
    // The face must come first, since it would cover the arrow. The empty label leaves the middle
    // free for it.
    PaintButton(picture, rect, kArrowFace, "", kCream);
    PaintArrow(picture, rect, up);
}

void PaintArrow(Picture& picture, const PictureRect& rect, bool up) {
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    // One row for every two columns, as each row is two pixels wider than the one nearer the tip.
    // In a 25 by 36 button that is 12 rows, from y 12 to 23, growing from 1 to 23 pixels. The
    // rectangle must be at least half as high as it is wide, or the arrow sticks out above and
    // below.
    const std::int32_t rows = width / 2;
    const std::int32_t first = rect.top + (height - rows) / 2;
    const std::int32_t middle = rect.left + width / 2;
    for (std::int32_t row = 0; row < rows; ++row) {
        const std::int32_t half = up ? row : rows - 1 - row;
        picture.Fill(middle - half, first + row, middle + half + 1, first + row + 1, kCream);
    }
}

std::vector<NamedPicture> FrontEndGizmoPictureFiles() {
    const std::string gizmos = "menus/gizmos/";
    std::vector<NamedPicture> files{
        {gizmos + "next_button.bmp", ButtonPicture(82, 43, kPageButtonLitFace, "NEXT", kCream)},
        {gizmos + "next_disabled.bmp", ButtonPicture(82, 43, kGreyedFace, "NEXT", kGreyedInk)},
        {gizmos + "minus_off.bmp", ButtonPicture(24, 26, kGreyedFace, "-", kGreyedInk)},
        {gizmos + "plus_off.bmp", ButtonPicture(24, 26, kGreyedFace, "+", kGreyedInk)},
        {gizmos + "scroll_arrow_up.bmp", ArrowPicture(25, 36, true)},
        {gizmos + "scroll_arrow_down.bmp", ArrowPicture(25, 36, false)},
        {gizmos + "ss_allies.bmp", SideSwitchPicture(72, 0x3C5C9C, "ALLIES")},
        {gizmos + "ss_axis.bmp", SideSwitchPicture(75, 0x8C3C30, "AXIS")},
    };
    constexpr std::array<const char*, 5> kFlagFiles = {"us_flag", "british_flag", "canadien_flag", "french_flag",
                                                       "german_flag"};
    // The index links a file name to its case in Flag, so both must keep one order. Index 4 and
    // above fall to the default case.
    for (std::size_t nation = 0; nation < kFlagFiles.size(); ++nation) {
        files.push_back({gizmos + kFlagFiles[nation] + ".bmp", Flag(nation)});
    }
    return files;
}

} // namespace datakit
