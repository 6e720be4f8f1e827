/*
 * Holds a fixed number of colours, set at creation, with range-checked reading and writing.
 * SetEntries raises the version, and ArgbOf turns an entry into a colour word for pixel
 * conversion.
 */
#include "platform/ddraw/Palette.h"

#include <algorithm>

namespace platform::ddraw {

Result Palette::Create(uint32_t flags, std::span<const PaletteEntry> entries, Ref<Palette>& palette) {
    palette.Reset();
    const bool four = (flags & PaletteFlag::Bits4) != 0;
    const bool eight = (flags & PaletteFlag::Bits8) != 0;
    // Equal flags mean neither or both depths were asked for. On refusal the caller's reference is
    // already empty.
    if (four == eight || entries.size() != (four ? 16u : 256u)) {
        return Results::InvalidParams;
    }
    palette = Ref<Palette>::Adopt(new Palette(flags, entries));
    return Results::Ok;
}

Result Palette::GetCaps(uint32_t& caps) const {
    caps = flags_;
    return Results::Ok;
}

bool Palette::InRange(uint32_t start, size_t count) const {
    // Subtracting instead of adding start and count avoids overflow: with 256 entries, start 250
    // and count 10 compare 10 with 6 and fail.
    return start <= entries_.size() && count <= entries_.size() - start;
}

Result Palette::GetEntries(uint32_t start, std::span<PaletteEntry> entries) const {
    if (!InRange(start, entries.size())) {
        return Results::InvalidParams;
    }
    std::copy_n(entries_.begin() + start, entries.size(), entries.begin());
    return Results::Ok;
}

Result Palette::SetEntries(uint32_t start, std::span<const PaletteEntry> entries) {
    if (!InRange(start, entries.size())) {
        return Results::InvalidParams;
    }
    std::copy(entries.begin(), entries.end(), entries_.begin() + start);
    // Rises on each accepted call, even when the colours stay the same.
    ++version_;
    return Results::Ok;
}

uint32_t Palette::ArgbOf(uint32_t index) const {
    // The result here is 0, so its alpha is 0 too, even in a palette without alpha.
    if (index >= entries_.size()) {
        return 0;
    }
    const PaletteEntry& entry = entries_[index];
    const uint32_t alpha = HasAlpha() ? entry.flags : 0xFF;
    return alpha << 24 | uint32_t{entry.red} << 16 | uint32_t{entry.green} << 8 | entry.blue;
}

} // namespace platform::ddraw
