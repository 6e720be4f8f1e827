/*
 * Paints the battle editor's page and its buttons, each returned with a file name and the key
 * colour that was also painted into it. Page builds one 1024 by 768 picture from a panel, filled
 * boxes and words; Control makes a single button of a given size, face and label.
 * EditorPictureFiles puts the page first, then six tool buttons read from parallel tables, then
 * eight buttons listed singly.
 */
#include "tools/datakit/EditorPictures.h"

#include "tools/datakit/InterfacePictures.h"
#include "tools/datakit/PictureShading.h"

#include <string>

namespace datakit {
namespace {

constexpr std::uint32_t kPageFace = 0x5C6440;
constexpr std::uint32_t kInk = kButtonLabelInk;
// The dark ink of the buttons' labels; the words on the page take kInk.
constexpr std::uint32_t kLitInk = 0x282018;
constexpr std::uint32_t kAlliedFace = 0x3C5C9C;
constexpr std::uint32_t kAxisFace = 0x8C3C30;
constexpr std::uint32_t kNeutralFace = 0x8C8C84;

struct PageWord {
    std::int32_t x;
    std::int32_t y;
    const char* text;
};

// The words the controls go without, beside them on the page.
constexpr std::array<PageWord, 21> kPageWords{{
    {52, 27, "INFANTRY"},  {167, 27, "GUNS"},   {282, 27, "VEHICLES"}, {55, 82, "GROUP TYPES"}, {55, 298, "RESERVE"},
    {55, 530, "FORCE"},    {350, 62, "ALLIES"}, {362, 108, "AXIS"},    {320, 170, "SUPPORT"},   {390, 505, "SUPPLY"},
    {390, 628, "WEATHER"}, {20, 731, "POINTS"}, {477, 610, "FILES"},   {534, 8, "LOCATIONS"},   {837, 8, "SQUARES"},
    {910, 36, "BRIEF"},    {906, 636, "WORLD"}, {900, 660, "CUSTOM"},  {906, 683, "STOCK"},     {912, 706, "SAVE"},
    {912, 731, "EXIT"},
}};

KeyedPicture Page() {
    Picture page(1024, 768);
    // Later calls paint over earlier ones, so the panel that spans the whole page has to come
    // first.
    PaintPanel(page, {0, 0, 1024, 768}, kPageFace);
    for (const PictureRect& list :
         {PictureRect{55, 99, 302, 246}, PictureRect{55, 315, 302, 462}, PictureRect{55, 547, 302, 694},
          PictureRect{477, 637, 856, 750}, PictureRect{101, 728, 167, 744}}) {
        page.Fill(list.left, list.top, list.right, list.bottom, kEditorListFace);
    }
    // A square of 534 pixels a side: 1007 - 473 and 593 - 59.
    page.Fill(473, 59, 1007, 593, 0x303828);
    for (const PageWord& word : kPageWords) {
        page.Label(word.x, word.y, word.text, kInk);
    }
    // Painted last, so that no fill or label covers the key's pixels.
    PaintKeyBlock(page, {0, 0, 1024, 768}, kEditorPageKey);
    return {kEditorPageFile, std::move(page), kEditorPageKey};
}

// Takes the file name without folder or extension: "vl_a1" becomes "menus/gizmos/vl_a1.bmp". The
// button fills its picture from edge to edge, and the key block goes on after it so that the face
// does not hide it.
KeyedPicture Control(const std::string& file, std::int32_t width, std::int32_t height, std::uint32_t face,
                     const char* label, std::uint32_t key) {
    Picture picture(width, height);
    PaintButton(picture, {0, 0, width, height}, face, label, kLitInk);
    PaintKeyBlock(picture, {0, 0, width, height}, key);
    return {"menus/gizmos/" + file + ".bmp", std::move(picture), key};
}

} // namespace

std::vector<KeyedPicture> EditorPictureFiles() {
    std::vector<KeyedPicture> files{Page()};
    constexpr std::array<std::uint32_t, 3> kFaces{kAlliedFace, kAxisFace, kNeutralFace};
    constexpr std::array<const char*, 6> kTools{"vl_a1", "vl_a2", "vl_x1", "vl_x2", "vl_n1", "vl_n2"};
    constexpr std::array<const char*, 6> kToolLabels{"A1", "A2", "X1", "X2", "N1", "N2"};
    // No two of the fourteen button keys, these six and the eight below, are alike; a button
    // copied from another needs a new value to keep it so.
    constexpr std::array<std::uint32_t, 6> kToolKeys{0x2A5AB0, 0x5A2AB0, 0xB02A5A, 0xB05A2A, 0x2AB05A, 0x5AB02A};
    for (std::size_t tool = 0; tool < kTools.size(); ++tool) {
        // The tools come in pairs that share a face, so tool / 2 picks it: 0 and 1 give the Allied
        // face, 2 and 3 the Axis one, 4 and 5 the neutral one. Names, labels and keys go by the
        // tool's own index, so the three tables must keep the same order.
        files.push_back(Control(kTools[tool], 33, 29, kFaces[tool / 2], kToolLabels[tool], kToolKeys[tool]));
    }
    files.push_back(Control("allied_select", 45, 24, kAlliedFace, "ALLIES", 0x3A9AD0));
    files.push_back(Control("axis_select", 45, 24, kAxisFace, "AXIS", 0xD03A9A));
    files.push_back(Control("editor_plus", 17, 17, kNeutralFace, "+", 0x3AD09A));
    files.push_back(Control("editor_minus", 17, 17, kNeutralFace, "-", 0x9A3AD0));
    files.push_back(Control("editor_arrow_up", 25, 26, kNeutralFace, "UP", 0xD09A3A));
    files.push_back(Control("editor_arrow_down", 25, 26, kNeutralFace, "DN", 0x6AD0D0));
    files.push_back(Control("editor_save", 44, 25, kNeutralFace, "FILE", 0xD06AD0));
    files.push_back(Control("editor_exit", 44, 25, kAxisFace, "EXIT", 0xD0D06A));
    return files;
}

} // namespace datakit
