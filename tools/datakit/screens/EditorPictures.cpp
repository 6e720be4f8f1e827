#include "tools/datakit/screens/EditorPictures.h"

#include "tools/datakit/painting/LabelFont.h"
#include "tools/datakit/painting/PictureShading.h"
#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/FrontEndGizmoPictures.h"
#include "tools/datakit/screens/InterfacePictures.h"
#include "tools/datakit/screens/MissionSelectionPictures.h"

#include <array>
#include <string>

namespace datakit {
namespace {

constexpr std::uint32_t kPageFace = 0x5C6440;
constexpr std::uint32_t kInk = kButtonLabelInk;
constexpr std::uint32_t kAlliedFace = 0x3C5C9C;
constexpr std::uint32_t kAxisFace = 0x8C3C30;
constexpr std::uint32_t kNeutralFace = 0x8C8C84;
constexpr std::uint32_t kCrossInk = 0x201810;
// Buttons at rest.
constexpr std::uint32_t kRestFace = 0x8C6C3C;
// The deployment squares' tints, as the map shows them.
constexpr std::uint32_t kAlliedSquare = 0x0000FF;
constexpr std::uint32_t kAxisSquare = 0xFF0000;

struct PageWord {
    std::int32_t x;
    std::int32_t y;
    const char* text;
};

struct LabelledButton {
    PictureRect rect;
    const char* label;
};

// Headings (the two group lists named as the purchase names them: the reserve is offered there, the force is given,
// so that its total is what it is worth), and the words beside the radios' options and the support slots.
constexpr std::array<PageWord, 31> kPageWords{{
    {55, 82, "GROUP TYPES"},
    {55, 298, "AVAILABLE GROUPS (TO BUY)"},
    {55, 530, "TASK FORCE (AT NO COST)"},
    {180, 480, "COST"},
    {180, 711, "VALUE"},
    {394, 44, "SIDE"},
    {320, 170, "SUPPORT"},
    {379, 193, "ARTY 1"},
    {379, 222, "ARTY 2"},
    {379, 251, "ARTY 3"},
    {379, 280, "ARTY 4"},
    {379, 309, "SMOKE"},
    {379, 338, "AIR 1"},
    {379, 367, "AIR 2"},
    {379, 396, "AIR 3"},
    {379, 424, "AIR 4"},
    {340, 488, "SUPPLY"},
    {390, 507, "FULL"},
    {390, 532, "LIMITED"},
    {390, 557, "SHORT"},
    {339, 611, "WEATHER"},
    {20, 731, "POINTS"},
    {477, 621, "FILES"},
    {621, 8, "LOCATIONS"},
    {872, 8, "SQUARES"},
    {389, 630, "CLEAR"},
    {389, 652, "LIGHT FOG"},
    {389, 674, "HEAVY FOG"},
    {389, 696, "RAIN"},
    {389, 718, "SNOW"},
    {389, 740, "NIGHT"},
}};

// The buttons whose pictures carry their words, as the page shows them at rest: the side switches and Exit.
constexpr std::array<LabelledButton, 3> kLabelledButtons{{
    {{394, 55, 439, 79}, "ALLIES"},
    {{394, 101, 439, 125}, "AXIS"},
    {{944, 724, 988, 749}, "EXIT"},
}};
// The buttons that share their lit picture with others (the file buttons one, Brief the radios'), which therefore
// shows no word: each word stands beside its button, where the lit picture leaves it in view. Brief's stands above
// it, the tools leaving no room to its left.
constexpr std::array<LabelledButton, 4> kFileButtons{{
    {{944, 630, 988, 653}, "WORLD"},
    {{944, 654, 988, 679}, "CUSTOM"},
    {{944, 676, 988, 701}, "STOCK"},
    {{944, 699, 988, 724}, "SAVE"},
}};
constexpr LabelledButton kBriefButton{{962, 32, 1006, 53}, "BRIEF"};
// Words stand this far beside their controls.
constexpr std::int32_t kWordGap = 4;
constexpr std::array<PictureRect, 3> kTabOptions{{{30, 22, 48, 41}, {145, 22, 163, 41}, {260, 22, 278, 41}}};
constexpr std::array<std::int32_t, 3> kListArrowTops{52, 270, 501};
constexpr std::int32_t kListArrowLeft = 21;
constexpr std::int32_t kListArrowWidth = 21;
constexpr std::int32_t kListArrowHeight = 35;
constexpr std::array<std::int32_t, 3> kSupplyTops{500, 525, 550};
constexpr std::array<std::int32_t, 6> kWeatherTops{623, 645, 667, 689, 711, 733};
constexpr std::array<std::int32_t, 9> kSupportTops{188, 217, 246, 275, 304, 333, 362, 391, 419};
constexpr std::array<std::int32_t, 9> kToolLefts{534, 573, 612, 651, 690, 729, 837, 876, 915};
constexpr std::int32_t kToolTop = 20;
constexpr std::int32_t kToolWidth = 33;
constexpr std::int32_t kToolHeight = 29;

// A deployment square as the map shows it: the side's tint over the ground, edged in white.
void PaintSquareGlyph(Picture& picture, const PictureRect& rect, std::uint32_t tint) {
    picture.Fill(rect.left, rect.top, rect.right, rect.bottom, 0xE0E0E0);
    picture.Fill(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1,
                 BlendColour(kSquareToolGround, tint, 0.5f));
}

// A square struck through: clearing.
void PaintClearGlyph(Picture& picture, const PictureRect& rect) {
    PaintSquareGlyph(picture, rect, kSquareToolGround);
    const std::int32_t side = rect.right - rect.left;
    for (std::int32_t i = 1; i < side - 1; ++i) {
        picture.Fill(rect.left + i, rect.top + i, rect.left + i + 1, rect.top + i + 1, kCrossInk);
        picture.Fill(rect.right - 1 - i, rect.top + i, rect.right - i, rect.top + i + 1, kCrossInk);
    }
}

// The map tools at rest: the six locations' flags (Allied, Axis, neutral; major, then minor), then the Allied and Axis
// squares and the clearing one.
void PaintTools(Picture& page) {
    constexpr std::int32_t kMajorFlag = 18;
    constexpr std::int32_t kMinorFlag = 12;
    constexpr std::int32_t kSquare = 15;
    for (std::size_t t = 0; t < kToolLefts.size(); ++t) {
        const PictureRect rect{kToolLefts[t], kToolTop, kToolLefts[t] + kToolWidth, kToolTop + kToolHeight};
        PaintButton(page, rect, kRestFace, "", kInk);
        const std::int32_t middleX = (rect.left + rect.right) / 2;
        const std::int32_t middleY = (rect.top + rect.bottom) / 2;
        if (t < 6) {
            const std::int32_t flag = t % 2 == 0 ? kMajorFlag : kMinorFlag;
            PaintLocationFlag(page, middleX - flag / 2, middleY - flag / 2, flag, static_cast<std::int32_t>(t / 2));
            continue;
        }
        const PictureRect square{middleX - kSquare / 2, middleY - kSquare / 2, middleX + kSquare / 2 + 1,
                                 middleY + kSquare / 2 + 1};
        if (t == 8) {
            PaintClearGlyph(page, square);
        } else {
            PaintSquareGlyph(page, square, t == 6 ? kAlliedSquare : kAxisSquare);
        }
    }
}

// The page shows every control at rest where it takes clicks: the controls draw only their pressed, hovered or "on"
// pictures over it.
void PaintControlsAtRest(Picture& page) {
    for (std::size_t tab = 0; tab < kTabOptions.size(); ++tab) {
        const PictureRect& option = kTabOptions[tab];
        PaintButton(page, option, kRoundButtonFace, "", kInk);
        page.Label(option.right + kWordGap, option.top + 5, kEditorTabWords[tab], kInk);
    }
    for (const std::int32_t top : kListArrowTops) {
        PaintArrowButton(page, {kListArrowLeft, top, kListArrowLeft + kListArrowWidth, top + kListArrowHeight}, true);
        PaintArrowButton(
            page,
            {kListArrowLeft, top + kListArrowHeight, kListArrowLeft + kListArrowWidth, top + 2 * kListArrowHeight},
            false);
    }
    for (const std::int32_t top : kSupplyTops) {
        PaintButton(page, {340, top, 384, top + 21}, kRestFace, "", kInk);
    }
    for (const std::int32_t top : kWeatherTops) {
        PaintButton(page, {339, top, 383, top + 21}, kRestFace, "", kInk);
    }
    for (const std::int32_t top : kSupportTops) {
        PaintButton(page, {335, top, 352, top + 17}, kRestFace, "-", kInk);
        PaintButton(page, {357, top, 374, top + 17}, kRestFace, "+", kInk);
    }
    PaintArrowButton(page, {864, 626, 889, 652}, true);
    PaintArrowButton(page, {864, 655, 889, 681}, false);
    for (const LabelledButton& button : kLabelledButtons) {
        PaintButton(page, button.rect, kRestFace, button.label, kInk);
    }
    for (const LabelledButton& button : kFileButtons) {
        PaintButton(page, button.rect, kRestFace, "", kInk);
        const PictureRect& rect = button.rect;
        page.Label(rect.left - kWordGap - LabelWidth(button.label), (rect.top + rect.bottom - kLabelGlyphHeight) / 2,
                   button.label, kInk);
    }
    const PictureRect& brief = kBriefButton.rect;
    PaintButton(page, brief, kRestFace, "", kInk);
    page.Label((brief.left + brief.right - LabelWidth(kBriefButton.label)) / 2,
               brief.top - kWordGap - kLabelGlyphHeight, kBriefButton.label, kInk);
    PaintTools(page);
}

NamedPicture Page() {
    Picture page(1024, 768);
    PaintPanel(page, {0, 0, 1024, 768}, kPageFace);
    for (const PictureRect& list :
         {PictureRect{55, 99, 302, 246}, PictureRect{55, 315, 302, 462}, PictureRect{55, 547, 302, 694},
          PictureRect{477, 637, 856, 750}, PictureRect{101, 728, 167, 744}}) {
        page.Fill(list.left, list.top, list.right, list.bottom, kEditorListFace);
    }
    page.Fill(473, 59, 1007, 593, 0x303828);
    for (const PageWord& word : kPageWords) {
        page.Label(word.x, word.y, word.text, kInk);
    }
    PaintControlsAtRest(page);
    return {kEditorPageFile, std::move(page)};
}

// The briefing pop-up: a box for each side's text with its scroll arrows, and the buttons that drop or keep the edits,
// each at rest with its word beside it. Rectangles are the pop-up's own; it lies at the screen's (199, 131).
NamedPicture BriefingPage() {
    constexpr std::int32_t kWidth = 625;
    constexpr std::int32_t kHeight = 505;
    constexpr std::uint32_t kFace = 0xC8B890;
    Picture page(kWidth, kHeight);
    PaintPanel(page, {0, 0, kWidth, kHeight}, kFace);
    FillGradient(page, {4, 4, kWidth - 4, 18}, 0x6C7450, 0x3C4228);
    CentredLabel(page, {4, 4, kWidth - 4, 18}, "BRIEFINGS", kInk, 1);
    const struct {
        PictureRect box;
        std::int32_t arrowTop;
        const char* heading;
    } sides[] = {{{63, 58, 585, 217}, 23, "ALLIED BRIEFING"}, {{63, 286, 585, 445}, 251, "AXIS BRIEFING"}};
    for (const auto& side : sides) {
        page.Label(side.box.left, side.box.top - kTextPaperMargin - 10, side.heading, kBriefingWordInk);
        PaintTextPaper(page, side.box, kEditorListFace);
        PaintArrowButton(page, {24, side.arrowTop, 46, side.arrowTop + 35}, true);
        PaintArrowButton(page, {24, side.arrowTop + 35, 46, side.arrowTop + 70}, false);
    }
    // Each word stands on the far side of its button from the other, so neither reads as the other's.
    constexpr float kButtonWordScale = 1.5f;
    constexpr std::int32_t kWordGap = 6;
    const struct {
        std::int32_t left;
        const char* word;
        bool wordBefore;
    } buttons[] = {{385, "DROP EDITS", true}, {500, "KEEP EDITS", false}};
    for (const auto& button : buttons) {
        const PictureRect rect{button.left, 470, button.left + 19, 490};
        PaintButton(page, rect, kRoundButtonFace, "", kInk);
        const std::int32_t width = ScaledLabelWidth(button.word, kButtonWordScale);
        ScaledLabel(page, button.wordBefore ? rect.left - kWordGap - width : rect.right + kWordGap, 475, button.word,
                    kBriefingWordInk, kButtonWordScale);
    }
    return {kBriefingPageFile, std::move(page)};
}

// A control's lit picture: its face brightened, its word if it has a picture of its own.
NamedPicture Lit(const std::string& file, std::int32_t width, std::int32_t height, std::uint32_t face,
                 const char* label) {
    return LitControl(("menus/gizmos/" + file + ".bmp").c_str(), width, height, ShadeColour(face, 1.3f), label);
}

} // namespace

std::vector<NamedPicture> EditorPictureFiles() {
    std::vector<NamedPicture> files{Page(), BriefingPage()};
    // A tool's picture shows it chosen in the side's colour; the location tools share theirs with the square tools
    // (Allied, Axis, neutral), so it carries no glyph of either.
    constexpr std::array<std::uint32_t, 3> kFaces{kAlliedFace, kAxisFace, kNeutralFace};
    constexpr std::array<const char*, 6> kTools{"vl_a1", "vl_a2", "vl_x1", "vl_x2", "vl_n1", "vl_n2"};
    for (std::size_t tool = 0; tool < kTools.size(); ++tool) {
        files.push_back(Lit(kTools[tool], kToolWidth, kToolHeight, kFaces[tool / 2], ""));
    }
    files.push_back(Lit("allied_select", 45, 24, kAlliedFace, "ALLIES"));
    files.push_back(Lit("axis_select", 45, 24, kAxisFace, "AXIS"));
    files.push_back(Lit("editor_plus", 17, 17, kRestFace, "+"));
    files.push_back(Lit("editor_minus", 17, 17, kRestFace, "-"));
    // Greyed while a support count is at its end, where the page's steps at rest would pass for ones that work.
    files.push_back({"menus/gizmos/editor_plus_off.bmp", ButtonPicture(17, 17, kGreyedFace, "+", kGreyedInk)});
    files.push_back({"menus/gizmos/editor_minus_off.bmp", ButtonPicture(17, 17, kGreyedFace, "-", kGreyedInk)});
    files.push_back({"menus/gizmos/editor_arrow_up.bmp", ArrowPicture(25, 26, true)});
    files.push_back({"menus/gizmos/editor_arrow_down.bmp", ArrowPicture(25, 26, false)});
    // World, custom, stock and Save share one picture: the page's word shows again once the pointer leaves.
    files.push_back(Lit("editor_save", 44, 25, kRestFace, ""));
    files.push_back(Lit("editor_exit", 44, 25, kRestFace, "EXIT"));
    return files;
}

} // namespace datakit
