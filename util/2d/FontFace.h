#pragma once

#include "util/String.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace QN_Util {

// Where a face name was found: the family fontconfig matched and its file.
struct FontFaceSource {
    std::string family;
    std::string file;
};

// A face of the system's fonts at one em height in pixels, found by family name through fontconfig and drawn by
// FreeType, standing in for the GDI font the glyph atlases were drawn with. "Tahoma" is the metric-compatible
// free Tahoma of Wine's fonts; a family that is not installed is drawn with DejaVu Sans. Bold and italic come
// from the family's own faces, or are made from the regular one when it has none.
class FontFace {
public:
    static std::unique_ptr<FontFace> Open(const String& family, std::int32_t emHeight, bool bold, bool italic);
    // The face of that index in the font file, emboldened or slanted as asked; null when FreeType cannot read it.
    static std::unique_ptr<FontFace> OpenFile(FontFaceSource source, std::int32_t index, std::int32_t emHeight,
                                              bool embolden, bool slant);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FontFaceSource& Source() const { return source_; }

    // The cell of one character as GDI measures a text extent: its advance by the font's height (ascent plus
    // descent), which is at least a pixel. A character the face lacks measures as the face's missing-glyph box. False
    // when it cannot be measured.
    bool Extent(char16_t character, std::int32_t& width, std::int32_t& height);
    // Draws the character white and antialiased on a black cell at (left, top) of a 32-bit top-down picture of
    // `pictureWidth` pixels a row, clipped to the cell; the grey level is in all three colour bytes.
    void DrawCell(char16_t character, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                  std::span<std::uint32_t> picture, std::int32_t pictureWidth);

private:
    struct Library;
    FontFace(std::unique_ptr<Library> library, FontFaceSource source);
    // Loads, makes bold or slanted as asked, and renders when `render` is set; false when FreeType refuses.
    bool LoadGlyph(char16_t character, bool render);

    std::unique_ptr<Library> library_;
    FontFaceSource source_;
    std::int32_t ascent_ = 0;
    std::int32_t descent_ = 0;
};

} // namespace QN_Util
