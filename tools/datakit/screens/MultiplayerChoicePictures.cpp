/*
 * Paints one menu page and the second state of its two-way switch. The page is built from back to
 * front: a landscape strip along the top, a panel below it, then the title, fields, switch and
 * buttons. The page already shows the switch in its first state, so just the other state needs a
 * picture, and both come from PaintSwitch so that they line up.
 */
#include "tools/datakit/screens/MultiplayerChoicePictures.h"

#include "tools/datakit/painting/NormandyScene.h"
#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/InterfacePictures.h"

namespace datakit {
namespace {

constexpr std::int32_t kPageWidth = 1024;
constexpr std::int32_t kPageHeight = 768;
constexpr std::uint32_t kPageFace = 0x4C5A44;
constexpr std::uint32_t kInk = kButtonLabelInk;
constexpr std::uint32_t kHostFace = 0x3C5C9C;
constexpr std::uint32_t kJoinFace = 0xA8702C;
constexpr PictureRect kSwitch{418, 360, 552, 441};
constexpr PictureRect kNext{669, 665, 751, 708};
constexpr PictureRect kBack{269, 665, 351, 708};

// A sunk field of paper with its caption above it.
void PaintField(Picture& page, const PictureRect& paper, const char* caption) {
    // The dark rim is 3 pixels wide and the caption starts 20 above it: for the name field, paper
    // at 242 puts the rim at 239 and the caption at 219. The rim is filled first because the paper
    // is laid over its middle.
    const PictureRect sunk{paper.left - 3, paper.top - 3, paper.right + 3, paper.bottom + 3};
    ShadowedLabel(page, paper.left, sunk.top - 20, caption, kInk, 2);
    page.Fill(sunk.left, sunk.top, sunk.right, sunk.bottom, ShadeColour(kPageFace, 0.5f));
    page.Fill(paper.left, paper.top, paper.right, paper.bottom, kMultiplayerFieldPaper);
    DrawBevel(page, sunk, 2, false);
}

// The switch as a two-way lever: the lit half names the mode.
void PaintSwitch(Picture& picture, const PictureRect& rect, bool join) {
    // The split is taken from the rectangle given. On the page it falls at (418 + 552) / 2 = 485,
    // and in the separate picture at 134 / 2 = 67, which is 485 again when laid at 418.
    const std::int32_t middle = (rect.left + rect.right) / 2;
    const std::uint32_t dark = ShadeColour(kPageFace, 0.6f);
    PaintButton(picture, {rect.left, rect.top, middle, rect.bottom}, join ? dark : kHostFace, "HOST", kInk);
    PaintButton(picture, {middle, rect.top, rect.right, rect.bottom}, join ? kJoinFace : dark, "JOIN", kInk);
}

Picture Page() {
    Picture page(kPageWidth, kPageHeight);
    PaintNormandyScene(page, {0, 0, kPageWidth, kMultiplayerStripBottom}, false);
    PaintPanel(page, {0, kMultiplayerStripBottom, kPageWidth, kPageHeight}, kPageFace);
    CentredLabel(page, {0, kMultiplayerStripBottom + 8, kPageWidth, 200}, "MULTIPLAYER", kInk, 6);
    PaintField(page, kMultiplayerNamePaper, "NAME");
    PaintSwitch(page, kSwitch, false);
    PaintField(page, kMultiplayerAddressPaper, "IP ADDRESS");
    PaintButton(page, kNext, kPageButtonFace, "NEXT", kInk);
    PaintButton(page, kBack, kPageButtonFace, "BACK", kInk);
    return page;
}

Picture JoinSwitch() {
    // The size comes from kSwitch, so moving or resizing the switch keeps the page and this
    // picture in step.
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
