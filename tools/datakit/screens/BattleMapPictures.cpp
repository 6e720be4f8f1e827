/*
 * Paints the pictures of the battle's maps and the markers shown with them: the two hills seen
 * from above, the map frames, location flags, group dots, camera arrow, selector and group icons.
 * WorldMapPicture() colours every pixel through MapGroundColour(), then lays hedges and trees over
 * the ground, and it serves both hills at both map sizes. The smaller painters each return one
 * finished picture. BattleMapPictureFiles() calls them all and pairs the results with their file
 * names, relying on the order of the name and colour tables it indexes.
 */
#include "tools/datakit/screens/BattleMapPictures.h"

#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/screens/InterfacePictures.h"
#include "tools/datakit/world/Hill115World.h"
#include "tools/datakit/world/KitTrees.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace datakit {
namespace {

// The extent is the cell count times the cell size, 144 * 2.5 = 360, so the three change together.
constexpr float kMapWorldExtent = 360.0f;
constexpr std::int32_t kMapWorldCells = 144;
constexpr float kMapCellSize = 2.5f;
constexpr float kMapContourStep = 5.0f;
// Black, the background of the arrow, selector, dot corners and frame openings.
constexpr std::uint32_t kMapClear = 0x000000;
constexpr std::uint32_t kMapFrameFace = 0x5C6440;
constexpr std::uint32_t kMapTreeGreen = 0x1C4C1C;
constexpr std::uint32_t kMapHedgeGreen = 0x2C5418;

// Serves both hills, so Hill 115's cells have to use Hill 108's element numbers. Plain ground and
// any element without a case come out green.
std::uint32_t MapElementColour(std::uint32_t element) {
    switch (element) {
        case Hill108Road:
            return 0x9C8460;
        case Hill108House:
            return 0xA04030;
        case Hill108Water:
            return 0x3060C0;
        case Hill108Crater:
            return 0x5C4428;
        case Hill108Rubble:
            return 0x8C8478;
        case Hill108Fence:
            return 0x6C5030;
        default:
            return 0x5C9444;
    }
}

// The ground by its cell's element, lighter uphill, with a darker contour line every 5 units of height.
std::uint32_t MapGroundColour(const KitWorldShape& world, float x, float z, float pixelUnits) {
    // The cast drops the fraction, so x 358.75 falls in column 143; the clamp keeps a point on the
    // far edge, 360 / 2.5 = 144, inside the grid. The cells are stored row by row: column 3 of row
    // 2 is entry 2 * 144 + 3 = 291.
    const auto column = std::clamp(static_cast<std::int32_t>(x / kMapCellSize), 0, kMapWorldCells - 1);
    const auto row = std::clamp(static_cast<std::int32_t>(z / kMapCellSize), 0, kMapWorldCells - 1);
    const std::uint32_t element = world.cells[static_cast<std::size_t>(row * kMapWorldCells + column)];
    const float height = world.height(x, z);
    // The factor is 0.75 at height 0, 1 at height 15 and 1.25 at height 30.
    std::uint32_t colour = ShadeColour(MapElementColour(element), 0.75f + height / 60.0f);
    // How far the ground lies above the last multiple of 5. The pixel is on the contour if that is
    // less than the height changes over one pixel along x: at 10.3 with a neighbour at 10.8, 0.3
    // is below 0.5 and the pixel darkens, while at 11.0 it would not. In the last column the
    // neighbour lies half a pixel beyond the map, so the height function must answer there too.
    const float below = std::fmod(height, kMapContourStep);
    const float slope = std::fabs(world.height(x + pixelUnits, z) - height);
    // Contours mark open ground alone, so roads, water and houses keep one clear colour.
    if (below < std::max(slope, 0.05f) && element == Hill108Ground) {
        colour = ShadeColour(colour, 0.7f);
    }
    return colour;
}

// The bevel is 2 pixels thick and lies just outside the opening, so the inset must be at least 2.
// The opening is cleared last and measures the picture less twice the inset.
void PaintMapFrame(Picture& picture, std::int32_t inset) {
    const std::int32_t width = picture.Width();
    const std::int32_t height = picture.Height();
    PaintPanel(picture, {0, 0, width, height}, kMapFrameFace);
    DrawBevel(picture, {inset - 2, inset - 2, width - inset + 2, height - inset + 2}, 2, false);
    picture.Fill(inset, inset, width - inset, height - inset, kMapClear);
}

// The index packs two choices: even is the minor size and odd the major, and half of it is the
// control. Index 5 is thus the major flag with control 2, and kLocationFiles must list its names
// in that order.
Picture LocationFlagPicture(std::int32_t index) {
    const std::int32_t side = index % 2 == 0 ? kMinorLocationSide : kMajorLocationSide;
    Picture picture(side, side);
    PaintLocationFlag(picture, 0, 0, side, index / 2);
    return picture;
}

// An arrow from the bottom-left corner to its tip in the top-right one, the corner the jump map puts on the camera's
// place, on black.
Picture CameraArrowPicture() {
    constexpr std::int32_t kSide = 16;
    constexpr std::int32_t kHead = 7;
    Picture picture(kSide, kSide, kMapClear);
    for (std::int32_t y = 0; y < kSide; ++y) {
        for (std::int32_t x = 0; x < kSide; ++x) {
            // The shaft is the diagonal x + y = 15 with one pixel more on either side. The head is
            // the triangle within 7 steps of the tip at (15, 0): (8, 0) belongs to it, (7, 0) does
            // not.
            const bool shaft = std::abs(x + y - (kSide - 1)) <= 1;
            const bool head = (kSide - 1 - x) + y <= kHead;
            if (shaft || head) {
                picture.Set(x, y, 0xF0F0F0);
            }
        }
    }
    return picture;
}

Picture SelectorPicture() {
    Picture picture(kGroupIconWidth, kGroupIconHeight, kMapClear);
    // Filled whole and then emptied inside, which leaves a yellow border 2 pixels wide at the size
    // of a group icon.
    picture.Fill(0, 0, kGroupIconWidth, kGroupIconHeight, 0xFFD040);
    picture.Fill(2, 2, kGroupIconWidth - 2, kGroupIconHeight - 2, kMapClear);
    return picture;
}

// A map symbol on the side's colour: a box crossed for the foot infantry (classes below 7), an oval in a box for the
// rest, and the type's tag, which its icon on the bottom panel shows too.
Picture GroupIconPicture(std::int32_t side, std::int32_t type) {
    constexpr std::int32_t kFirstHeavyClass = 7;
    const Side sampleSide = side == 0 ? Side::Allied : Side::German;
    const std::uint32_t face = side == 0 ? 0x6C7A40 : 0x70747C;
    Picture picture(kGroupIconWidth, kGroupIconHeight);
    PaintPanel(picture, {0, 0, kGroupIconWidth, kGroupIconHeight}, face);
    const std::uint32_t ink = 0x181810;
    // Fill leaves out its right and bottom ends, so these four strips outline a box over columns
    // 8-29 and rows 5-19.
    picture.Fill(8, 5, 30, 6, ink);
    picture.Fill(8, 19, 30, 20, ink);
    picture.Fill(8, 5, 9, 20, ink);
    picture.Fill(29, 5, 30, 20, ink);
    if (SampleGroupClass(sampleSide, static_cast<std::size_t>(type)) < kFirstHeavyClass) {
        for (std::int32_t step = 0; step < 14; ++step) {
            // Integer steps spread 14 rows over the box's width: step 0 sets columns 9 and 28 on
            // row 6, step 7 columns 19 and 18 on row 13. The last step lands on the bottom line,
            // which has the same ink.
            picture.Set(9 + step * 20 / 14, 6 + step, ink);
            picture.Set(28 - step * 20 / 14, 6 + step, ink);
        }
    } else {
        // Ink first and the face colour one pixel further in, leaving a thin outline 12 wide and 7
        // high.
        picture.Fill(13, 9, 25, 16, ink);
        picture.Fill(14, 10, 24, 15, face);
    }
    const std::string tag = SampleGroupTag(sampleSide, static_cast<std::size_t>(type));
    // Centred by its measured width and placed on row 22, clear of the box that ends on row 19.
    picture.Label((kGroupIconWidth - LabelWidth(tag)) / 2, 22, tag, 0xF0E8C8);
    return picture;
}

std::string LowerCaseName(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A group's dot on the maps: a disc of its colour, lit at its top left, its corners black.
Picture DotPicture(std::uint32_t colour) {
    Picture picture(kDotSide, kDotSide, colour);
    for (const PicturePoint corner : {PicturePoint{0, 0}, PicturePoint{kDotSide - 1, 0}, PicturePoint{0, kDotSide - 1},
                                      PicturePoint{kDotSide - 1, kDotSide - 1}}) {
        picture.Set(corner.x, corner.y, kMapClear);
    }
    picture.Set(1, 1, BlendColour(colour, 0xFFFFFF, 0.4f));
    // Stops one pixel short at both ends, so the shaded bottom row leaves the black corners alone.
    picture.Fill(1, kDotSide - 1, kDotSide - 1, kDotSide, ShadeColour(colour, 0.6f));
    return picture;
}

} // namespace

// Draws into the square of the given side at x, y. The control picks the cloth and must be 0, 1 or
// 2, as it indexes the table directly. Later fills cover earlier ones, so border, dimmed field,
// pole and cloth keep this order; with a side of 16 the pole stands in column 4 and the cloth
// spans columns 5-13, rows 2-8.
void PaintLocationFlag(Picture& picture, std::int32_t x, std::int32_t y, std::int32_t side, std::int32_t control) {
    constexpr std::array<std::uint32_t, 3> kCloth = {0x4C7C3C, 0x5C5C64, 0xE8E4D0};
    const std::uint32_t cloth = kCloth[static_cast<std::size_t>(control)];
    picture.Fill(x, y, x + side, y + side, 0x302818);
    picture.Fill(x + 1, y + 1, x + side - 1, y + side - 1, ShadeColour(cloth, 0.6f));
    picture.Fill(x + side / 4, y + 2, x + side / 4 + 1, y + side - 2, 0x201810);
    picture.Fill(x + side / 4 + 1, y + 2, x + side - 2, y + side / 2 + 1, cloth);
}

std::string GroupIconFile(std::int32_t side, const std::string& iconName) {
    return std::string(side == 0 ? "menus/usgroupicons/" : "menus/gegroupicons/") + LowerCaseName(iconName) + ".bmp";
}

Picture WorldMapPicture(const KitWorldShape& world, std::int32_t side) {
    // World units per pixel: a map 180 pixels wide has 2. The half added below samples the middle
    // of a pixel, so its first column reads x 1 and its last x 359.
    const float pixelUnits = kMapWorldExtent / static_cast<float>(side);
    Picture picture(side, side);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            const float worldX = (static_cast<float>(x) + 0.5f) * pixelUnits;
            const float worldZ = (static_cast<float>(y) + 0.5f) * pixelUnits;
            picture.Set(x, y, MapGroundColour(world, worldX, worldZ, pixelUnits));
        }
    }
    // Trees and hedges show from above, the hedgerows' bushes wide enough to join into lines along the fields and
    // the trees' crowns standing out of them; wire and grass do not show.
    for (const bool hedges : {true, false}) {
        for (const WldTree& tree : world.trees) {
            // Kinds above the hedge's are skipped in both passes. The second test leaves hedges to
            // the first pass and trees to the second, so crowns are painted over hedges whatever
            // the order of the list.
            if (tree.kind > kKitHedgeKind || (tree.kind == kKitHedgeKind) != hedges) {
                continue;
            }
            // Rounded down, but at least one pixel, so that nothing vanishes on a small map. At 2
            // units a pixel hedges and trees both get radius 1.
            const auto radius = std::max(1, static_cast<std::int32_t>((hedges ? 3.5f : 3.0f) / pixelUnits));
            FillDisc(picture, static_cast<std::int32_t>(tree.x / pixelUnits),
                     static_cast<std::int32_t>(tree.z / pixelUnits), radius, hedges ? kMapHedgeGreen : kMapTreeGreen);
        }
    }
    return picture;
}

Picture Hill108MapPicture(std::int32_t side) {
    return WorldMapPicture({Hill108Height, Hill108TerrainCells(), Hill108Trees()}, side);
}

Picture Hill115MapPicture(std::int32_t side) {
    return WorldMapPicture({Hill115Height, Hill115TerrainCells(), Hill115Trees()}, side);
}

std::vector<NamedPicture> BattleMapPictureFiles() {
    std::vector<NamedPicture> files;
    // Each size is painted from the world itself and not scaled, so contours and discs suit its
    // own pixels.
    files.push_back({kJumpMapFile, Hill108MapPicture(kJumpMapSide)});
    files.push_back({kOverlayMapFile, Hill108MapPicture(kOverlayMapSide)});
    files.push_back({kHill115JumpMapFile, Hill115MapPicture(kJumpMapSide)});
    files.push_back({kHill115OverlayMapFile, Hill115MapPicture(kOverlayMapSide)});
    // An inset of 10 leaves an opening of 180 by 180; the larger frame's inset of 8 leaves 534 by
    // 534.
    Picture jumpFrame(200, 200);
    PaintMapFrame(jumpFrame, 10);
    files.push_back({kJumpMapFrameFile, std::move(jumpFrame)});
    Picture overlayFrame(550, 550);
    PaintMapFrame(overlayFrame, 8);
    files.push_back({kOverlayMapFrameFile, std::move(overlayFrame)});
    for (std::size_t dot = 0; dot < kDotFiles.size(); ++dot) {
        // Names and colours are matched by position, so the two tables need the same order and
        // length.
        files.push_back({kDotFiles[dot], DotPicture(kDotColours[dot])});
    }
    for (std::size_t index = 0; index < kLocationFiles.size(); ++index) {
        files.push_back({kLocationFiles[index], LocationFlagPicture(static_cast<std::int32_t>(index))});
    }
    files.push_back({kCameraArrowFile, CameraArrowPicture()});
    files.push_back({kSelectorFile, SelectorPicture()});
    files.push_back({kDeploymentBoxFile, Picture(16, 16, 0xFFFFFF)});
    for (std::int32_t side = 0; side < 2; ++side) {
        const std::vector<std::string> names = SampleGroupNames(side == 0 ? Side::Allied : Side::German);
        // The position in the names is also the type number by which GroupIconPicture() looks up
        // class and tag, so both must follow the same order.
        for (std::size_t type = 0; type < names.size(); ++type) {
            files.push_back({GroupIconFile(side, SampleGroupIconName(names[type])),
                             GroupIconPicture(side, static_cast<std::int32_t>(type))});
        }
    }
    return files;
}

} // namespace datakit
