#pragma once

#include "tools/datakit/painting/Picture.h"
#include "tools/datakit/painting/PictureShading.h"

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
    const char* label;
    InterfaceLook look;
    // A button's face; unused by the other looks.
    std::uint32_t face;
};

// The ink of the buttons' labels.
inline constexpr std::uint32_t kButtonLabelInk = 0xF4ECD0;
// Back and Next look alike on every page: this brown at rest, and lit the same brown brightened.
inline constexpr std::uint32_t kPageButtonFace = 0x8C6C3C;
inline constexpr std::uint32_t kPageButtonLitFace = 0xB68C4E;
// The small round buttons of the pop-ups and the editor's tabs: this red at rest, and their shared picture, shown while
// one is pressed or chosen, the same red brightened.
inline constexpr std::uint32_t kRoundButtonFace = 0x803020;
inline constexpr std::uint32_t kRoundButtonLitFace = 0xA63E2A;
// A control that is off: a grey face, its word a lighter grey.
inline constexpr std::uint32_t kGreyedFace = 0x6C6C64;
inline constexpr std::uint32_t kGreyedInk = 0x9C9C94;

std::span<const InterfacePicture> InterfacePictures();
// The picture of the file (a name from InterfacePictures), with the controls of its page drawn at rest.
Picture InterfacePictureOf(const InterfacePicture& picture);

} // namespace datakit
