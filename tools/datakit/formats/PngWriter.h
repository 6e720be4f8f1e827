#pragma once

#include "tools/datakit/painting/Picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

// Writes PNG files of any colour type and bit depth from samples given as numbers: one per channel per pixel, rows
// top first, each at most the bit depth's largest value. Palette (PLTE) and transparency (tRNS) chunks are written
// as given, so fixtures can hold short or missing ones; interlaced files on request.
class PngWriter {
public:
    // Colour types as PNG numbers them.
    enum ColourType : std::int32_t {
        Grey = 0,
        Rgb = 2,
        Palette = 3,
        GreyAlpha = 4,
        Rgba = 6,
    };

    PngWriter(std::int32_t width, std::int32_t height, ColourType colourType, std::int32_t bitDepth);

    PngWriter& Samples(std::vector<std::uint16_t> samples);
    // Colours 0x00RRGGBB.
    PngWriter& Colours(std::vector<std::uint32_t> colours);
    PngWriter& Transparency(std::vector<std::uint8_t> alphas);
    PngWriter& Interlaced();

    // Empty when libpng refuses the header or the data.
    std::string Bytes() const;

private:
    std::string Rows() const;

    std::int32_t width_;
    std::int32_t height_;
    std::int32_t colourType_;
    std::int32_t bitDepth_;
    std::vector<std::uint16_t> samples_;
    std::vector<std::uint32_t> palette_;
    std::vector<std::uint8_t> alphas_;
    bool interlaced_ = false;
};

// A picture as an 8-bit RGB file.
std::string PngFile(const Picture& picture);

} // namespace datakit
