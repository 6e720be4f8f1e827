#pragma once

#include "tools/datakit/Picture.h"
#include "tools/datakit/PictureShading.h"

#include <cstdint>
#include <span>
#include <string>

namespace datakit {

// The pictures of the front-end screens: the intro's splash pictures (a Normandy battlefield), the main menu (the
// battlefield over a panel of buttons), the options screen and the message box (painted panels), and the buttons'
// pressed and hovered pictures, each with its label in the kit's capitals. Page pictures show their controls at
// rest, since the controls draw only their pressed, hovered or "on" pictures.
//
// Every picture carries a key block: a square of a colour of its own (KeyBlockOf), which 16-bit screens show within
// a few levels, so that a test can tell by one pixel which picture, or which state of a button, is drawn where.
// The controls at rest on a page carry the page's at-rest key colour at the same place in their rectangle.
enum class InterfaceLook { Splash, SplashDusk, MainMenu, Options, Button, Window, MessageWindow };

struct InterfacePicture {
    // The file under the data set's root, lower case.
    const char* file;
    std::int32_t width;
    std::int32_t height;
    // The key block's colour.
    std::uint32_t colour;
    const char* label;
    InterfaceLook look;
    // A button's face; unused by the other looks.
    std::uint32_t face;
};

// A control drawn at rest on a page picture: its screen rectangle and key colour.
struct PageControl {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    std::uint32_t colour;
};

inline constexpr std::uint32_t kMenuButtonAtRest = 0x404040;
inline constexpr std::uint32_t kOptionsControlAtRest = 0x804000;
// The ink of the buttons' labels.
inline constexpr std::uint32_t kButtonLabelInk = 0xF4ECD0;

// The key block of a picture of that size: a square 2 pixels in from its top-left corner, an eighth of its shorter
// side across (at least 3 pixels, at most 12).
PictureRect KeyBlockOf(std::int32_t width, std::int32_t height);
// The middle pixel of that key block.
PicturePoint KeyPointOf(std::int32_t width, std::int32_t height);
// Paints the key block of a picture, or of a control's rectangle on a page.
void PaintKeyBlock(Picture& picture, const PictureRect& within, std::uint32_t colour);

std::span<const InterfacePicture> InterfacePictures();
// The picture of the file (a name from InterfacePictures), with the controls of its page drawn at rest.
Picture InterfacePictureOf(const InterfacePicture& picture);
// The key colour of the file named; 0 for a name not in the table.
std::uint32_t InterfaceColour(const std::string& file);
// The middle pixel of the key block of the file named, in the picture; (0, 0) for a name not in the table.
PicturePoint InterfaceKeyPoint(const std::string& file);

} // namespace datakit
