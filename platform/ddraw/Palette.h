#pragma once

#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Result.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::ddraw {

struct PaletteFlag {
    static constexpr uint32_t Bits4 = 0x1;
    static constexpr uint32_t Bits8 = 0x4;
    static constexpr uint32_t Allow256 = 0x40;
    static constexpr uint32_t Alpha = 0x400;
};

// One palette colour. `flags` is kept as given; a palette with alpha takes it as the entry's alpha.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;

    bool operator==(const PaletteEntry&) const = default;
};

// 16 or 256 colours for palettised surfaces.
class Palette : public RefCounted {
public:
    // Null with InvalidParams unless `flags` asks for exactly one of 4 and 8 bits and `entries` holds that many.
    static Result Create(uint32_t flags, std::span<const PaletteEntry> entries, Ref<Palette>& palette);

    // The creation flags, which are also the palette's capability word.
    Result GetCaps(uint32_t& caps) const;
    // Entries `start` to `start` + size - 1; a range past the end is refused.
    Result GetEntries(uint32_t start, std::span<PaletteEntry> entries) const;
    Result SetEntries(uint32_t start, std::span<const PaletteEntry> entries);

    uint32_t Size() const { return static_cast<uint32_t>(entries_.size()); }
    bool HasAlpha() const { return (flags_ & PaletteFlag::Alpha) != 0; }
    // Entry `index` as A8R8G8B8 (alpha 255 unless the palette carries alpha); black past the end.
    uint32_t ArgbOf(uint32_t index) const;
    // Grows with every change, so that textures expanded through the palette know when to expand again.
    uint32_t Version() const { return version_; }

private:
    Palette(uint32_t flags, std::span<const PaletteEntry> entries)
        : flags_(flags), entries_(entries.begin(), entries.end()) {}
    bool InRange(uint32_t start, size_t count) const;

    uint32_t flags_;
    std::vector<PaletteEntry> entries_;
    uint32_t version_ = 0;
};

} // namespace platform::ddraw
