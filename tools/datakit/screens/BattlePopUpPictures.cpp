/*
 * Paints the orders menu's column and buttons, the in-game briefing window and two question boxes,
 * and hands them back paired with their file names. The menu's page and its separate button
 * pictures take heights and words from the same helpers and tables, so they stay in step when a
 * table changes. The windows share one routine for panel and title bar, then add their own words
 * and buttons over it.
 */
#include "tools/datakit/screens/BattlePopUpPictures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/InterfacePictures.h"

#include <cctype>

namespace datakit {
namespace {

// Colours are written 0xRRGGBB.
constexpr std::uint32_t kMenuFace = 0x5C6440;
constexpr std::uint32_t kSlotFace = 0x3C4228;
constexpr std::uint32_t kLitFace = 0xB89834;
constexpr std::uint32_t kWindowFace = 0xC8B890;
constexpr std::uint32_t kParchment = 0xE8DCC0;
constexpr std::uint32_t kTitleTop = 0x6C7450;
constexpr std::uint32_t kTitleBottom = 0x3C4228;
constexpr std::uint32_t kDarkInk = 0x282018;
constexpr std::int32_t kFirstButtonTop = 2;
constexpr std::int32_t kTitleBottomRow = 17;

std::string Upper(const char* name) {
    std::string text = name;
    for (char& c : text) {
        // toupper is defined only for EOF and the values of an unsigned char, so a char that may
        // be negative is cast first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The last button's extra pixel moves no other button, since the tops are spaced by the plain
// height.
std::int32_t ButtonHeight(std::int32_t button) {
    return button == kOrderButtons - 1 ? kLastOrderButtonHeight : kOrderButtonHeight;
}

// The column at rest: a dark slot with its order's name for each button, as the buttons draw nothing at rest.
Picture OrdersMenuPage() {
    Picture page(kOrdersMenuWidth, kOrdersMenuHeight);
    PaintPanel(page, {0, 0, kOrdersMenuWidth, kOrdersMenuHeight}, kMenuFace);
    for (std::int32_t button = 0; button < kOrderButtons; ++button) {
        // The last button starts at 2 + 15 * 8 = 122 and ends at 138, inside the page's 141 rows.
        const std::int32_t top = kFirstButtonTop + kOrderButtonHeight * button;
        // The slot stops a pixel short of the button's area above and below, so two rows of the
        // menu's face part neighbours: the first slot ends at 16 and the second starts at 18.
        const PictureRect slot{1, top + 1, kOrderButtonWidth, top + ButtonHeight(button) - 1};
        page.Fill(slot.left, slot.top, slot.right, slot.bottom, kSlotFace);
        CentredLabel(page, slot, Upper(kOrderButtonNames[static_cast<std::size_t>(button)]), kButtonLabelInk, 1);
    }
    return page;
}

// The picture covers the button's whole height, unlike the page's inset slot. The index goes into
// the name table unchecked, so it must lie in 0 to 8.
Picture OrderButton(std::int32_t button, bool greyed) {
    const std::int32_t height = ButtonHeight(button);
    Picture picture(kOrderButtonWidth, height);
    const std::string label = Upper(kOrderButtonNames[static_cast<std::size_t>(button)]);
    PaintButton(picture, {0, 0, kOrderButtonWidth, height}, greyed ? kGreyedFace : kLitFace, label,
                greyed ? kGreyedInk : kDarkInk);
    return picture;
}

struct PageButton {
    PictureRect rect;
    const char* label;
};

// A window of the battle: a painted panel with its title bar, its words and its buttons at rest, labelled beside.
Picture BattleWindow(std::int32_t width, std::int32_t height, const char* title) {
    Picture picture(width, height);
    PaintPanel(picture, {0, 0, width, height}, kWindowFace);
    // Painted after the panel, which would otherwise cover it.
    FillGradient(picture, {4, 4, width - 4, kTitleBottomRow}, kTitleTop, kTitleBottom);
    CentredLabel(picture, {4, 4, width - 4, kTitleBottomRow}, title, kButtonLabelInk, 1);
    return picture;
}

// The word starts 4 pixels right of the button and 6 below its top: a button at {34, 69, 52, 88}
// has its word at (56, 75).
void PaintPageButton(Picture& picture, const PageButton& button) {
    PaintButton(picture, button.rect, kRoundButtonFace, "", kButtonLabelInk);
    ShadowedLabel(picture, button.rect.right + 4, button.rect.top + 6, button.label, kDarkInk, 1);
}

// The text box's place on the screen less its place here puts the window at (251, 259), the middle
// of a 1024 x 768 screen.
Picture BriefingWindow() {
    constexpr std::int32_t kWidth = 522;
    constexpr std::int32_t kHeight = 250;
    Picture picture = BattleWindow(kWidth, kHeight, "BRIEFING");
    // The text box of the window, (274, 283)-(749, 464) on the screen.
    PaintTextPaper(picture, {23, 24, 498, 205}, kParchment);
    // This button's word stands on its left, which PaintPageButton cannot do; the drop of 6 pixels
    // is the same.
    PaintButton(picture, {434, 218, 452, 237}, kRoundButtonFace, "", kButtonLabelInk);
    ShadowedLabel(picture, 380, 224, "CLOSE", kDarkInk, 1);
    return picture;
}

// A box of 200 x 100 in the middle of the screen with its question and two buttons.
Picture TwoButtonBox(const char* title, const char* question, const PageButton& first, const PageButton& second) {
    Picture picture = BattleWindow(200, 100, title);
    // The question keeps between the title bar, which ends at 17, and the higher of the callers'
    // button rows, at 53.
    CentredLabel(picture, {8, 24, 192, 50}, question, kDarkInk, 1);
    PaintPageButton(picture, first);
    PaintPageButton(picture, second);
    return picture;
}

} // namespace

std::vector<NamedPicture> BattlePopUpPictureFiles() {
    std::vector<NamedPicture> files{{"menus/ordersmenu/ordersmenu.bmp", OrdersMenuPage()}};
    for (std::int32_t button = 0; button < kOrderButtons; ++button) {
        // The table's word goes into the file name as it stands, so changing it renames the file
        // as well as the label: "assault" gives om_assault_1.bmp and om_assault_no.bmp.
        const std::string stem =
            "menus/ordersmenu/om_" + std::string(kOrderButtonNames[static_cast<std::size_t>(button)]);
        files.push_back({stem + "_1.bmp", OrderButton(button, false)});
        // Six of the nine orders pass, so the menu yields 1 + 9 + 6 = 16 pictures.
        if (kOrderButtonGreyed[static_cast<std::size_t>(button)]) {
            files.push_back({stem + "_no.bmp", OrderButton(button, true)});
        }
    }
    files.push_back({"menus/common/briefing_ingame_tavo.bmp", BriefingWindow()});
    // The buttons' rectangles are the pop-ups', within the box.
    files.push_back(
        {"menus/common/surrender_box_tavo.bmp",
         TwoButtonBox("SURRENDER", "SURRENDER THE BATTLE?", {{34, 69, 52, 88}, "NO"}, {{146, 69, 164, 88}, "YES"})});
    files.push_back({"menus/common/esc_menu_tavo.bmp",
                     TwoButtonBox("MENU", "BATTLE MENU", {{46, 53, 64, 72}, "BACK"}, {{130, 53, 148, 72}, "OK"})});
    return files;
}

} // namespace datakit
