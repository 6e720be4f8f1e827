/*
 * Paints the two multiplayer lobby pages, host and join, as full-screen backgrounds with their
 * controls at rest. Both come from one routine and differ in the title and in whether Next is
 * there, so a change to the layout reaches both.
 */
#include "tools/datakit/screens/LobbyPictures.h"

#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/InterfacePictures.h"

namespace datakit {
namespace {

constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;
constexpr std::uint32_t kPageFace = 0x4C5A6C;
constexpr std::uint32_t kCream = kButtonLabelInk;
// The log's five lines of two, from y 250 down to the last one's end, and the entry line under it.
constexpr PictureRect kLogArea{205, 242, 809, 550};
// Only the left and top are read here, to place the caption at x 213, y 571. The white paper has
// its own rectangle, kLobbyEntryPaper, so the two must be moved together.
constexpr PictureRect kEntryLine{213, 595, 800, 614};
// 82 by 43, the size of the lit and greyed Next pictures, which would not cover this button if it
// grew.
constexpr PictureRect kNextRect{669, 665, 751, 708};
constexpr PictureRect kBackRect{269, 665, 351, 708};

Picture Page(const char* title, bool withNext) {
    Picture page(kScreenWidth, kScreenHeight);
    // Covers the whole page, so it has to come before everything else.
    PaintPanel(page, {0, 0, kScreenWidth, kScreenHeight}, kPageFace);
    CentredLabel(page, {0, 40, kScreenWidth, 140}, title, kCream, 6);
    ShadowedLabel(page, kLogArea.left, kLogArea.top - 28, "CHAT", kCream, 2);
    page.Fill(kLogArea.left, kLogArea.top, kLogArea.right, kLogArea.bottom, kLobbyParchment);
    // Grown by the bevel's two pixels on each side, so the frame lies around the parchment and
    // takes nothing from it.
    DrawBevel(page, {kLogArea.left - 2, kLogArea.top - 2, kLogArea.right + 2, kLogArea.bottom + 2}, 2, false);
    ShadowedLabel(page, kEntryLine.left, kEntryLine.top - 24, "MESSAGE - ENTER TO SEND", kCream, 1);
    const PictureRect& paper = kLobbyEntryPaper;
    page.Fill(paper.left, paper.top, paper.right, paper.bottom, kLobbyEntryWhite);
    DrawBevel(page, {paper.left - 2, paper.top - 2, paper.right + 2, paper.bottom + 2}, 2, false);
    PaintButton(page, kBackRect, kPageButtonFace, "BACK", kCream);
    if (withNext) {
        PaintButton(page, kNextRect, kPageButtonFace, "NEXT", kCream);
    }
    return page;
}

} // namespace

std::vector<NamedPicture> LobbyPictureFiles() {
    std::vector<NamedPicture> files;
    files.push_back({"menus/multiplayer/multiplayer_host_tavo.bmp", Page("HOST GAME", true)});
    files.push_back({"menus/multiplayer/multiplayer_join_tavo.bmp", Page("JOIN GAME", false)});
    return files;
}

} // namespace datakit
