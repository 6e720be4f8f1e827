/*
 * Measures, wraps and draws text with the glyph table and device objects of a font. DrawText saves
 * the device's states, applies the font's, walks the characters with a pen and hands one quad per
 * visible glyph to a GlyphBatch, then restores the states. Measuring and drawing advance by the
 * same cell widths and skip the same control characters, which is what makes centring, right
 * alignment and wrapping agree with the result. The box functions cut text into lines with
 * SplitLine and draw each line through DrawText.
 */
#include "util/2d/Font2.h"

#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/TextureStageState.h"
#include "util/2d/ScreenVertex.h"
#include "util/2d/WordWrap.h"

#include <algorithm>
#include <cmath>

namespace QN_Util {
namespace {

using namespace platform::d3d;
using Tss = TextureStageState;

// Depth runs from 0 (near) to 1 (far), so with the depth test on, text is hidden by most of what
// was drawn in front of it.
constexpr float kTextDepth = 0.9f;
// The vertices are already in screen coordinates; an equal value at each corner keeps the texture
// free of perspective.
constexpr float kTextRecipW = 1.0f;
// kBatchVertices must stay a multiple of this, because GlyphBatch looks for an exactly full
// buffer: 300 / 6 = 50 glyphs.
constexpr std::uint32_t kVerticesPerGlyph = 6;
constexpr char16_t kLineFeed = u'\n';
constexpr char16_t kSpace = u' ';
constexpr char16_t kLastControl = 31;
constexpr float kLineSpacing = 1.75f;
constexpr std::int32_t kGlyphPageWidth = 1024;
constexpr std::int32_t kGlyphPageHeight = 768;

bool IsWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

// The glyphs of one draw, written into the font's vertex buffer and drawn whenever it is full.
class GlyphBatch {
public:
    // Locks at once. From here on vertices_ is non-null just while the buffer is locked and can be
    // written.
    GlyphBatch(Device& device, VertexBuffer& buffer) : device_(device), buffer_(buffer) { Lock(); }

    void Add(const ScreenVertex (&quad)[kVerticesPerGlyph]) {
        // After a failed lock the remaining glyphs of the text are dropped, since Lock is not
        // tried again until a batch fills.
        if (vertices_ == nullptr) {
            return;
        }
        std::copy(std::begin(quad), std::end(quad), vertices_ + count_);
        count_ += kVerticesPerGlyph;
        // If the text ends exactly here, the fresh lock stays empty, and Finish unlocks it without
        // drawing.
        if (count_ == Font2::kBatchVertices) {
            Flush();
            Lock();
        }
    }

    // Must be called after the last Add: there is no destructor to draw a part-filled batch or
    // unlock the buffer.
    void Finish() { Flush(); }

private:
    void Lock() {
        void* data = nullptr;
        // Discarding lets the device keep drawing from the previous batch's vertices.
        vertices_ = buffer_.Lock(platform::ddraw::LockFlag::DiscardContents | platform::ddraw::LockFlag::WriteOnly,
                                 &data, nullptr) == Results::Ok
                        ? static_cast<ScreenVertex*>(data)
                        : nullptr;
        count_ = 0;
    }

    // Unlocks before drawing, as the device must not draw from a locked buffer. Clearing vertices_
    // turns a second call into a no-op.
    void Flush() {
        if (vertices_ == nullptr) {
            return;
        }
        buffer_.Unlock();
        vertices_ = nullptr;
        if (count_ > 0) {
            device_.DrawPrimitiveVB(PrimitiveType::TriangleList, &buffer_, 0, count_, 0);
        }
    }

    Device& device_;
    VertexBuffer& buffer_;
    ScreenVertex* vertices_ = nullptr;
    std::uint32_t count_ = 0;
};

} // namespace

std::int32_t Font2::MeasureText(const String& text, std::int32_t& width, std::int32_t& height) const {
    if (text.IsEmpty()) {
        width = height = 0;
        return 0;
    }
    const float lineHeight = LineHeight();
    float textHeight = lineHeight;
    float lineWidth = 0.0f;
    float textWidth = 0.0f;
    for (const char16_t c : text.Text()) {
        if (c == kLineFeed) {
            textHeight += lineHeight;
            lineWidth = 0.0f;
        } else if (c > kLastControl) {
            const GlyphRecord glyph = Glyph(c);
            lineWidth += (glyph.uRight - glyph.uLeft) * static_cast<float>(atlasWidth_);
            // Updated with each character, so the last line counts without a step after the loop.
            textWidth = std::max(textWidth, lineWidth);
        }
    }
    width = static_cast<std::int32_t>(textWidth);
    height = static_cast<std::int32_t>(textHeight);
    return height;
}

// Centring wins when both flags are set. Text measuring 100 x 20 at scale 2, centred on (320,
// 240), starts at (220, 220); right-aligned it starts at x 120. The block moves as a whole by its
// widest line, so lines split by line feeds share a left edge.
void Font2::StartPen(const String& text, float xScale, float yScale, std::int32_t flags, float& penX,
                     float& penY) const {
    std::int32_t width = 0;
    std::int32_t height = 0;
    if ((flags & kDrawCentre) != 0) {
        MeasureText(text, width, height);
        penX -= xScale * static_cast<float>(width) / 2.0f;
        penY -= yScale * static_cast<float>(height) / 2.0f;
    } else if ((flags & kDrawRight) != 0) {
        MeasureText(text, width, height);
        penX -= xScale * static_cast<float>(width);
    }
}

bool Font2::DrawText(const String& text, std::int32_t x, std::int32_t y, float xScale, float yScale,
                     std::int32_t flags) {
    if (text.IsEmpty()) {
        return false;
    }
    if (deviceObjectsReleased_ && Font2ManagerDevice() != nullptr) {
        // Cleared before the attempt, so that a rebuild that fails is not repeated on every draw;
        // the next release sets it again.
        deviceObjectsReleased_ = false;
        MakeDeviceObjects();
    }
    Device* device = Font2ManagerDevice();
    // The vertex buffer is made after the atlas and just before the state blocks, so having it
    // means the others were made too. The result is still true, as false is kept for empty text.
    if (device == nullptr || !vertexBuffer_) {
        return true;
    }
    // The capture has to come before the font's states are applied, or it would save those instead
    // of the caller's.
    device->CaptureStateBlock(savedStateBlock_);
    device->ApplyStateBlock(fontStateBlock_);
    if ((flags & kDrawLinear) != 0) {
        device->SetTextureStageState(kGlyphStage, Tss::MinFilter, MinFilter::Linear);
        device->SetTextureStageState(kGlyphStage, Tss::MagFilter, MagFilter::Linear);
    }
    float penX = static_cast<float>(x);
    float penY = static_cast<float>(y);
    StartPen(text, xScale, yScale, flags, penX, penY);
    const float lineStart = penX;
    const float lineHeight = LineHeight();
    const auto atlasWidth = static_cast<float>(atlasWidth_);
    const auto atlasHeight = static_cast<float>(atlasHeight_);

    GlyphBatch batch(*device, *vertexBuffer_);
    for (const char16_t c : text.Text()) {
        if (c == kLineFeed) {
            penX = lineStart;
            penY += yScale * lineHeight;
            continue;
        }
        if (c <= kLastControl) {
            continue;
        }
        const GlyphRecord g = Glyph(c);
        const float w = xScale * (g.uRight - g.uLeft) * atlasWidth;
        const float h = yScale * (g.vBottom - g.vTop) * atlasHeight;
        // A space moves the pen but takes no room in the batch.
        if (c != kSpace) {
            // This Direct3D puts pixel centres at whole coordinates; the shift lines texels up
            // with pixels, without which unscaled text would blur or lose edges.
            const float left = penX - kPixelCentre;
            const float top = penY - kPixelCentre;
            const float right = penX + w - kPixelCentre;
            const float bottom = penY + h - kPixelCentre;
            // Two clockwise triangles that share the diagonal from top left to bottom right.
            const ScreenVertex quad[kVerticesPerGlyph] = {
                {left, bottom, kTextDepth, kTextRecipW, colour, g.uLeft, g.vBottom},
                {left, top, kTextDepth, kTextRecipW, colour, g.uLeft, g.vTop},
                {right, bottom, kTextDepth, kTextRecipW, colour, g.uRight, g.vBottom},
                {right, top, kTextDepth, kTextRecipW, colour, g.uRight, g.vTop},
                {right, bottom, kTextDepth, kTextRecipW, colour, g.uRight, g.vBottom},
                {left, top, kTextDepth, kTextRecipW, colour, g.uLeft, g.vTop}};
            batch.Add(quad);
        }
        penX += w;
    }
    // The last glyphs are drawn here, so this must come before the caller's states return.
    batch.Finish();
    device->ApplyStateBlock(savedStateBlock_);
    return true;
}

void Font2::SplitLine(const String& text, float xScale, std::int32_t width, String& line, String& rest) const {
    // The results are built in locals because DrawTextInBox passes the same string as text and
    // rest.
    std::u16string lineText;
    std::u16string restText;
    SplitWords(
        text.Text(), &IsWhiteSpace,
        [&](const std::u16string& part) {
            std::int32_t measuredWidth = 0;
            std::int32_t measuredHeight = 0;
            MeasureText(String(part), measuredWidth, measuredHeight);
            // The scaled width is cut to a whole number first: 100.9 still fits a width of 100.
            return static_cast<std::int32_t>(xScale * static_cast<float>(measuredWidth)) <= width;
        },
        lineText, restText);
    line = String(std::move(lineText));
    rest = String(std::move(restText));
}

void Font2::DrawTextInBox(const String& text, std::int32_t x, std::int32_t y, float xScale, float yScale,
                          std::int32_t width, std::int32_t lineCount, std::int32_t firstLine, std::int32_t flags) {
    String remaining = text;
    String line;
    for (std::int32_t index = 0; !remaining.IsEmpty() && index < lineCount + firstLine; ++index) {
        SplitLine(remaining, xScale, width, line, remaining);
        if (index >= firstLine) {
            DrawText(line, x, y, xScale, yScale, flags);
            // The fraction is dropped at each step: size 15 steps 26.25, so from 0 the lines fall
            // at 26, 52 and 78.
            y = static_cast<std::int32_t>(static_cast<float>(y) + kLineSpacing * static_cast<float>(size_));
        }
    }
}

// Uses the same split as DrawTextInBox, so the count matches the lines drawn for the same scale
// and width.
std::int32_t Font2::CountLines(const String& text, float xScale, std::int32_t width) const {
    return CountSplits(
        text, [&](const String& part, String& line, String& rest) { SplitLine(part, xScale, width, line, rest); });
}

void Font2::DrawAllGlyphs() {
    // Built on first use and kept; the map is ordered, so the characters come in code order.
    if (allGlyphs_.IsEmpty()) {
        std::u16string characters;
        for (const auto& [character, glyph] : glyphs_) {
            characters += character;
        }
        allGlyphs_ = String(std::move(characters));
    }
    // One line needs the size itself, each further one 1.75 times that. Size 20 gives 748 / 35 =
    // 21, plus 1, so 22 lines, the last from 735 to 755 of 768.
    const std::int32_t lines = size_ > kGlyphPageHeight
                                   ? 0
                                   : static_cast<std::int32_t>(static_cast<float>(kGlyphPageHeight - size_) /
                                                               (kLineSpacing * static_cast<float>(size_))) +
                                         1;
    DrawTextInBox(allGlyphs_, 0, 0, 1.0f, 1.0f, kGlyphPageWidth, lines, 0, 0);
}

} // namespace QN_Util
