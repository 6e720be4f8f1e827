/*
 * Draws the interface's pictures from constant tables. A table entry gives a picture's file, size,
 * colour and label; InterfacePictureOf turns it into pixels, and for the main menu and the options
 * screen adds the controls and words at their screen positions. InterfaceColour looks up the
 * colour of the same entries by file name, so what is drawn and what is looked up cannot drift
 * apart.
 */
#include "tools/datakit/InterfacePictures.h"

#include "tools/datakit/TestPictures.h"

#include <array>

namespace datakit {
namespace {

// Also the mark of a full page: InterfacePictureOf gives an entry of this width the large extra
// label.
constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;
// Splash pictures are stretched over the screen; a quarter of its size keeps the files small.
constexpr std::int32_t kSplashWidth = 256;
constexpr std::int32_t kSplashHeight = 192;
constexpr std::uint32_t kLabelInk = 0x000000;
constexpr std::int32_t kPageLabelScale = 4;
constexpr std::int32_t kWordScale = 2;

// The two page names are matched as text in InterfacePictureOf, so a renamed page here must be
// renamed there too, or it loses its controls and words.
constexpr std::array<InterfacePicture, 18> kPictures = {{
    {"menus/logos/splash2.bmp", kSplashWidth, kSplashHeight, 0x4080C0, "SPLASH 2"},
    {"menus/logos/splash3.bmp", kSplashWidth, kSplashHeight, 0xC08040, "SPLASH 3"},
    {"menus/mainmenu/main_screen_tavo.bmp", kScreenWidth, kScreenHeight, 0x80C080, "TAVO MAIN MENU"},
    {"menus/gizmos/green_button.bmp", 89, 38, 0x00FF00, "MISSIONS"},
    {"menus/gizmos/blue_button.bmp", 89, 38, 0x0000FF, "MULTI"},
    {"menus/gizmos/grey_button.bmp", 89, 38, 0xC0C0C0, "EDITOR"},
    {"menus/gizmos/yellow_button.bmp", 89, 38, 0xFFFF00, "OPTIONS"},
    {"menus/gizmos/red_button.bmp", 89, 38, 0xFF0000, "QUIT"},
    {"menus/options/optionsscreen_tavo.bmp", kScreenWidth, kScreenHeight, 0xC0C080, "OPTIONS"},
    {"menus/gizmos/minus_down.bmp", 24, 26, 0xFF8000, "-"},
    {"menus/gizmos/plus_down.bmp", 24, 26, 0x8000FF, "+"},
    {"menus/gizmos/on_button.bmp", 53, 16, 0x00FFFF, "ON"},
    {"menus/gizmos/green_button_1.bmp", 38, 16, 0x008000, "ON"},
    {"menus/gizmos/back_arrow.bmp", 82, 43, 0xFF00FF, "BACK"},
    {"menus/common/plain_window_tavo.bmp", 250, 150, 0xFFFFC0, "PLEASE WAIT"},
    {"menus/common/ok_window_tavo.bmp", 250, 150, 0xC0FFC0, "OK"},
    {"menus/common/cancel_window_tavo.bmp", 250, 150, 0xFFC0C0, "CANCEL"},
    {"menus/gizmos/editor_but_2.bmp", 18, 19, 0x800000, ""},
}};

// Words a person reads on a page picture: its screen position and text.
struct PageWord {
    std::int32_t x;
    std::int32_t y;
    const char* text;
};

// Each word starts 6 pixels right of its button's left edge and 18 above its top: MISSIONS at
// (207, 648) belongs to the button at (201, 666). Keep the array's count equal to its rows, since
// a missing row would be filled with zeros and a null text.
constexpr std::array<PageWord, 5> kMenuWords = {{
    {207, 648, "MISSIONS"},
    {338, 648, "MULTI"},
    {471, 648, "EDITOR"},
    {605, 648, "OPTIONS"},
    {739, 648, "QUIT"},
}};

// Positions are in screen pixels, near the control a word names: BACK at (285, 648) stands above
// the rectangle from (269, 665) to (351, 708), which is 82 x 43 like back_arrow.bmp.
constexpr std::array<PageWord, 19> kOptionsWords = {{
    {65, 250, "TEXTURES"},
    {65, 270, "HIGH"},
    {181, 270, "LOW"},
    {181, 334, "TREES"},
    {181, 396, "SOLDIER MARKERS"},
    {181, 456, "ORDER MARKERS"},
    {181, 516, "WEATHER"},
    {97, 600, "VIEW RANGE"},
    {539, 230, "CAMERA MAX"},
    {540, 332, "CAMERA MIN"},
    {760, 282, "MUSIC"},
    {760, 326, "MOVEMENT"},
    {760, 405, "GUNFIRE"},
    {760, 451, "BIRDS"},
    {760, 497, "NONE"},
    {700, 560, "VOICES: NATIVE  ENGLISH"},
    {700, 581, "GERMAN"},
    {700, 633, "FRENCH"},
    {285, 648, "BACK"},
}};

// The main menu's five buttons at rest.
constexpr std::array<PageControl, 5> kMenuButtons = {{
    {201, 666, 290, 704, kMenuButtonAtRest},
    {332, 666, 421, 704, kMenuButtonAtRest},
    {465, 666, 554, 704, kMenuButtonAtRest},
    {599, 666, 688, 704, kMenuButtonAtRest},
    {733, 666, 822, 704, kMenuButtonAtRest},
}};

// The options screen's switches, radio options, step buttons and Back at rest.
constexpr std::array<PageControl, 25> kOptionsControls = {{
    {97, 617, 121, 643, kOptionsControlAtRest},
    {185, 618, 209, 643, kOptionsControlAtRest},
    {65, 288, 118, 304, kOptionsControlAtRest},
    {181, 288, 234, 304, kOptionsControlAtRest},
    {181, 350, 234, 366, kOptionsControlAtRest},
    {181, 412, 234, 428, kOptionsControlAtRest},
    {181, 472, 234, 488, kOptionsControlAtRest},
    {181, 532, 234, 548, kOptionsControlAtRest},
    {891, 278, 944, 294, kOptionsControlAtRest},
    {891, 322, 944, 338, kOptionsControlAtRest},
    {892, 401, 945, 417, kOptionsControlAtRest},
    {892, 447, 945, 463, kOptionsControlAtRest},
    {891, 493, 944, 509, kOptionsControlAtRest},
    {815, 577, 853, 593, kOptionsControlAtRest},
    {913, 577, 951, 593, kOptionsControlAtRest},
    {815, 629, 853, 645, kOptionsControlAtRest},
    {913, 629, 951, 645, kOptionsControlAtRest},
    {540, 300, 564, 326, kOptionsControlAtRest},
    {628, 301, 652, 326, kOptionsControlAtRest},
    {539, 248, 563, 274, kOptionsControlAtRest},
    {627, 249, 651, 274, kOptionsControlAtRest},
    {269, 665, 351, 708, kOptionsControlAtRest},
    // The digit boxes, white under their black digits.
    {125, 619, 179, 649, 0xFFFFFF},
    {567, 300, 621, 323, 0xFFFFFF},
    {567, 249, 621, 272, 0xFFFFFF},
}};

} // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const InterfacePicture> InterfacePictures() {
    return kPictures;
}

Picture InterfacePictureOf(const InterfacePicture& entry) {
    // Held as a string so that the comparisons below compare text and not pointers.
    const std::string file = entry.file;
    Picture picture = LabelledPicture(entry.label, entry.width, entry.height, entry.colour);
    // Both spans stay empty for a picture that is not one of the two pages, and the loops below
    // then do nothing.
    std::span<const PageControl> controls;
    std::span<const PageWord> words;
    if (file == "menus/mainmenu/main_screen_tavo.bmp") {
        controls = kMenuButtons;
        words = kMenuWords;
    } else if (file == "menus/options/optionsscreen_tavo.bmp") {
        controls = kOptionsControls;
        words = kOptionsWords;
    }
    // Controls go on before words, because a fill covers whatever was drawn under it, including
    // the label from LabelledPicture.
    for (const PageControl& control : controls) {
        picture.Fill(control.left, control.top, control.right, control.bottom, control.colour);
    }
    for (const PageWord& word : words) {
        picture.Label(word.x, word.y, word.text, kLabelInk, kWordScale);
    }
    if (entry.width == kScreenWidth) {
        picture.Label(40, 40, entry.label, kLabelInk, kPageLabelScale);
    }
    return picture;
}

// Matches the whole path exactly, case included. An unknown file gives 0, which is distinct from
// every listed colour as no entry is black.
std::uint32_t InterfaceColour(const std::string& file) {
    for (const InterfacePicture& entry : kPictures) {
        if (file == entry.file) {
            return entry.colour;
        }
    }
    return 0;
}

} // namespace datakit
