/*
 * Finds a font by name or builds it from a picture and a table with the same path but another
 * extension, making each glyph's rectangle a texture of its own. A font links itself into a static
 * list when constructed and out of it when destroyed, and Load searches that list before it turns
 * to the files.
 */
#include "util/2d/Font.h"

#include "platform/codepage/CodePage.h"
#include "platform/fs/TextFile.h"
#include "util/2d/TextureFlags.h"
#include "util/DebugLog.h"

#include <cstdio>
#include <string>

namespace QN_Util {

namespace {

constexpr char16_t kGlyphLineMark = u'+';
constexpr int kTableExtensionLength = 3;
// Glyphs are white with the picture's red as their alpha; the mask flag asks for the picture's mask file too.
constexpr std::int32_t kGlyphFlags = TextureFlagRedAlpha | TextureFlagMask;

struct GlyphLine {
    char16_t character;
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// A counted line: "+", the character, then left, top, right and bottom. False for any other line.
bool ParseGlyphLine(const std::u16string& line, GlyphLine& glyph) {
    if (line.size() < 2 || line[0] != kGlyphLineMark) {
        return false;
    }
    // %d skips leading blanks, so "+A 10 0 18 16" gives 'A' with left 10, top 0, right 18 and
    // bottom 16.
    const std::string numbers =
        platform::codepage::FromUtf16(std::u16string_view(line).substr(2), platform::codepage::CodePage::Windows1252);
    glyph.character = line[1];
    return std::sscanf(numbers.c_str(), "%d %d %d %d", &glyph.left, &glyph.top, &glyph.right, &glyph.bottom) == 4;
}

// 9 gives 16, 16 stays 16, and 0 gives 1, so an empty glyph still gets a surface of 1 x 1.
std::int32_t PowerOfTwoAtLeast(std::int32_t value) {
    std::int32_t power = 1;
    while (power < value) {
        power *= 2;
    }
    return power;
}

} // namespace

Font* Font::newest_ = nullptr;

Font* Font::Load(const String& name) {
    for (Font* font = newest_; font != nullptr; font = font->next_) {
        if (font->GetName() == name) {
            DebugLog("Font Remark: Returning reference to existing font " + name + ".");
            return font;
        }
    }
    DebugLog("Font Remark: Loading file " + name + ".");
    String picturePath = name + ".bmp";
    if (!LocateHighResTextureFile(picturePath)) {
        DebugLog("Font Error: Failed to locate file " + name + ".bmp.");
        return nullptr;
    }
    // Cuts only the three letters, so the dot stays in front of "txt".
    const String tablePath = picturePath.Mid(0, picturePath.Length() - kTableExtensionLength) + "txt";
    // The constructor has already put the font in the list; if the table fails, the unique_ptr
    // destroys it and the destructor takes it out, so no later Load finds a half-read font.
    std::unique_ptr<Font> font(new Font(name));
    if (!font->ReadTable(picturePath, tablePath)) {
        return nullptr;
    }
    return font.release();
}

Font::Font(const String& name) {
    SetName(name);
    next_ = newest_;
    if (newest_ != nullptr) {
        newest_->previous_ = this;
    }
    newest_ = this;
}

// A font with nothing before it is the newest, so the head of the list moves on to its successor.
Font::~Font() {
    (previous_ != nullptr ? previous_->next_ : newest_) = next_;
    if (next_ != nullptr) {
        next_->previous_ = previous_;
    }
}

bool Font::ReadTable(const String& picturePath, const String& tablePath) {
    platform::fs::TextFile table;
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
    if (!table.Open(tablePath.ToChars()) || !Texture::GetImageSize(picturePath, pictureWidth, pictureHeight)) {
        return false;
    }
    std::string bytes;
    while (table.ReadLine(bytes)) {
        std::u16string line = platform::codepage::ToUtf16(bytes, platform::codepage::CodePage::Windows1252);
        line.resize(std::min<std::size_t>(line.size(), kMaxTableLine));
        GlyphLine glyph{};
        if (!ParseGlyphLine(line, glyph)) {
            continue;
        }
        // Windows-1252 has characters beyond 255 in UTF-16: the byte 0x80 becomes U+20AC, or 8364.
        // The arrays have 256 entries, so such a line fails the whole table.
        if (glyph.character >= kCodeCount) {
            return false;
        }
        const auto code = static_cast<std::size_t>(glyph.character);
        const std::int32_t width = glyph.right - glyph.left;
        const std::int32_t height = glyph.bottom - glyph.top;
        // The size is kept even when no texture follows, with a negative extent stored as 0.
        glyphSizes_[code] = {std::max(width, 0), std::max(height, 0)};
        if (width < 0 || height < 0) {
            continue;
        }
        largestWidth_ = std::max(largestWidth_, width);
        largestHeight_ = std::max(largestHeight_, height);
        // A rectangle outside the picture would be cut from what is not there.
        if (glyph.left < 0 || glyph.top < 0 || glyph.right > pictureWidth || glyph.bottom > pictureHeight) {
            DebugLog("Font Error: Glyph " + String(std::u16string(1, glyph.character)) + " lies outside " +
                     picturePath + ".");
            // An earlier line for the same character may have left a texture that no longer
            // matches the size just stored.
            glyphTextures_[code].Reset();
            continue;
        }
        const TextureSize surface{PowerOfTwoAtLeast(width), PowerOfTwoAtLeast(height)};
        glyphTextures_[code] = Texture::LoadTile(picturePath, surface,
                                                 {glyph.left, glyph.top, glyph.right, glyph.bottom}, kGlyphFlags, "");
        if (glyphTextures_[code]) {
            // The surface is rounded up, so the glyph fills only part of it: a width of 9 on a
            // surface of 16 gives 0.5625.
            uExtents_[code] = static_cast<float>(width) / static_cast<float>(surface.width);
            vExtents_[code] = static_cast<float>(height) / static_cast<float>(surface.height);
        }
    }
    return true;
}

} // namespace QN_Util
