/*
 * Paints the task-force purchase page as one finished picture, plus separate pictures for Revert
 * and a pair of scroll arrows. Two tables place the page's words and controls in screen pixels,
 * and Page() draws them over the background panel in layers, so a later step covers an earlier
 * one. A control's label also decides its kind: an empty one makes it a scroll arrow.
 * TaskForcePictureFiles() pairs the pictures with their file names.
 */
#include "tools/datakit/screens/TaskForcePictures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/FrontEndGizmoPictures.h"
#include "tools/datakit/screens/InterfacePictures.h"

#include <array>
#include <cstddef>
#include <string>

namespace datakit {
namespace {

constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;
constexpr std::uint32_t kPageFace = 0x6C7450;
constexpr std::uint32_t kAtRestFace = kPageButtonFace;
constexpr std::uint32_t kCream = 0xF4ECD0;
constexpr std::uint32_t kDarkInk = 0x282018;

struct Control {
    PictureRect rect;
    const char* label;
};
// The side switches, whose words stand as tall at rest as on their lit pictures.
constexpr std::size_t kSideSwitches = 2;
// The page's controls at rest, at the screen's gadget rectangles.
constexpr std::array<Control, 11> kControls = {{
    {{72, 258, 144, 333}, "ALLIES"},
    {{167, 258, 242, 333}, "AXIS"},
    {{127, 391, 185, 422}, "REVERT"},
    {{269, 665, 351, 708}, "BACK"},
    {{669, 665, 751, 708}, "NEXT"},
    {{324, 187, 345, 222}, ""},
    {{324, 222, 345, 257}, ""},
    {{649, 187, 670, 222}, ""},
    {{649, 222, 670, 257}, ""},
    {{25, 491, 50, 527}, ""},
    {{25, 529, 50, 565}, ""},
}};

struct Word {
    std::int32_t x;
    std::int32_t y;
    const char* text;
};
constexpr std::array<Word, 9> kWords = {{
    {361, 206, "AVAILABLE GROUPS"},
    {520, 222, "COST"},
    {565, 222, "NO."},
    {686, 206, "TASK FORCE"},
    {840, 222, "COST"},
    {890, 222, "NO."},
    {72, 348, "POINTS"},
    {72, 432, "GROUP"},
    {75, 458, "NAME"},
}};

Picture Page() {
    Picture page(kScreenWidth, kScreenHeight);
    PaintPanel(page, {0, 0, kScreenWidth, kScreenHeight}, kPageFace);
    CentredLabel(page, {0, 40, kScreenWidth, 140}, "TASK FORCE SELECTION", kCream, 6);
    // The parchments go down before the words because NAME is written on one of them. Each bevel
    // is drawn two pixels further out, so {361, 234, 603, 610} is edged at {359, 232, 605, 612}.
    for (const PictureRect& parchment : {PictureRect{361, 234, 603, 610}, PictureRect{686, 234, 928, 610},
                                         PictureRect{150, 335, 232, 362}, PictureRect{70, 450, 236, 626}}) {
        page.Fill(parchment.left, parchment.top, parchment.right, parchment.bottom, kTaskForceParchment);
        DrawBevel(page, {parchment.left - 2, parchment.top - 2, parchment.right + 2, parchment.bottom + 2}, 2, false);
    }
    for (const Word& word : kWords) {
        // Only NAME, at y 458, falls in this band and gets dark ink, as it stands on parchment;
        // the other words stand on the page's own face.
        ShadowedLabel(page, word.x, word.y, word.text, word.y > 440 && word.y < 626 ? kDarkInk : kCream, 1);
    }
    for (std::size_t k = 0; k < kControls.size(); ++k) {
        const Control& control = kControls[k];
        if (k < kSideSwitches) {
            PaintFittedButton(page, control.rect, kAtRestFace, control.label, kCream);
        } else {
            PaintButton(page, control.rect, kAtRestFace, control.label, kCream);
        }
        // The 5 below is the first arrow's index, so 5, 7 and 9 point up and 6, 8 and 10 down; a
        // control inserted before the arrows must change it.
        if (control.label[0] == '\0') {
            // The arrows: the first of each pair points up.
            PaintArrow(page, control.rect, (k - 5) % 2 == 0);
        }
    }
    return page;
}

} // namespace

std::vector<NamedPicture> TaskForcePictureFiles() {
    const std::string gizmos = "menus/gizmos/";
    // Revert's 58 x 31 is the size of its rectangle on the page, 185 - 127 by 422 - 391.
    std::vector<NamedPicture> files{
        {"menus/taskforce/task_force_selection_tavo.bmp", Page()},
        {gizmos + "revert_button.bmp", ButtonPicture(58, 31, 0xB89834, "REVERT", kDarkInk)},
        {gizmos + "scroll_arrow_up_2.bmp", ArrowPicture(21, 35, true)},
        {gizmos + "scroll_arrow_down_2.bmp", ArrowPicture(21, 35, false)},
    };
    return files;
}

} // namespace datakit
