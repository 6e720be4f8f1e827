#include "tools/datakit/screens/InterfacePictures.h"

#include "tools/datakit/painting/NormandyScene.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace datakit {
namespace {

constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;
// Splash pictures are stretched over the screen; a quarter of its size keeps the files small.
constexpr std::int32_t kSplashWidth = 256;
constexpr std::int32_t kSplashHeight = 192;
constexpr std::int32_t kWordScale = 2;
constexpr std::uint32_t kCream = kButtonLabelInk;
constexpr std::uint32_t kParchment = 0xE8DCC0;
constexpr std::uint32_t kOliveDrab = 0x5C6440;
// The main menu's battlefield ends above its panel of buttons.
constexpr std::int32_t kMenuPanelTop = 620;

using Look = InterfaceLook;

constexpr std::array<InterfacePicture, 20> kPictures = {{
    {"menus/logos/splash2.bmp", kSplashWidth, kSplashHeight, "TAVO", Look::Splash, 0},
    {"menus/logos/splash3.bmp", kSplashWidth, kSplashHeight, "NORMANDY 1944", Look::SplashDusk, 0},
    {"menus/mainmenu/main_screen_tavo.bmp", kScreenWidth, kScreenHeight, "TAVO", Look::MainMenu, 0},
    {"menus/gizmos/green_button.bmp", 89, 38, "MISSIONS", Look::Button, 0x4C8C3C},
    {"menus/gizmos/blue_button.bmp", 89, 38, "MULTI", Look::Button, 0x3C5C9C},
    {"menus/gizmos/grey_button.bmp", 89, 38, "EDITOR", Look::Button, 0x8C8C84},
    {"menus/gizmos/yellow_button.bmp", 89, 38, "OPTIONS", Look::Button, 0xB89834},
    {"menus/gizmos/red_button.bmp", 89, 38, "QUIT", Look::Button, 0xA83C30},
    {"menus/gizmos/brown_button.bmp", 89, 38, "TRAINING", Look::Button, 0x7C5434},
    {"menus/options/optionsscreen_tavo.bmp", kScreenWidth, kScreenHeight, "OPTIONS", Look::Options, 0},
    {"menus/gizmos/minus_down.bmp", 24, 26, "-", Look::Button, kPageButtonLitFace},
    {"menus/gizmos/plus_down.bmp", 24, 26, "+", Look::Button, kPageButtonLitFace},
    {"menus/gizmos/on_button.bmp", 53, 16, "ON", Look::Button, 0x3C8C80},
    {"menus/gizmos/green_button_1.bmp", 38, 16, "ON", Look::Button, 0x3C7C3C},
    {"menus/gizmos/back_arrow.bmp", 82, 43, "BACK", Look::Button, kPageButtonLitFace},
    {"menus/common/plain_window_tavo.bmp", 250, 150, "PLEASE WAIT", Look::Window, 0},
    {"menus/common/ok_window_tavo.bmp", 250, 150, "OK", Look::Window, 0},
    {"menus/common/cancel_window_tavo.bmp", 250, 150, "CANCEL", Look::Window, 0},
    {"menus/gizmos/editor_but_2.bmp", 18, 19, "", Look::Button, kRoundButtonLitFace},
    {"menus/ingame/message_window.bmp", 314, 118, "", Look::MessageWindow, 0},
}};

// Words a person reads on a page picture: its screen position and text.
struct PageWord {
    std::int32_t x;
    std::int32_t y;
    const char* text;
};

// The main menu's six buttons at rest, with their labels.
constexpr std::array<PictureRect, 6> kMenuButtons = {{
    {201, 666, 290, 704},
    {332, 666, 421, 704},
    {465, 666, 554, 704},
    {599, 666, 688, 704},
    {733, 666, 822, 704},
    {867, 666, 956, 704},
}};
constexpr std::array<const char*, 6> kMenuLabels = {"MISSIONS", "MULTI", "EDITOR", "OPTIONS", "QUIT", "TRAINING"};

// The menu's words share one size, at rest and lit: the largest at which the longest fits its button.
float MenuLabelScale() {
    const PictureRect room = ButtonLabelRoom(kMenuButtons[0]);
    return SharedLabelScale(kMenuLabels, room.right - room.left, room.bottom - room.top, kButtonLabelScale);
}

// A button picture's label size: the menu's for the menu's words.
float ButtonLabelScale(std::string_view label) {
    const bool menuWord = std::find(kMenuLabels.begin(), kMenuLabels.end(), label) != kMenuLabels.end();
    return menuWord ? MenuLabelScale() : kButtonLabelScale;
}

constexpr std::array<PageWord, 18> kOptionsWords = {{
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
}};

// The options screen's switches, radio options, step buttons and Back at rest.
constexpr std::array<PictureRect, 22> kOptionsControls = {{
    {97, 617, 121, 643},  {185, 618, 209, 643}, {65, 288, 118, 304},  {181, 288, 234, 304}, {181, 350, 234, 366},
    {181, 412, 234, 428}, {181, 472, 234, 488}, {181, 532, 234, 548}, {891, 278, 944, 294}, {891, 322, 944, 338},
    {892, 401, 945, 417}, {892, 447, 945, 463}, {891, 493, 944, 509}, {815, 577, 853, 593}, {913, 577, 951, 593},
    {815, 629, 853, 645}, {913, 629, 951, 645}, {540, 300, 564, 326}, {628, 301, 652, 326}, {539, 248, 563, 274},
    {627, 249, 651, 274}, {269, 665, 351, 708},
}};
// The digit boxes, white under their black digits.
constexpr std::array<PictureRect, 3> kDigitBoxes = {{{125, 619, 179, 649}, {567, 300, 621, 323}, {567, 249, 621, 272}}};
// Sunk frames that group the options: graphics, view range, camera, sound, voices.
constexpr std::array<PictureRect, 5> kOptionsGroups = {{
    {50, 236, 380, 562},
    {80, 590, 262, 664},
    {520, 218, 676, 354},
    {744, 266, 966, 522},
    {690, 548, 990, 662},
}};
// The labels the step buttons and Back show at rest; the switches and radio options show their bare button.
constexpr std::array<const char*, 22> kOptionsLabels = {"-", "+", "", "", "", "", "",  "",  "",  "",  "",
                                                        "",  "",  "", "", "", "", "-", "+", "-", "+", "BACK"};

// A control at rest: a button of the page's face.
void PaintAtRest(Picture& picture, const PictureRect& control, std::uint32_t face, const char* label,
                 float labelScale = kButtonLabelScale) {
    PaintButton(picture, control, face, label, kCream, labelScale);
}

void PaintSplash(Picture& picture, const InterfacePicture& entry) {
    PaintNormandyScene(picture, {0, 0, entry.width, entry.height}, entry.look == Look::SplashDusk);
    CentredLabel(picture, {0, entry.height / 16, entry.width, entry.height / 4}, entry.label, kCream, 6);
}

// The face of the button picture with the label: a main menu button's colour, lit.
std::uint32_t LitFaceOf(std::string_view label) {
    const auto lit = std::find_if(kPictures.begin(), kPictures.end(), [&](const InterfacePicture& entry) {
        return entry.look == Look::Button && entry.label == label;
    });
    return lit->face;
}

// Each button at rest in its own colour, duller than lit.
void PaintMainMenu(Picture& picture) {
    PaintNormandyScene(picture, {0, 0, kScreenWidth, kMenuPanelTop}, false);
    CentredLabel(picture, {0, 30, kScreenWidth, 150}, "TAVO", kCream, 14);
    CentredLabel(picture, {0, 160, kScreenWidth, 200}, "NORMANDY 1944", kCream, 4);
    PaintPanel(picture, {0, kMenuPanelTop, kScreenWidth, kScreenHeight}, 0x9C9070);
    DrawBevel(picture, {180, 652, 978, 718}, 2, false);
    for (std::size_t k = 0; k < kMenuButtons.size(); ++k) {
        PaintAtRest(picture, kMenuButtons[k], ShadeColour(LitFaceOf(kMenuLabels[k]), 0.7f), kMenuLabels[k],
                    MenuLabelScale());
    }
}

void PaintOptions(Picture& picture) {
    PaintPanel(picture, {0, 0, kScreenWidth, kScreenHeight}, kOliveDrab);
    CentredLabel(picture, {0, 60, kScreenWidth, 160}, "OPTIONS", kCream, 8);
    for (const PictureRect& group : kOptionsGroups) {
        FillGradient(picture, group, ShadeColour(kOliveDrab, 0.8f), ShadeColour(kOliveDrab, 0.7f));
        DrawBevel(picture, group, 2, false);
    }
    for (const PageWord& word : kOptionsWords) {
        ShadowedLabel(picture, word.x, word.y, word.text, kCream, kWordScale);
    }
    for (std::size_t k = 0; k < kOptionsControls.size(); ++k) {
        PaintAtRest(picture, kOptionsControls[k], kPageButtonFace, kOptionsLabels[k]);
    }
    for (const PictureRect& box : kDigitBoxes) {
        picture.Fill(box.left, box.top, box.right, box.bottom, 0xFFFFFF);
        picture.Fill(box.left - 1, box.top - 1, box.right + 1, box.top, 0x202010);
        picture.Fill(box.left - 1, box.bottom, box.right + 1, box.bottom + 1, 0xC8C0A8);
    }
}

// The message box: a parchment window with a title bar, a sunk text field and, for the OK and Cancel kinds, their
// button at rest where the box places it (MessageBoxScreen's button rectangle, relative to its window). The button's
// word stands on the button alone: over a message such as "The host has left the game." a title "OK" would read as
// part of it. The plain window, which only asks the player to wait, carries its label as the title.
void PaintWindow(Picture& picture, const InterfacePicture& entry) {
    constexpr PictureRect kButton{116, 119, 134, 138};
    const std::string label = entry.label;
    const bool withButton = label == "OK" || label == "CANCEL";
    PaintPanel(picture, {0, 0, entry.width, entry.height}, 0xC8B890);
    FillGradient(picture, {4, 4, entry.width - 4, 17}, 0x6C7450, 0x3C4228);
    if (!withButton) {
        CentredLabel(picture, {4, 4, entry.width - 4, 17}, entry.label, kCream, 1);
    }
    picture.Fill(14, 19, entry.width - 14, 110, kParchment);
    DrawBevel(picture, {14, 19, entry.width - 14, 110}, 2, false);
    if (withButton) {
        PaintButton(picture, kButton, kOliveDrab, label == "OK" ? "OK" : "X", kCream);
    }
}

// The battle's message window: a framed sheet of parchment whose rows the messages are written on, faintly ruled.
void PaintMessageWindow(Picture& picture, const InterfacePicture& entry) {
    constexpr std::int32_t kFrame = 4;
    constexpr std::int32_t kFirstRow = 10;
    constexpr std::int32_t kRowStep = 16;
    PaintPanel(picture, {0, 0, entry.width, entry.height}, 0xC8B890);
    const PictureRect sheet{kFrame, kFrame, entry.width - kFrame, entry.height - kFrame};
    picture.Fill(sheet.left, sheet.top, sheet.right, sheet.bottom, kParchment);
    DrawBevel(picture, sheet, 2, false);
    for (std::int32_t y = kFirstRow + kRowStep - 1; y < sheet.bottom - 2; y += kRowStep) {
        picture.Fill(sheet.left + 6, y, sheet.right - 6, y + 1, 0xD8CCAC);
    }
}

} // namespace

std::span<const InterfacePicture> InterfacePictures() {
    return kPictures;
}

Picture InterfacePictureOf(const InterfacePicture& entry) {
    Picture picture(entry.width, entry.height);
    switch (entry.look) {
        case Look::Splash:
        case Look::SplashDusk:
            PaintSplash(picture, entry);
            break;
        case Look::MainMenu:
            PaintMainMenu(picture);
            break;
        case Look::Options:
            PaintOptions(picture);
            break;
        case Look::Button:
            PaintButton(picture, {0, 0, entry.width, entry.height}, entry.face, entry.label, kCream,
                        ButtonLabelScale(entry.label));
            break;
        case Look::Window:
            PaintWindow(picture, entry);
            break;
        case Look::MessageWindow:
            PaintMessageWindow(picture, entry);
            break;
    }
    return picture;
}

} // namespace datakit
