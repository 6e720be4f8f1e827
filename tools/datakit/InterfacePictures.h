#pragma once

#include "tools/datakit/Picture.h"

#include <cstdint>
#include <span>
#include <string>

namespace datakit {

// The pictures of the front-end screens: the intro's splash pictures, the main menu, the options screen and the
// message box, each one colour of its own (16-bit screens show them within a few levels), so that a test can tell
// by one pixel which picture, or which state of a button, is drawn where. Page pictures show their controls at rest
// as rectangles of their own colours, since the controls draw only their pressed, hovered or "on" pictures.
struct InterfacePicture {
    // The file under the data set's root, lower case.
    const char* file;
    std::int32_t width;
    std::int32_t height;
    std::uint32_t colour;
    const char* label;
};

// A control drawn at rest on a page picture: its screen rectangle and colour.
struct PageControl {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    std::uint32_t colour;
};

inline constexpr std::uint32_t kMenuButtonAtRest = 0x404040;
inline constexpr std::uint32_t kOptionsControlAtRest = 0x804000;

std::span<const InterfacePicture> InterfacePictures();
// The picture of the file (a name from InterfacePictures), with the controls of its page drawn at rest.
Picture InterfacePictureOf(const InterfacePicture& picture);
// The colour of the file named; 0 for a name not in the table.
std::uint32_t InterfaceColour(const std::string& file);

} // namespace datakit
