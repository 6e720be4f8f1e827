/*
 * Fills rectangles and carries out blit plans on raw pixel memory. CopyPixels walks the rows of a
 * plan and takes one of two paths: whole rows are moved when nothing has to change, otherwise each
 * pixel is read, tested against the colour key, converted if the layouts differ, and written.
 * CanConvert tells which layout pairs that conversion is meant for; CopyPixels does not check it.
 */
#include "platform/ddraw/Blitter.h"

#include "platform/ddraw/PixelCodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::ddraw {
namespace {

bool IsColour(PixelLayout layout) {
    return !IsPalettised(layout) && !IsDepth(layout);
}

} // namespace

void FillPixels(const PixelView& view, const Rect& rect, uint32_t value) {
    const uint32_t bits = BitsPerPixel(view.layout);
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        uint8_t* row = view.Row(y);
        if (bits == 16) {
            // The value is cut to its low 16 bits here; the 32-bit case stores it whole.
            std::fill_n(reinterpret_cast<uint16_t*>(row) + rect.left, rect.Width(), static_cast<uint16_t>(value));
        } else if (bits == 32) {
            std::fill_n(reinterpret_cast<uint32_t*>(row) + rect.left, rect.Width(), value);
        } else {
            for (int32_t x = rect.left; x < rect.right; ++x) {
                WritePixel(row, x, view.layout, value);
            }
        }
    }
}

bool CanConvert(PixelLayout source, PixelLayout dest) {
    if (source == dest) {
        return true;
    }
    return IsColour(dest) && (IsColour(source) || IsPalettised(source));
}

void CopyPixels(const PixelView& dest, const PixelView& source, const BlitPlan& plan,
                const std::optional<ColorKey>& key) {
    if (plan.IsEmpty()) {
        return;
    }
    // A blit within one surface reads from a copy of the rows it reads, so that no pixel is read after it was
    // overwritten.
    const Rect read = plan.SourceBounds();
    std::vector<uint8_t> copy;
    // Sharing is recognised by equal base addresses. Whole rows are copied at the source pitch, so
    // column positions stay the same and only the row number has to be shifted by read.top.
    if (dest.bits == source.bits) {
        const size_t rowBytes = static_cast<size_t>(source.pitch);
        copy.resize(rowBytes * static_cast<size_t>(read.Height()));
        std::memcpy(copy.data(), source.Row(read.top), copy.size());
    }
    const auto sourceRow = [&](int32_t y) -> const uint8_t* {
        return copy.empty() ? source.Row(y) : copy.data() + static_cast<size_t>(y - read.top) * source.pitch;
    };

    const bool same = source.layout == dest.layout;
    const uint32_t bytes = BitsPerPixel(dest.layout) / 8;
    // As many columns as the source span is wide means neither stretching nor shrinking: reading
    // 10 to 13 into four pixels qualifies, while stretching two pixels over four gives four
    // columns against a width of two. Layouts under eight bits have zero whole bytes per pixel and
    // go pixel by pixel.
    const bool straight = same && !key && bytes > 0 && static_cast<int32_t>(plan.columns.source.size()) == read.Width();
    const int32_t columns = static_cast<int32_t>(plan.columns.source.size());
    for (size_t row = 0; row < plan.rows.source.size(); ++row) {
        const uint8_t* from = sourceRow(plan.rows.source[row]);
        uint8_t* to = dest.Row(plan.rows.destStart + static_cast<int32_t>(row));
        if (straight) {
            std::memmove(to + plan.columns.destStart * bytes, from + read.left * bytes,
                         static_cast<size_t>(columns) * bytes);
            continue;
        }
        for (int32_t column = 0; column < columns; ++column) {
            const uint32_t value = ReadPixel(from, plan.columns.source[column], source.layout);
            // The key is compared before conversion, so it must be given in the source's layout.
            if (key && key->Contains(value)) {
                continue;
            }
            // Equal layouts pass the raw value through, which for palettised surfaces copies
            // indices without looking at either palette.
            const uint32_t converted =
                same ? value : FromArgb(ToArgb(value, source.layout, source.palette), dest.layout);
            WritePixel(to, plan.columns.destStart + column, dest.layout, converted);
        }
    }
}

} // namespace platform::ddraw
