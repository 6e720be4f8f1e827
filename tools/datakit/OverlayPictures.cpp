/*
 * Paints the overlay pictures and their alpha masks from one table. Each entry's shape decides
 * which pixels are covered and how opaque they are, its colour is shaded down the picture, and its
 * place in the table gives the key colour of a block painted on top. ForEachPicture pairs entries
 * with keys both for writing the files and for looking a key up, so the two cannot disagree. A
 * mask shared by several entries is written with the first of them.
 */
#include "tools/datakit/OverlayPictures.h"

#include "tools/datakit/Bmp24Writer.h"
#include "tools/datakit/Picture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace datakit {
namespace {

enum class Shape { Crater, Burn, Blood, Ring, Shadow, Badge, Pointer };

// The colour is the base before shading; the names keep their spelling in the files written.
struct OverlayPicture {
    const char* picture;
    const char* mask;
    Shape shape;
    std::uint32_t colour;
};

// The order matters: a key comes from the entry's index, so inserting a line changes the keys of
// those after it. Entries that name the same mask must have the same shape, since only the first
// one's mask is written.
constexpr std::array<OverlayPicture, 47> kPictures = {{
    {"Blast_A", "Blast_A_Mask", Shape::Crater, 0x5A4630},
    {"Blast_B", "Blast_B_Mask", Shape::Crater, 0x4E4232},
    {"Blast_C", "Blast_C_Mask", Shape::Crater, 0x3C3428},
    {"Burn_a", "burn_a_Mask", Shape::Burn, 0x201C18},
    {"BMark1", "Blood01", Shape::Blood, 0x801010},
    {"BMark2", "Blood02", Shape::Blood, 0x781414},
    {"BMark3", "Blood03", Shape::Blood, 0x701818},
    {"BMark4", "Blood04", Shape::Blood, 0x881010},
    {"BMark5", "Blood05", Shape::Blood, 0x680C0C},
    {"BMark6", "Blood06", Shape::Blood, 0x901818},
    {"Mark7", "com_0", Shape::Ring, 0xE0D040},
    {"Mark8", "com_0", Shape::Ring, 0x50A0E0},
    {"veh_shadow2", "veh_shadow2mask", Shape::Shadow, 0x181818},
    {"Mark0", "US_M_0", Shape::Badge, 0x708040},
    {"Mark1", "US_M_0", Shape::Badge, 0xB04030},
    {"Mark2", "US_M_0", Shape::Badge, 0x4080C0},
    {"Mark0A", "US_M_1", Shape::Badge, 0x809048},
    {"Mark0B", "US_M_2", Shape::Badge, 0x90A050},
    {"Mark3", "GE_M_0", Shape::Badge, 0x707070},
    {"Mark4", "GE_M_0", Shape::Badge, 0xA04838},
    {"Mark5", "GE_M_0", Shape::Badge, 0x4878B0},
    {"Mark3A", "GE_M_1", Shape::Badge, 0x7C7C7C},
    {"Mark3B", "GE_M_2", Shape::Badge, 0x888888},
    {"MarkBR0", "BR_M_0", Shape::Badge, 0x806840},
    {"MarkBR1", "BR_M_0", Shape::Badge, 0xA84430},
    {"MarkBR2", "BR_M_0", Shape::Badge, 0x4488B8},
    {"MarkBR0A", "BR_M_1", Shape::Badge, 0x8C7448},
    {"MarkBR0B", "BR_M_2", Shape::Badge, 0x988050},
    {"MarkCA0", "CA_M_0", Shape::Badge, 0x786040},
    {"MarkCA1", "CA_M_0", Shape::Badge, 0xA03C2C},
    {"MarkCA2", "CA_M_0", Shape::Badge, 0x3C80B0},
    {"MarkCA0A", "CA_M_1", Shape::Badge, 0x846C48},
    {"MarkCA0B", "CA_M_2", Shape::Badge, 0x907850},
    {"MarkFR0", "FR_M_0", Shape::Badge, 0x405898},
    {"MarkFR1", "FR_M_0", Shape::Badge, 0xB03838},
    {"MarkFR2", "FR_M_0", Shape::Badge, 0x4C90C8},
    {"MarkFR0A", "FR_M_1", Shape::Badge, 0x4C64A4},
    {"MarkFR0B", "FR_M_2", Shape::Badge, 0x5870B0},
    {"POINTERYELLOW_0", "ARROW_M_0", Shape::Pointer, 0xE8D030},
    {"POINTERYELLOW_1", "ARROW_M_1", Shape::Pointer, 0xE0C828},
    {"POINTERYELLOW_2", "ARROW_M_2", Shape::Pointer, 0xD8C020},
    {"POINTERBLUE_0", "ARROW_M_0", Shape::Pointer, 0x3070E0},
    {"POINTERBLUE_1", "ARROW_M_1", Shape::Pointer, 0x2868D8},
    {"POINTERBLUE_2", "ARROW_M_2", Shape::Pointer, 0x2060D0},
    {"POINTERRED_0", "ARROW_M_0", Shape::Pointer, 0xE03028},
    {"POINTERRED_1", "ARROW_M_1", Shape::Pointer, 0xD82820},
    {"POINTERRED_2", "ARROW_M_2", Shape::Pointer, 0xD02018},
}};

constexpr std::uint32_t kOpaque = 0xFFFFFF;
constexpr std::uint32_t kHalf = 0x808080;

// Used only for comparing names, so that spellings differing in case count as one file.
std::string Lower(const char* name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Keys from a walk through colours no picture shades to: one channel at its end, the others stepping apart.
std::uint32_t KeyOf(std::size_t index) {
    const auto step = static_cast<std::uint32_t>(index);
    // Green climbs by 5 while blue falls by 5: index 0 gives 0xFF10F8, index 1 gives 0xFF15F3 and
    // the last, 46, gives 0xFFF612. Red at 0xFF is out of reach of Shade, which stops at 0xE8.
    return 0xFF0000u | ((0x10u + step * 5u) & 0xFFu) << 8 | ((0xF8u - step * 5u) & 0xFFu);
}

// The distance from the centre of a 64 x 64 picture, which lies between pixels 31 and 32.
float Radius(std::int32_t x, std::int32_t y) {
    const float dx = static_cast<float>(x) - 31.5f;
    const float dy = static_cast<float>(y) - 31.5f;
    return std::sqrt(dx * dx + dy * dy);
}

// Whether the shape covers the pixel, and how opaque it is there.
std::uint32_t Coverage(Shape shape, std::int32_t x, std::int32_t y) {
    const float r = Radius(x, y);
    switch (shape) {
        case Shape::Crater:
        case Shape::Burn:
            // A solid disc with a half-clear band 6 pixels wide round it.
            return r < 24.0f ? kOpaque : (r < 30.0f ? kHalf : 0);
        case Shape::Blood:
            // The sine moves the edge between 12 and 24 pixels from the centre, which makes an
            // uneven blot.
            return r < 18.0f + 6.0f * std::sin(static_cast<float>(x + 2 * y) * 0.4f) ? kOpaque : 0;
        case Shape::Ring:
            return r >= 24.0f && r <= 30.0f ? kOpaque : 0;
        case Shape::Shadow:
            // A block of 48 x 56 pixels, half clear all over.
            return x >= 8 && x < 56 && y >= 4 && y < 60 ? kHalf : 0;
        case Shape::Badge:
            return x >= 10 && x < 54 && y >= 14 && y < 50 ? kOpaque : 0;
        case Shape::Pointer:
            // A triangle pointing down: row 8 spans x = 6 to 57, row 55 only x = 31 and 32.
            return y >= 8 && y < 56 && std::abs(static_cast<float>(x) - 31.5f) <= (56 - y) * 0.55f ? kOpaque : 0;
    }
    return 0;
}

// The lower bound keeps covered pixels off pure black, which is the colour of the uncovered ones;
// the upper bound leaves 0xFF to the keys.
std::uint32_t Shade(std::uint32_t colour, float factor) {
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float channel = static_cast<float>((colour >> shift) & 0xFF) * factor;
        result |= static_cast<std::uint32_t>(std::clamp(static_cast<int>(channel), 0x08, 0xE8)) << shift;
    }
    return result;
}

// Adds the picture to the files and, if asked, its mask straight after it. The mask is drawn in
// either case, and the flag decides only whether it is kept.
void Draw(const OverlayPicture& entry, std::uint32_t key, std::vector<TextureFile>& files, bool writeMask) {
    Picture picture(kOverlayPictureSide, kOverlayPictureSide, 0);
    Picture mask(kOverlayPictureSide, kOverlayPictureSide, 0);
    for (std::int32_t y = 0; y < kOverlayPictureSide; ++y) {
        for (std::int32_t x = 0; x < kOverlayPictureSide; ++x) {
            const std::uint32_t alpha = Coverage(entry.shape, x, y);
            if (alpha != 0) {
                // Lit from the top: lighter above, darker below, a rim darker still.
                const float light = 1.3f - 0.6f * static_cast<float>(y) / kOverlayPictureSide;
                // The light falls from 1.3 on the top row through 1.0 at row 32 to about 0.71 on
                // the last.
                picture.Set(x, y, Shade(entry.colour, light));
                mask.Set(x, y, alpha);
            }
        }
    }
    if (entry.shape == Shape::Badge) {
        // A lighter bar near the badge's top. It lies inside the badge's rectangle, so the mask is
        // already opaque there.
        picture.Fill(14, 18, 50, 24, Shade(entry.colour, 1.6f));
    }
    // Painted after the shape and the bar, so that neither covers the key.
    picture.Fill(kOverlayKeyLeft, kOverlayKeyTop, kOverlayKeyLeft + kOverlayKeySide, kOverlayKeyTop + kOverlayKeySide,
                 key);
    // The block is made opaque whatever the shape, because some shapes leave pixels clear, as a
    // ring does in its middle.
    mask.Fill(kOverlayKeyLeft, kOverlayKeyTop, kOverlayKeyLeft + kOverlayKeySide, kOverlayKeyTop + kOverlayKeySide,
              kOpaque);
    files.push_back({std::string(entry.picture) + ".bmp", Bmp24File(picture)});
    if (writeMask) {
        files.push_back({std::string(entry.mask) + ".bmp", Bmp24File(mask)});
    }
}

// Calls visit with each entry and its key, in table order.
template <class Visit>
void ForEachPicture(Visit visit) {
    std::size_t index = 0;
    for (const OverlayPicture& entry : kPictures) {
        visit(entry, KeyOf(index++));
    }
}

} // namespace

// The name is given without its extension and in either case. An unknown name gives 0, which
// cannot be mistaken for a key, since each key has its red channel at 0xFF.
std::uint32_t OverlayPictureKey(const char* name) {
    std::uint32_t found = 0;
    ForEachPicture([&](const OverlayPicture& entry, std::uint32_t key) {
        if (Lower(entry.picture) == Lower(name)) {
            found = key;
        }
    });
    return found;
}

std::vector<TextureFile> OverlayPictureFiles() {
    std::vector<TextureFile> files;
    std::vector<std::string> masks;
    ForEachPicture([&](const OverlayPicture& entry, std::uint32_t key) {
        const std::string mask = Lower(entry.mask);
        // Compared in lower case, so two spellings of one mask would still be written once. The
        // list is searched from its start for each entry, which is cheap for a table this small.
        const bool first = std::find(masks.begin(), masks.end(), mask) == masks.end();
        if (first) {
            masks.push_back(mask);
        }
        Draw(entry, key, files, first);
    });
    return files;
}

} // namespace datakit
