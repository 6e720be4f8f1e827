/*
 * Finds a font file through fontconfig, opens it with FreeType, and measures and draws single
 * characters as antialiased cells. Open picks the file and decides whether boldness or slant must
 * be imitated; OpenFile loads it and fixes the ascent and descent shared by its cells. Extent and
 * DrawCell both go through LoadGlyph, so a cell is measured with the same imitated styles it is
 * drawn with. They share the face's single glyph slot, which each load overwrites.
 */
#include "util/2d/FontFace.h"

#include "util/2d/RgbPixel.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace QN_Util {

namespace {

// Debian's fonts-wine puts its fonts outside fontconfig's folders; they are added for this program alone.
constexpr const char* kWineFontFolder = "/usr/share/wine/fonts";
// Asked for when fontconfig offers a family other than the one wanted, so that substitutes look
// alike.
constexpr const char* kFallbackFamily = "DejaVu Sans";
// FreeType gives these distances in 64ths of a pixel: a shift by 6 divides by 64, and 32 is half a
// pixel.
constexpr int kSubpixelShift = 6;
constexpr int kSubpixelHalf = 32;
// A face that gives its lines no height keeps one part in this many of its em below the baseline.
constexpr int kEmPartsPerDescent = 5;

// Rounds to the nearest pixel: 672 (10.5 pixels) gives 704 >> 6 = 11, while 671 gives 10.
int Pixels(FT_Pos subpixels) {
    return static_cast<int>((subpixels + kSubpixelHalf) >> kSubpixelShift);
}

// The two flags describe the file that was found, not the request; Open compares them to see what
// is left to imitate.
struct MatchedFace {
    FontFaceSource source;
    int index = 0;
    bool boldFace = false;
    bool italicFace = false;
};

// The static runs the setup once, and a failure is remembered, not retried. The folder is added
// here so that it is known before the first match.
bool FontConfigReady() {
    static const bool ready = [] {
        if (!FcInit()) {
            return false;
        }
        FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(kWineFontFolder));
        return true;
    }();
    return ready;
}

// fontconfig returns the nearest font it has, so success does not mean the family was found; the
// caller must compare the names.
bool MatchFace(const char* family, bool bold, bool italic, MatchedFace& matched) {
    if (!FontConfigReady()) {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been made on the pattern; they apply the
    // configured rules and fill in what was left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    // These values stand when the match names no weight or slant, so it counts as plain.
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                       FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch;
    if (found) {
        // Both strings belong to match, so they are taken over before it is destroyed below.
        matched.source = {reinterpret_cast<const char*>(matchedFamily), reinterpret_cast<const char*>(file)};
        FcPatternGetInteger(match, FC_INDEX, 0, &matched.index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Weights heavier than bold count as bold too and are not thickened further.
        matched.boldFace = weight >= FC_WEIGHT_BOLD;
        matched.italicFace = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return found;
}

} // namespace

struct FontFace::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool emboldened = false;
    bool slanted = false;

    // The face goes before the library that made it. Either may be null when OpenFile gave up
    // halfway.
    ~Library() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

std::unique_ptr<FontFace> FontFace::Open(const String& family, std::int32_t emHeight, bool bold, bool italic) {
    MatchedFace matched;
    const char* asked = family.ToChars();
    if (!MatchFace(asked, bold, italic, matched)) {
        return nullptr;
    }
    // Names are compared without regard to case. The fallback's own match is not compared again:
    // whatever fontconfig gives for it is used.
    if (strcasecmp(matched.source.family.c_str(), asked) != 0 && !MatchFace(kFallbackFamily, bold, italic, matched)) {
        return nullptr;
    }
    // A style is imitated only if it was asked for and the file lacks it; thickening a bold file
    // would make it too heavy.
    return OpenFile(std::move(matched.source), matched.index, emHeight, bold && !matched.boldFace,
                    italic && !matched.italicFace);
}

std::unique_ptr<FontFace> FontFace::OpenFile(FontFaceSource source, std::int32_t index, std::int32_t emHeight,
                                             bool embolden, bool slant) {
    auto library = std::make_unique<Library>();
    const std::int32_t em = std::max(emHeight, 1);
    // The order matters, as each call needs the one before. On failure the unique_ptr cleans up
    // whatever was already opened. The width of 0 means the same as the height.
    if (FT_Init_FreeType(&library->library) != 0 ||
        FT_New_Face(library->library, source.file.c_str(), index, &library->face) != 0 ||
        FT_Set_Pixel_Sizes(library->face, 0, static_cast<FT_UInt>(em)) != 0) {
        return nullptr;
    }
    library->emboldened = embolden;
    library->slanted = slant;
    std::unique_ptr<FontFace> face(new FontFace(std::move(library), std::move(source)));
    // GDI's cell height is the Windows ascent and descent of the face, scaled to the em and rounded.
    const FT_Face ft = face->library_->face;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // Turns font units into pixels: em 32 over 2048 units is 1/64, so an ascent of 1900 becomes 30
    // and a descent of 450 becomes 7, a cell 37 high. Without the OS/2 table the face's own values
    // serve; FreeType's descender is negative below the baseline, hence the sign change.
    const double scale = static_cast<double>(em) / ft->units_per_EM;
    const double ascent = os2 != nullptr ? os2->usWinAscent : ft->ascender;
    const double descent = os2 != nullptr ? os2->usWinDescent : -ft->descender;
    face->ascent_ = static_cast<std::int32_t>(std::lround(ascent * scale));
    face->descent_ = static_cast<std::int32_t>(std::lround(descent * scale));
    // A face whose table gives its lines no height (a damaged font) takes the em for it, four fifths above the
    // baseline as in most faces: its lines still step down the page, and text laid out by them never divides by 0.
    if (face->ascent_ + face->descent_ < 1) {
        // Em 20 gives 4 below and 16 above. The ascent is taken as the remainder, so the two add
        // up to the em, which is at least 1.
        face->descent_ = em / kEmPartsPerDescent;
        face->ascent_ = em - face->descent_;
    }
    return face;
}

FontFace::FontFace(std::unique_ptr<Library> library, FontFaceSource source)
    : library_(std::move(library)), source_(std::move(source)) {}

FontFace::~FontFace() = default;

// Slant and boldness are applied to the outline, so they must come before rendering turns it into
// a bitmap. A character the face lacks loads its missing-glyph shape and still succeeds.
bool FontFace::LoadGlyph(char16_t character, bool render) {
    const FT_Face face = library_->face;
    // Outlines only: some faces carry small one-bit strikes, and the atlas wants antialiased coverage at every size.
    if (FT_Load_Char(face, character, FT_LOAD_NO_BITMAP) != 0) {
        return false;
    }
    if (library_->slanted) {
        FT_GlyphSlot_Oblique(face->glyph);
    }
    if (library_->emboldened) {
        // Thickening also widens the advance, so it is needed even when only measuring.
        FT_GlyphSlot_Embolden(face->glyph);
    }
    return !render || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

// The width is the advance, not the inked part, so the pen can step from cell to cell. On failure
// the outputs are left untouched.
bool FontFace::Extent(char16_t character, std::int32_t& width, std::int32_t& height) {
    if (!LoadGlyph(character, false)) {
        return false;
    }
    width = Pixels(library_->face->glyph->advance.x);
    height = ascent_ + descent_;
    return true;
}

void FontFace::DrawCell(char16_t character, std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height, std::span<std::uint32_t> picture, std::int32_t pictureWidth) {
    const auto pictureHeight = static_cast<std::int32_t>(picture.size() / static_cast<std::size_t>(pictureWidth));
    const std::int32_t right = std::min(left + width, pictureWidth);
    const std::int32_t bottom = std::min(top + height, pictureHeight);
    // The clipped cell is cleared first, so a glyph that cannot be loaded or rendered leaves a
    // blank.
    for (std::int32_t y = std::max(top, 0); y < bottom; ++y) {
        std::fill(picture.begin() + y * pictureWidth + std::max(left, 0), picture.begin() + y * pictureWidth + right,
                  0u);
    }
    if (!LoadGlyph(character, true) || library_->face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return;
    }
    const FT_GlyphSlot glyph = library_->face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    const std::int32_t originX = left + glyph->bitmap_left;
    // bitmap_top counts upwards from the baseline, which lies ascent_ below the cell's top: top
    // 40, ascent 16 and bitmap_top 12 put the first row at 44.
    const std::int32_t originY = top + ascent_ - glyph->bitmap_top;
    for (std::int32_t row = 0; row < static_cast<std::int32_t>(bitmap.rows); ++row) {
        const std::int32_t y = originY + row;
        // Ink beyond the cell is cut off, here and for the columns below, so overhanging or
        // slanted glyphs do not spill into a neighbour's cell.
        if (y < std::max(top, 0) || y >= bottom) {
            continue;
        }
        // Rows are pitch bytes apart, which can differ from the bitmap's width.
        const unsigned char* levels = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (std::int32_t column = 0; column < static_cast<std::int32_t>(bitmap.width); ++column) {
            const std::int32_t x = originX + column;
            if (x < std::max(left, 0) || x >= right) {
                continue;
            }
            const std::uint32_t level = levels[column];
            // The coverage, 0 to 255, goes into all three channels; Font2 turns it into 16-bit
            // atlas pixels afterwards.
            picture[static_cast<std::size_t>(y * pictureWidth + x)] = RgbPixel(level, level, level);
        }
    }
}

} // namespace QN_Util
