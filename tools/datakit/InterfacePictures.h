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
// rest, since the controls draw only their pressed, hovered or "on" pictures. Nothing is painted for the tests: they
// find a picture on the screen by its own art (ScreenPictureFiles).
enum class InterfaceLook { Splash, SplashDusk, MainMenu, Options, Button, Window, MessageWindow };

struct InterfacePicture {
    // The file under the data set's root, lower case.
    const char* file;
    std::int32_t width;
    std::int32_t height;
    // A colour of the file's own that older tests look for (InterfaceColour); not painted.
    std::uint32_t colour;
    const char* label;
    InterfaceLook look;
    // A button's face; unused by the other looks.
    std::uint32_t face;
};

// Colours older tests look for on the controls at rest; not painted.
inline constexpr std::uint32_t kMenuButtonAtRest = 0x404040;
inline constexpr std::uint32_t kOptionsControlAtRest = 0x804000;
// The ink of the buttons' labels.
inline constexpr std::uint32_t kButtonLabelInk = 0xF4ECD0;

// The point older tests probe on a picture of that size: the middle of a square 2 pixels in from its top-left
// corner, an eighth of its shorter side across (at least 3 pixels, at most 12).
PicturePoint KeyPointOf(std::int32_t width, std::int32_t height);

std::span<const InterfacePicture> InterfacePictures();
// The picture of the file (a name from InterfacePictures), with the controls of its page drawn at rest.
Picture InterfacePictureOf(const InterfacePicture& picture);
// The colour older tests look for on the file named; 0 for a name not in the table.
std::uint32_t InterfaceColour(const std::string& file);
// KeyPointOf the file named, in the picture; (0, 0) for a name not in the table.
PicturePoint InterfaceKeyPoint(const std::string& file);

} // namespace datakit
