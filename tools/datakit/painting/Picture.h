#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datakit {

// A picture the kit draws and writes: pixels 0x00RRGGBB, top row first.
class Picture {
public:
    Picture(std::int32_t width, std::int32_t height, std::uint32_t background = 0);

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

    std::uint32_t At(std::int32_t x, std::int32_t y) const;
    // Points outside the picture are left alone.
    void Set(std::int32_t x, std::int32_t y, std::uint32_t colour);
    // The pixels from (left, top) up to, not including, (right, bottom).
    void Fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::uint32_t colour);
    // Text in the kit's 5 x 7 capitals, digits and a little punctuation (lower case is drawn as capitals), each
    // font pixel `scale` pixels square, with its top-left corner at (x, y). Other characters leave a gap.
    void Label(std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t colour, std::int32_t scale = 1);

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint32_t> pixels_;
};

// A picture as the data set holds it.
struct NamedPicture {
    // The file under the data set's root, lower case.
    std::string file;
    Picture picture;
};

// The width in pixels a label of `text` takes at `scale`.
std::int32_t LabelWidth(std::string_view text, std::int32_t scale = 1);

} // namespace datakit
