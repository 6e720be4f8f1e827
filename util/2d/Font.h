#pragma once

#include "util/2d/Texture.h"
#include "util/Object.h"
#include "util/RefPtr.h"

#include <array>
#include <cstdint>

namespace QN_Util {

struct FontPoint {
    std::int32_t x;
    std::int32_t y;
};

// Text drawn from a picture of glyphs and a table of where each lies in it ("<name>.bmp" and "<name>.txt" in the
// high-resolution texture folders). Each glyph is a tile texture of the texture manager, drawn as one quad. Fonts are
// shared by name; the list holds no reference, and a font leaves it when its last holder releases it. No screen uses
// one: their text is Font2's.
class Font : public Object {
public:
    static constexpr ClassInfo classInfo{&Object::classInfo, "Font"};
    static constexpr int kCodeCount = 256;
    // The table's longest line; the rest of a longer one is ignored.
    static constexpr int kMaxTableLine = 255;

    // Alignment: the text starts at x, ends at x, or is centred on x.
    static constexpr std::int32_t kAlignLeft = 0;
    static constexpr std::int32_t kAlignRight = 1;
    static constexpr std::int32_t kAlignCentre = 2;

    // The shared font of that name, or a new one; null when the picture cannot be found, the table cannot be opened,
    // or the table names a character above 255. The result carries no reference of its own.
    static Font* Load(const String& name);

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font() override;

    const ClassInfo* GetClassInfo() const override { return &classInfo; }

    // Only while a camera is being updated. Characters without a glyph are skipped and do not move the pen.
    void DrawText(const String& text, FontPoint position, float scale, std::int32_t alignment);
    float MeasureText(const String& text, float scale) const;
    // The longest run of whole words from the start that fits the width; a first word too wide is cut to the longest
    // part that fits, and always to at least one character, so that every split makes progress.
    void SplitLine(const String& text, float scale, std::int32_t width, String& line, String& rest) const;
    // Wraps the text to the width and draws lines `firstLine` to `firstLine + lineCount - 1` one below the other,
    // the first at the position; a negative count draws every line from `firstLine` on.
    void DrawLines(const String& text, FontPoint position, float scale, std::int32_t width, std::int32_t alignment,
                   std::int32_t lineCount, std::int32_t firstLine);
    void DrawTextInBox(const String& text, FontPoint position, float scale, std::int32_t width, std::int32_t alignment);
    std::int32_t CountLines(const String& text, float scale, std::int32_t width) const;

    // A glyph's size in picture pixels; its texture (null: no glyph) and the part of the texture it fills.
    const TextureSize& GlyphSize(int code) const { return glyphSizes_[static_cast<std::size_t>(code)]; }
    const Texture* GlyphTexture(int code) const { return glyphTextures_[static_cast<std::size_t>(code)].Get(); }
    float UExtent(int code) const { return uExtents_[static_cast<std::size_t>(code)]; }
    float VExtent(int code) const { return vExtents_[static_cast<std::size_t>(code)]; }
    std::int32_t LargestGlyphWidth() const { return largestWidth_; }
    // The line advance.
    std::int32_t LargestGlyphHeight() const { return largestHeight_; }

    // The text colour, each 0 to 255; all 0 until the holder sets them.
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int32_t alpha = 0;

private:
    explicit Font(const String& name);

    // Reads the glyph table; false when it names a character above 255.
    bool ReadTable(const String& picturePath, const String& tablePath);
    // Width of a character's glyph, 0 without one.
    float GlyphWidth(char16_t character) const;

    std::array<TextureSize, kCodeCount> glyphSizes_{};
    std::array<float, kCodeCount> uExtents_{};
    std::array<float, kCodeCount> vExtents_{};
    std::array<RefPtr<Texture>, kCodeCount> glyphTextures_;
    std::int32_t largestWidth_ = 0;
    std::int32_t largestHeight_ = 0;
    Font* previous_ = nullptr;
    Font* next_ = nullptr;

    static Font* newest_;
};

} // namespace QN_Util
