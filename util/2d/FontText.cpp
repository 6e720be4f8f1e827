/*
 * Draws and measures text from a font that keeps a separate texture for each character. DrawText
 * turns a string into one textured quad per character, sized and mapped from tables indexed by
 * character code. MeasureText adds up the same widths, and SplitLine uses that sum to decide how
 * much text fits on a line. DrawLines repeats SplitLine and DrawText until the text or the
 * requested lines run out; DrawTextInBox and CountLines rest on the same splitting.
 */
#include "util/2d/Font.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "util/2d/LentDevice.h"
#include "util/2d/QuadDraw.h"
#include "util/2d/ScreenVertex.h"
#include "util/2d/WordWrap.h"

#include <array>

namespace QN_Util {
namespace {

constexpr bool kLinearFiltering = true;
constexpr bool kDiffuseTimesTexture = true;
constexpr std::uint32_t kNoDrawFlags = 0;

bool IsWordSpace(char16_t character) {
    return character == u' ';
}

} // namespace

float Font::GlyphWidth(char16_t character) const {
    // The range check must come before the code is used as an index. A character without a texture
    // counts as 0 wide, in step with DrawText, which skips it without moving the pen.
    if (character >= kCodeCount || !glyphTextures_[character]) {
        return 0.0f;
    }
    return static_cast<float>(glyphSizes_[character].width);
}

float Font::MeasureText(const String& text, float scale) const {
    float width = 0.0f;
    for (const char16_t c : text.Text()) {
        width += GlyphWidth(c);
    }
    return width * scale;
}

// For right alignment the string is walked from its last character and the pen moves left from
// position.x; otherwise it moves right. With two glyphs 10 and 6 wide, scale 1 and x 100, right
// alignment puts the second at 94 to 100 and the first at 84 to 94, while centring starts the
// first at 92.
void Font::DrawText(const String& text, FontPoint position, float scale, std::int32_t alignment) {
    // The engine's device, as the texture manager was given it.
    platform::d3d::Device* device = LentDevice();
    if (device == nullptr) {
        return;
    }
    const QuadDrawStates states(*device, kLinearFiltering, kDiffuseTimesTexture);
    const std::uint32_t diffuse = PackDiffuse(alpha, red, green, blue);
    const std::u16string& characters = text.Text();
    const bool backwards = alignment == kAlignRight;
    float pen = static_cast<float>(position.x);
    if (alignment == kAlignCentre) {
        pen -= MeasureText(text, scale) / 2.0f;
    }
    const auto top = static_cast<float>(position.y);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char16_t c = characters[backwards ? characters.size() - 1 - i : i];
        if (c >= kCodeCount || !glyphTextures_[c]) {
            continue;
        }
        const float width = scale * GlyphWidth(c);
        const float left = backwards ? pen - width : pen;
        const float right = left + width;
        const float bottom = top + scale * static_cast<float>(glyphSizes_[c].height);
        const float u = uExtents_[c];
        const float v = vExtents_[c];
        const std::array<ScreenVertex, kQuadCornerCount> quad = {
            ScreenVertex{left - kPixelCentre, top - kPixelCentre, kQuadDepth, kQuadRecipW, diffuse, 0.0f, 0.0f},
            ScreenVertex{right - kPixelCentre, top - kPixelCentre, kQuadDepth, kQuadRecipW, diffuse, u, 0.0f},
            ScreenVertex{left - kPixelCentre, bottom - kPixelCentre, kQuadDepth, kQuadRecipW, diffuse, 0.0f, v},
            ScreenVertex{right - kPixelCentre, bottom - kPixelCentre, kQuadDepth, kQuadRecipW, diffuse, u, v}};
        device->SetTexture(kQuadStage, glyphTextures_[c]->GetSurface());
        device->DrawIndexedPrimitive(platform::d3d::PrimitiveType::TriangleList, kScreenVertexFormat, quad.data(),
                                     kQuadCornerCount, kQuadIndices, kQuadIndexCount, kNoDrawFlags);
        pen = backwards ? left : right;
    }
}

// Both parts are built in local strings first, because DrawLines passes one string as both text
// and rest: writing to rest earlier would change the text still being split.
void Font::SplitLine(const String& text, float scale, std::int32_t width, String& line, String& rest) const {
    std::u16string lineText;
    std::u16string restText;
    SplitWords(
        text.Text(), &IsWordSpace,
        [&](const std::u16string& part) { return MeasureText(String(part), scale) <= static_cast<float>(width); },
        lineText, restText);
    line = String(std::move(lineText));
    rest = String(std::move(restText));
}

void Font::DrawLines(const String& text, FontPoint position, float scale, std::int32_t width, std::int32_t alignment,
                     std::int32_t lineCount, std::int32_t firstLine) {
    String remaining = text;
    String line;
    for (std::int32_t index = 0; !remaining.IsEmpty() && (lineCount < 0 || index < firstLine + lineCount); ++index) {
        SplitLine(remaining, scale, width, line, remaining);
        if (index >= firstLine) {
            DrawText(line, position, scale, alignment);
            position.y += largestHeight_;
        }
    }
}

void Font::DrawTextInBox(const String& text, FontPoint position, float scale, std::int32_t width,
                         std::int32_t alignment) {
    DrawLines(text, position, scale, width, alignment, -1, 0);
}

std::int32_t Font::CountLines(const String& text, float scale, std::int32_t width) const {
    return CountSplits(
        text, [&](const String& part, String& line, String& rest) { SplitLine(part, scale, width, line, rest); });
}

} // namespace QN_Util
