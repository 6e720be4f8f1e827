/*
 * Composes the multiplayer page at 1024 x 768 and a separate picture of its mode switch set to
 * join. Both draw the switch through PaintSwitch, so the two states share one layout. The page is
 * built from back to front: scene and panel first, then the title, fields and buttons over them.
 */
#include "tools/datakit/MultiplayerChoicePictures.h"

#include "tools/datakit/InterfacePictures.h"
#include "tools/datakit/NormandyScene.h"
#include "tools/datakit/PictureShading.h"

namespace datakit {
namespace {

constexpr std::int32_t kPageWidth = 1024;
constexpr std::int32_t kPageHeight = 768;
constexpr std::uint32_t kPageFace = 0x4C5A44;
constexpr std::uint32_t kInk = kButtonLabelInk;
constexpr std::uint32_t kHostFace = 0x3C5C9C;
constexpr std::uint32_t kJoinFace = 0xA8702C;
// Rectangles in page pixels; right and bottom lie one past the last pixel, so the switch is 134 x
// 81.
constexpr PictureRect kNameField{414, 245, 564, 270};
constexpr PictureRect kSwitch{418, 360, 552, 441};
constexpr PictureRect kAddressField{390, 513, 630, 537};
constexpr PictureRect kNext{669, 665, 751, 708};
constexpr PictureRect kBack{269, 665, 351, 708};

// A sunk field of paper with its caption above it.
void PaintField(Picture& page, const PictureRect& field, const char* caption) {
    ShadowedLabel(page, field.left, field.top - 26, caption, kInk, 2);
    // The dark frame reaches 3 pixels beyond the field and is filled first; the paper then covers
    // all but that border.
    page.Fill(field.left - 3, field.top - 3, field.right + 3, field.bottom + 3, ShadeColour(kPageFace, 0.5f));
    page.Fill(field.left, field.top, field.right, field.bottom, kMultiplayerFieldPaper);
    DrawBevel(page, {field.left - 3, field.top - 3, field.right + 3, field.bottom + 3}, 2, false);
}

// The switch as a two-way lever: the lit half names the mode.
void PaintSwitch(Picture& picture, const PictureRect& rect, bool join) {
    // The halves meet at the same place in both pictures: 485 on the page, which is 67 from the
    // switch's left edge, and 67 in the picture drawn from 0.
    const std::int32_t middle = (rect.left + rect.right) / 2;
    const std::uint32_t dark = ShadeColour(kPageFace, 0.6f);
    PaintButton(picture, {rect.left, rect.top, middle, rect.bottom}, join ? dark : kHostFace, "HOST", kInk);
    PaintButton(picture, {middle, rect.top, rect.right, rect.bottom}, join ? kJoinFace : dark, "JOIN", kInk);
}

Picture Page() {
    Picture page(kPageWidth, kPageHeight);
    PaintNormandyScene(page, {0, 0, kPageWidth, 200}, false);
    PaintPanel(page, {0, 200, kPageWidth, kPageHeight}, kPageFace);
    CentredLabel(page, {0, 60, kPageWidth, 140}, "MULTIPLAYER", kInk, 6);
    PaintField(page, kNameField, "NAME");
    // The page shows the switch set to host; the other state comes from JoinSwitch.
    PaintSwitch(page, kSwitch, false);
    PaintField(page, kAddressField, "IP ADDRESS");
    PaintButton(page, kNext, kPageButtonFace, "NEXT", kInk);
    PaintButton(page, kBack, kPageButtonFace, "BACK", kInk);
    return page;
}

// Takes its size from the page's rectangle but starts at the origin, so that laid at the switch's
// top-left corner it covers it exactly.
Picture JoinSwitch() {
    const std::int32_t width = kSwitch.right - kSwitch.left;
    const std::int32_t height = kSwitch.bottom - kSwitch.top;
    Picture picture(width, height);
    PaintSwitch(picture, {0, 0, width, height}, true);
    return picture;
}

} // namespace

std::vector<NamedPicture> MultiplayerChoicePictureFiles() {
    std::vector<NamedPicture> files;
    files.push_back({kMultiplayerPageFile, Page()});
    files.push_back({kJoinSwitchFile, JoinSwitch()});
    return files;
}

} // namespace datakit
