/*
 * Does the arithmetic behind a glyph atlas, keeping no state between calls: the font height to
 * request, the place of each character's cell, and the conversion of a drawn pixel to an atlas
 * pixel. Measuring is left to the caller's callback.
 */
#include "util/2d/GlyphAtlas.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <cmath>

namespace QN_Util {

namespace {

constexpr float kLogicalInch = 120.0f;
constexpr double kPointsPerInch = 72.0;
constexpr int kIntensityShift = 4;
constexpr std::uint32_t kIntensityMask = 0xF;
constexpr int kAlphaShift = 12;
constexpr std::uint16_t kWhite = 0x0FFF;

} // namespace

// Size 10 at scale 1 gives 120 dots per inch and 16.67, so the result is -17.
std::int32_t Font2RequestHeight(std::int32_t size, float atlasScale) {
    const auto dotsPerInch = static_cast<std::int32_t>(atlasScale * kLogicalInch);
    return -static_cast<std::int32_t>(std::lround(static_cast<double>(size) * dotsPerInch / kPointsPerInch));
}

// A blue byte of 0xA7 has the high nibble 0xA and becomes 0xAFFF.
std::uint16_t AtlasPixel(std::uint32_t drawnPixel) {
    const std::uint32_t intensity = drawnPixel >> kIntensityShift & kIntensityMask;
    return intensity == 0 ? 0 : static_cast<std::uint16_t>(intensity << kAlphaShift | kWhite);
}

std::vector<GlyphCell> PackGlyphCells(const GlyphExtent& extent, std::int32_t atlasWidth, std::int32_t& usedHeight) {
    std::vector<GlyphCell> cells;
    std::int32_t penX = 0;
    std::int32_t penY = 0;
    usedHeight = 0;
    for (int code = kFirstGlyphCode; code <= kLastGlyphCode; ++code) {
        const char16_t character =
            platform::codepage::DecodeByte(static_cast<unsigned char>(code), platform::codepage::CodePage::Windows1252);
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (!extent(character, width, height)) {
            continue;
        }
        // The gap counts towards the row: with atlasWidth 256 and penX 250, a cell 5 wide still
        // fits, while one 6 wide starts a new row.
        if (atlasWidth < penX + width + 1) {
            penX = 0;
            penY += height + 1;
        }
        cells.push_back({character, penX, penY, width, height});
        usedHeight = std::max(usedHeight, penY + height);
        penX += width + 1;
    }
    return cells;
}

} // namespace QN_Util
