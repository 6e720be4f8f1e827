/*
 * Draws 64 x 64 ground marks, shadows, national emblems and pointers, and their opacity masks,
 * from one table. Coverage decides for a pixel whether the shape is there and how opaque; ColourAt
 * asks it again about the neighbours to find lit and dark edges, and Draw turns both answers into
 * a picture and a mask. Masks come from the shape and pulse, never from the colour, so recoloured
 * entries share one. The public lookup reads its colours from the same table, which keeps it in
 * step with the pictures.
 */
#include "tools/datakit/screens/OverlayPictures.h"

#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/painting/Picture.h"
#include "tools/datakit/painting/PictureShading.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace datakit {
namespace {

// The nations' emblems: the American star, the German cross, the British roundel, the Canadian maple leaf and the
// French cross of Lorraine.
enum class Shape { Crater, Burn, Blood, Ring, Shadow, Star, Cross, Roundel, Leaf, Lorraine, Pointer };

struct OverlayPicture {
    const char* picture;
    const char* mask;
    Shape shape;
    // The body's colour, a 16-bit screen's few levels and more apart from every other picture's.
    std::uint32_t colour;
    // A selected soldier's marker pulses: its second and third pictures ring the emblem, the third one wider.
    std::int32_t pulse = 0;
};

// Entries naming the same mask must agree in shape and pulse, because the mask is written from the
// first of them. The three US_M_0 entries are all stars without a pulse, while pulses 1 and 2 have
// masks of their own.
constexpr std::array<OverlayPicture, 47> kPictures = {{
    {"Blast_A", "Blast_A_Mask", Shape::Crater, 0x744830},
    {"Blast_B", "Blast_B_Mask", Shape::Crater, 0x4C3A28},
    {"Blast_C", "Blast_C_Mask", Shape::Crater, 0x302A18},
    {"Burn_a", "burn_a_Mask", Shape::Burn, 0x14120F},
    {"BMark1", "Blood01", Shape::Blood, 0x801010},
    {"BMark2", "Blood02", Shape::Blood, 0x641414},
    {"BMark3", "Blood03", Shape::Blood, 0x701830},
    {"BMark4", "Blood04", Shape::Blood, 0x9C1010},
    {"BMark5", "Blood05", Shape::Blood, 0x683010},
    {"BMark6", "Blood06", Shape::Blood, 0x90182C},
    {"Mark7", "com_0", Shape::Ring, 0xE0D040},
    {"Mark8", "com_0", Shape::Ring, 0x50A0E0},
    {"veh_shadow2", "veh_shadow2mask", Shape::Shadow, 0x383838},
    {"Mark0", "US_M_0", Shape::Star, 0x708040},
    {"Mark1", "US_M_0", Shape::Star, 0xB04030},
    {"Mark2", "US_M_0", Shape::Star, 0x4080C0},
    {"Mark0A", "US_M_1", Shape::Star, 0x809C48, 1},
    {"Mark0B", "US_M_2", Shape::Star, 0x9CA050, 2},
    {"Mark3", "GE_M_0", Shape::Cross, 0x707070},
    {"Mark4", "GE_M_0", Shape::Cross, 0x944838},
    {"Mark5", "GE_M_0", Shape::Cross, 0x4878A4},
    {"Mark3A", "GE_M_1", Shape::Cross, 0x7C7C8C, 1},
    {"Mark3B", "GE_M_2", Shape::Cross, 0x889888, 2},
    {"MarkBR0", "BR_M_0", Shape::Roundel, 0x806440},
    {"MarkBR1", "BR_M_0", Shape::Roundel, 0xB05C30},
    {"MarkBR2", "BR_M_0", Shape::Roundel, 0x449CB8},
    {"MarkBR0A", "BR_M_1", Shape::Roundel, 0x8C8048, 1},
    {"MarkBR0B", "BR_M_2", Shape::Roundel, 0xA88050, 2},
    {"MarkCA0", "CA_M_0", Shape::Leaf, 0x646440},
    {"MarkCA1", "CA_M_0", Shape::Leaf, 0x943C1C},
    {"MarkCA2", "CA_M_0", Shape::Leaf, 0x2C80A4},
    {"MarkCA0A", "CA_M_1", Shape::Leaf, 0x8C645C, 1},
    {"MarkCA0B", "CA_M_2", Shape::Leaf, 0x8C8064, 2},
    {"MarkFR0", "FR_M_0", Shape::Lorraine, 0x405898},
    {"MarkFR1", "FR_M_0", Shape::Lorraine, 0xB02438},
    {"MarkFR2", "FR_M_0", Shape::Lorraine, 0x6090C4},
    {"MarkFR0A", "FR_M_1", Shape::Lorraine, 0x4C5CB4, 1},
    {"MarkFR0B", "FR_M_2", Shape::Lorraine, 0x6870B0, 2},
    {"POINTERYELLOW_0", "ARROW_M_0", Shape::Pointer, 0xE0D024},
    {"POINTERYELLOW_1", "ARROW_M_1", Shape::Pointer, 0xE0B428},
    {"POINTERYELLOW_2", "ARROW_M_2", Shape::Pointer, 0xC4C020},
    {"POINTERBLUE_0", "ARROW_M_0", Shape::Pointer, 0x3070E0},
    {"POINTERBLUE_1", "ARROW_M_1", Shape::Pointer, 0x1468D8},
    {"POINTERBLUE_2", "ARROW_M_2", Shape::Pointer, 0x204CD0},
    {"POINTERRED_0", "ARROW_M_0", Shape::Pointer, 0xE03028},
    {"POINTERRED_1", "ARROW_M_1", Shape::Pointer, 0xD81420},
    {"POINTERRED_2", "ARROW_M_2", Shape::Pointer, 0xBC2018},
}};

constexpr std::uint32_t kOpaque = 0xFFFFFF;
constexpr std::uint32_t kHalf = 0x808080;

std::string Lower(const char* name) {
    // Used for comparing names; the files themselves keep the table's spelling.
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

float Radius(std::int32_t x, std::int32_t y) {
    const float dx = static_cast<float>(x) - 31.5f;
    const float dy = static_cast<float>(y) - 31.5f;
    return std::sqrt(dx * dx + dy * dy);
}

// A five-pointed star, a point upwards, its points this far from the middle and its inner corners `inner`.
bool InStar(float dx, float dy, float outer, float inner) {
    constexpr int kCorners = 10;
    constexpr float kStep = 3.14159265f / 5.0f;
    std::array<std::array<float, 2>, kCorners> corner{};
    // The corners go round in steps of 36 degrees, outer and inner by turns. Corner 0 is at (0,
    // -outer), which is upwards because y grows downwards.
    for (int k = 0; k < kCorners; ++k) {
        const float reach = k % 2 == 0 ? outer : inner;
        corner[static_cast<std::size_t>(k)] = {reach * std::sin(kStep * static_cast<float>(k)),
                                               -reach * std::cos(kStep * static_cast<float>(k))};
    }
    // Even-odd crossings of a ray to the right.
    bool inside = false;
    // `last` trails k by one and starts at the final corner, so the edge that closes the outline
    // is tested too.
    for (int k = 0, last = kCorners - 1; k < kCorners; last = k++) {
        const auto& [ax, ay] = corner[static_cast<std::size_t>(k)];
        const auto& [bx, by] = corner[static_cast<std::size_t>(last)];
        // The first test holds when the edge's ends lie on different sides of the ray, so level
        // edges are skipped and the division never meets by == ay. From the star's middle the ray
        // crosses one edge, between corners 2 and 3 at about dx = 13.4, and one crossing means
        // inside.
        if ((ay > dy) != (by > dy) && dx < (bx - ax) * (dy - ay) / (by - ay) + ax) {
            inside = !inside;
        }
    }
    return inside;
}

// A maple leaf: five pointed lobes round the middle, the top one tallest, and a stem downwards.
bool InLeaf(float dx, float dy, float r) {
    // The angle is 0 straight up and grows to either side, so the leaf is the same left and right.
    const float turn = std::atan2(dx, -dy);
    // The cosine peaks at 0, 72 and 144 degrees to either side, giving five lobes. Its negative
    // half is cut to 0 before squaring, as it would otherwise come out positive and add five more
    // lobes between them.
    const float lobe = std::pow(std::max(0.0f, std::cos(5.0f * turn)), 2.0f);
    // Lobes less than 2 radians (about 115 degrees) from the top reach 9 + 14 = 23 pixels, the two
    // lower ones 9 + 8.4 = 17.4. Between lobes the edge falls back to 9.
    const float reach = 9.0f + 14.0f * lobe * (std::fabs(turn) < 2.0f ? 1.0f : 0.6f);
    return r < reach || (std::fabs(dx) <= 1.5f && dy > 0.0f && dy < 24.0f);
}

// The nation's emblem, within 24 pixels of the middle: most of a marker stays clear, so that the man or vehicle under
// it shows through.
bool InEmblem(Shape shape, float dx, float dy, float r) {
    switch (shape) {
        case Shape::Star:
            return InStar(dx, dy, 24.0f, 10.0f);
        case Shape::Cross:
            return (std::fabs(dx) <= 5.0f && std::fabs(dy) <= 23.0f) ||
                   (std::fabs(dy) <= 5.0f && std::fabs(dx) <= 23.0f);
        case Shape::Roundel:
            return (r >= 16.0f && r <= 23.0f) || r < 7.0f;
        case Shape::Leaf:
            return InLeaf(dx, dy, r);
        case Shape::Lorraine:
            // An upright with two crossbars: the shorter is 12 pixels above the middle, the longer
            // 2 below it.
            return (std::fabs(dx) <= 3.0f && std::fabs(dy) <= 23.0f) ||
                   (std::fabs(dy + 12.0f) <= 3.0f && std::fabs(dx) <= 9.0f) ||
                   (std::fabs(dy - 2.0f) <= 3.0f && std::fabs(dx) <= 14.0f);
        default:
            return false;
    }
}

// Whether the picture covers the pixel, and how opaque it is there.
std::uint32_t Coverage(const OverlayPicture& entry, std::int32_t x, std::int32_t y) {
    // The answer is a grey that goes straight into the mask as a colour, and 0 means uncovered.
    // Callers test for 0, so half clear pixels count as covered.
    const float r = Radius(x, y);
    switch (entry.shape) {
        case Shape::Crater:
        case Shape::Burn:
            return r < 24.0f ? kOpaque : (r < 30.0f ? kHalf : 0);
        case Shape::Blood:
            // The limit swings between 12 and 24 pixels with x + 2y, which gives the blot a ragged
            // edge.
            return r < 18.0f + 6.0f * std::sin(static_cast<float>(x + 2 * y) * 0.4f) ? kOpaque : 0;
        case Shape::Ring:
            return r >= 24.0f && r <= 30.0f ? kOpaque : 0;
        case Shape::Shadow:
            if (x >= 12 && x < 52 && y >= 8 && y < 56) {
                return kOpaque;
            }
            // A half clear border 4 pixels wide round the opaque 40 x 48 block.
            return x >= 8 && x < 56 && y >= 4 && y < 60 ? kHalf : 0;
        case Shape::Pointer:
            // A triangle 52 pixels wide in row 8 that narrows to pixels 31 and 32 in row 55, so it
            // points towards greater y.
            return y >= 8 && y < 56 && std::abs(static_cast<float>(x) - 31.5f) <= (56 - y) * 0.55f ? kOpaque : 0;
        default: {
            // The ring covers radii 26 to 28 for pulse 1 and 29 to 31 for pulse 2. Both clear the
            // emblem, which stays within 24, and still fit the picture's half side of 31.5.
            const float pulseRing = 23.0f + 3.0f * static_cast<float>(entry.pulse);
            const bool ringed = entry.pulse != 0 && r >= pulseRing && r <= pulseRing + 2.0f;
            const float dx = static_cast<float>(x) - 31.5f;
            const float dy = static_cast<float>(y) - 31.5f;
            // The || binds before the ?, so a pixel of either the emblem or the ring is opaque.
            return InEmblem(entry.shape, dx, dy, r) || ringed ? kOpaque : 0;
        }
    }
}

std::uint32_t Shade(std::uint32_t colour, float factor) {
    return ShadeColourWithin(colour, factor, 0x08, 0xE8);
}

// The part of a crater or burn that the sun lights: the inner wall on its +u side.
bool Sunlit(Shape shape, std::int32_t x, std::int32_t y) {
    // The lit wall stops at 24, where Coverage turns to half clear, so it lies wholly on opaque
    // pixels.
    const float r = Radius(x, y);
    return (shape == Shape::Crater || shape == Shape::Burn) && r >= 15.0f && r < 24.0f &&
           static_cast<float>(x) - 31.5f > 6.0f;
}

bool Covered(const OverlayPicture& entry, std::int32_t x, std::int32_t y) {
    // The bounds are tested before Coverage, so a neighbour beyond the picture counts as uncovered
    // and a shape touching the border still gets an edge there.
    return x >= 0 && y >= 0 && x < kOverlayPictureSide && y < kOverlayPictureSide && Coverage(entry, x, y) != 0;
}

// The body flat in its colour, raised by a light upper edge and a dark lower one; a crater's or burn's sunlit wall.
std::uint32_t ColourAt(const OverlayPicture& entry, std::int32_t x, std::int32_t y) {
    // The order decides where cases meet. The light edge is tested before the dark one, so a pixel
    // open both above and to the right, such as the shadow's top right corner at (55, 4), turns
    // out light.
    if (Sunlit(entry.shape, x, y)) {
        return OverlaySunlitColour(entry.colour);
    }
    if (!Covered(entry, x, y - 1) || !Covered(entry, x - 1, y)) {
        return Shade(entry.colour, 1.4f);
    }
    if (!Covered(entry, x, y + 1) || !Covered(entry, x + 1, y)) {
        return Shade(entry.colour, 0.55f);
    }
    return entry.colour;
}

void Draw(const OverlayPicture& entry, std::vector<TextureFile>& files, bool writeMask) {
    // Both start black, so uncovered pixels need no writing and stay clear in the mask.
    Picture picture(kOverlayPictureSide, kOverlayPictureSide, 0);
    Picture mask(kOverlayPictureSide, kOverlayPictureSide, 0);
    for (std::int32_t y = 0; y < kOverlayPictureSide; ++y) {
        for (std::int32_t x = 0; x < kOverlayPictureSide; ++x) {
            const std::uint32_t alpha = Coverage(entry, x, y);
            if (alpha != 0) {
                picture.Set(x, y, ColourAt(entry, x, y));
                mask.Set(x, y, alpha);
            }
        }
    }
    files.push_back({std::string(entry.picture) + ".bmp", Bmp24File(picture)});
    if (writeMask) {
        files.push_back({std::string(entry.mask) + ".bmp", Bmp24File(mask)});
    }
}

} // namespace

std::uint32_t OverlayPictureColour(const char* name) {
    // Upper and lower case are treated alike. An unknown name gives 0, which no entry uses as its
    // colour, so callers can tell it from a found one.
    for (const OverlayPicture& entry : kPictures) {
        if (Lower(entry.picture) == Lower(name)) {
            return entry.colour;
        }
    }
    return 0;
}

std::uint32_t OverlaySunlitColour(std::uint32_t colour) {
    // ColourAt takes the lit wall's colour from here, so a caller asking for it gets the very
    // colour that was painted.
    return Shade(colour, 1.5f);
}

std::vector<TextureFile> OverlayPictureFiles() {
    std::vector<TextureFile> files;
    std::vector<std::string> masks;
    for (const OverlayPicture& entry : kPictures) {
        const std::string mask = Lower(entry.mask);
        // Masks are compared in lower case, so two spellings of one name count as the same file.
        // Mark7 writes com_0 and Mark8 finds it listed and adds just its picture; in all, the 47
        // entries give 47 pictures and 30 masks.
        const bool first = std::find(masks.begin(), masks.end(), mask) == masks.end();
        if (first) {
            masks.push_back(mask);
        }
        Draw(entry, files, first);
    }
    return files;
}

} // namespace datakit
