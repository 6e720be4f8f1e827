#include "tools/datakit/screens/RosterPictures.h"

#include "tools/datakit/screens/FrontEndGizmoPictures.h"
#include "tools/datakit/screens/InterfacePictures.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <utility>

namespace datakit {
namespace {

constexpr std::uint32_t kInk = 0x101010;
constexpr std::uint32_t kPageFace = 0x7C7454;
constexpr std::uint32_t kBoardFace = 0x4C5038;
constexpr std::uint32_t kCardFace = 0xD8D0B0;
constexpr std::uint32_t kWellFace = 0x202A1C;
// The side switches lit, and at rest the same colour dimmed.
constexpr std::uint32_t kAlliedSwitchFace = 0x3C5CA0;
constexpr std::uint32_t kAxisSwitchFace = 0xA03C3C;
constexpr float kAtRestShade = 0.6f;
// The medal-kind arrows lit.
constexpr std::uint32_t kLitArrowFace = 0xE0B040;

struct Control {
    PictureRect rect;
    const char* label;
};
constexpr Control kAlliedSwitch{{800, 180, 850, 229}, "AL"};
constexpr Control kAxisSwitch{{868, 180, 918, 229}, "AX"};
constexpr PictureRect kMedalKindDown{64, 400, 99, 428};
constexpr PictureRect kMedalKindUp{101, 400, 136, 428};
constexpr PictureRect kDescriptionUp{981, 496, 1006, 532};
constexpr PictureRect kDescriptionDown{981, 534, 1006, 570};

struct Medal {
    const char* large;
    const char* ribbon;
    const char* label;
    std::uint32_t cloth;
    std::uint32_t metal;
};

constexpr std::uint32_t kGold = 0xE0C040;
constexpr std::uint32_t kSilver = 0xC8C8D0;
constexpr std::uint32_t kBronze = 0xB07838;
constexpr std::uint32_t kIron = 0x383838;

// By nation and kind, as the roster lists them; the Canadians share five ribbons with the British.
constexpr std::array<std::array<Medal, 6>, 5> kMedals{{
    {{{"a_moh", "mini_moh", "MOH", 0x5090E0, kGold},
      {"a_dsc", "mini_dsc", "DSC", 0x203C90, kBronze},
      {"a_silver_star", "mini_ss", "SS", 0xC02030, kSilver},
      {"a_bronze_star", "mini_bs", "BS", 0xC03040, kBronze},
      {"a_army_comm", "mini_armyc", "AC", 0x30A050, kBronze},
      {"a_purple_heart", "mini_ph", "PH", 0x6C2C8C, kGold}}},
    {{{"br_victoria_cross", "mini_vc", "VC", 0x8C2030, kBronze},
      {"br_dcm", "mini_br_dsm", "DCM", 0x903040, kSilver},
      {"br_military_cross", "mini_military_cross", "MC", 0x7C7CA0, kSilver},
      {"br_military_medal", "mini_military_medal", "MM", 0x3050A0, kSilver},
      {"br_fg_star", "mini_fr_ge_star", "FG", 0xC03030, kBronze},
      {"br_1939_45", "mini_1939_45", "39", 0x2C3C8C, kBronze}}},
    {{{"ca_victoria_cross", "mini_vc", "VC", 0x8C2030, kBronze},
      {"ca_dcm", "mini_br_dsm", "DCM", 0x903040, kSilver},
      {"ca_military_medal", "mini_military_medal", "MM", 0x3050A0, kSilver},
      {"ca_1935_45", "mini_1939_45", "35", 0x2C3C8C, kBronze},
      {"ca_fg_star", "mini_fr_ge_star", "FG", 0xC03030, kBronze},
      {"ca_grv", "mini_grv", "GRV", 0x30806C, kSilver}}},
    {{{"fr_legion", "mini_legion", "LH", 0xC02020, kGold},
      {"fr_croix", "mini_croix", "CG", 0x30A040, kBronze},
      {"fr_comb_cross", "mini_comb_cross", "CC", 0x9C6C3C, kBronze},
      {"fr_free_vol", "mini_free_french", "FV", 0x1C3C80, kSilver},
      {"fr_ww2_com", "mini_ww2_comm", "WW", 0x6C9CC0, kBronze},
      {"fr_wound", "mini_woundbar.bmp", "W", 0xA02C2C, kSilver}}},
    {{{"g_knights_cross", "mini_kc", "KC", 0xC02C2C, kIron},
      {"g_german_cross", "mini_gc", "GC", 0xD0B040, kGold},
      {"g_inf_assault_badge", "mini_ab", "AB", 0x6C8C4C, kSilver},
      {"g_ironcross_1", "mini_ic1", "I1", 0x202020, kIron},
      {"g_ironcross_2", "mini_ic2", "I2", 0xD05050, kIron},
      {"g_wound_badge", "mini_wb", "WB", 0x484848, kSilver}}},
}};

// A button with a triangle pointing left or right.
void PaintSideArrow(Picture& picture, const PictureRect& rect, bool left, std::uint32_t face, std::uint32_t ink) {
    constexpr std::int32_t kColumns = 9;
    PaintButton(picture, rect, face, "", ink);
    const std::int32_t middle = (rect.top + rect.bottom) / 2;
    for (std::int32_t column = 0; column < kColumns; ++column) {
        const std::int32_t half = left ? column : kColumns - 1 - column;
        const std::int32_t x = (rect.left + rect.right - kColumns) / 2 + column;
        picture.Fill(x, middle - half, x + 1, middle + half + 1, ink);
    }
}

// The roster page: the medal case on the left with the stock's window and the medal-kind arrows under it, the
// soldiers' board, the side switches in their well, the group grid and the group's card with its scroll arrows on the
// right.
Picture Page() {
    Picture page(1024, 768);
    PaintPanel(page, {0, 0, 1024, 768}, kPageFace);
    CentredLabel(page, {200, 150, 780, 200}, "SOLDIER DETAIL", 0xF0E8C8, 4);
    PaintPanel(page, {22, 243, 175, 440}, kBoardFace);
    page.Fill(30, 251, 167, 397, kWellFace);
    PaintPanel(page, {206, 245, 782, 630}, kBoardFace);
    constexpr std::array<const char*, 7> kBarHeads{"ST", "EX", "MO", "LE", "EN", "CO", "SK"};
    for (std::size_t n = 0; n < kBarHeads.size(); ++n) {
        page.Label(214 + 123 + 26 * static_cast<std::int32_t>(n) + 3, 236, kBarHeads[n], 0xF0E8C8);
    }
    PaintPanel(page, {792, 172, 928, 236}, kBoardFace);
    PaintPanel(page, {795, 244, 968, 424}, kBoardFace);
    PaintPanel(page, {797, 452, 970, 620}, kCardFace);
    // The controls at rest, which draw only their lit pictures: Back, both side switches (the shown side's lights),
    // the medal-kind arrows under the medal and the description's scroll arrows beside the card.
    PaintButton(page, {269, 665, 351, 708}, kPageButtonFace, "BACK", kButtonLabelInk);
    for (const auto& [control, face] :
         {std::pair{kAlliedSwitch, kAlliedSwitchFace}, std::pair{kAxisSwitch, kAxisSwitchFace}}) {
        PaintButton(page, control.rect, ShadeColour(face, kAtRestShade), control.label, kButtonLabelInk);
    }
    PaintSideArrow(page, kMedalKindDown, true, kPageButtonFace, kButtonLabelInk);
    PaintSideArrow(page, kMedalKindUp, false, kPageButtonFace, kButtonLabelInk);
    for (const PictureRect& arrow : {kDescriptionUp, kDescriptionDown}) {
        PaintButton(page, arrow, kPageButtonFace, "", kButtonLabelInk);
        PaintArrow(page, arrow, arrow.top == kDescriptionUp.top);
    }
    return page;
}

// A soldier's row: his card with the name and weapon area, seven dark bar wells, the three kill windows and the
// ribbon bar.
Picture StatsField() {
    Picture row(560, 29, kCardFace);
    DrawBevel(row, {0, 0, 560, 29}, 1, false);
    for (std::int32_t n = 0; n < 7; ++n) {
        row.Fill(123 + 26 * n, 3, 145 + 26 * n, 25, kWellFace);
    }
    for (const std::int32_t centre : {346, 394, 442}) {
        row.Fill(centre - 20, 3, centre + 20, 25, kWellFace);
    }
    row.Fill(453, 2, 556, 27, ShadeColour(kCardFace, 0.8f));
    return row;
}

// A side switch's lit picture.
Picture LitSwitch(const Control& control, std::uint32_t face) {
    return ButtonPicture(control.rect.right - control.rect.left, control.rect.bottom - control.rect.top, face,
                         control.label, kButtonLabelInk);
}

Picture LitArrow(const PictureRect& rect, bool left) {
    Picture picture(rect.right - rect.left, rect.bottom - rect.top);
    PaintSideArrow(picture, {0, 0, picture.Width(), picture.Height()}, left, kLitArrowFace, kInk);
    return picture;
}

Picture SurrenderIcon() {
    Picture picture(22, 22, 0x5C6454);
    picture.Fill(6, 4, 8, 20, 0x6C4C2C);
    picture.Fill(8, 4, 19, 12, 0xF4F4F4);
    return picture;
}

// A medal on its ribbon: the ribbon's cloth above, the metal disc with its label below, a light plate at the foot.
Picture LargeMedal(const Medal& medal) {
    Picture picture(137, 146, kWellFace);
    picture.Fill(44, 4, 93, 60, medal.cloth);
    picture.Fill(64, 4, 73, 60, ShadeColour(medal.cloth, 1.5f));
    FillDisc(picture, 68, 98, 40, medal.metal);
    FillDisc(picture, 68, 98, 32, ShadeColour(medal.metal, 0.8f));
    CentredLabel(picture, {40, 84, 97, 112}, medal.label, kInk, 3);
    // The plate the stock's count is written on.
    picture.Fill(2, 124, 40, 144, kCardFace);
    return picture;
}

// A rating bar's block, cut from the bottom up: a rounded column of the colour, lit along its left side and shaded
// along its right one.
Picture BarBlock(std::uint32_t colour) {
    constexpr std::int32_t kSide = 22;
    Picture picture(kSide, kSide, colour);
    picture.Fill(0, 0, 1, kSide, ShadeColour(colour, 0.8f));
    picture.Fill(1, 0, 4, kSide, ShadeColour(colour, 1.35f));
    picture.Fill(kSide - 4, 0, kSide - 1, kSide, ShadeColour(colour, 0.7f));
    picture.Fill(kSide - 1, 0, kSide, kSide, ShadeColour(colour, 0.45f));
    return picture;
}

Picture Ribbon(const Medal& medal) {
    Picture picture(14, 21, medal.cloth);
    picture.Fill(6, 0, 8, 21, ShadeColour(medal.cloth, 1.5f));
    picture.Fill(0, 18, 14, 21, medal.metal);
    return picture;
}

} // namespace

std::vector<NamedPicture> RosterPictureFiles() {
    std::vector<NamedPicture> files;
    const auto add = [&files](std::string name, Picture picture) {
        files.push_back({std::move(name), std::move(picture)});
    };
    add("menus/soldierdetail/soldier_detail_tavo.bmp", Page());
    add("menus/soldierdetail/stats_field.bmp", StatsField());
    add("menus/gizmos/side_selection_0.bmp", LitSwitch(kAlliedSwitch, kAlliedSwitchFace));
    add("menus/gizmos/side_selection_1.bmp", LitSwitch(kAxisSwitch, kAxisSwitchFace));
    add("menus/gizmos/scroll_arrow_l.bmp", LitArrow(kMedalKindDown, true));
    add("menus/gizmos/scroll_arrow_r.bmp", LitArrow(kMedalKindUp, false));
    add("menus/gizmos/surrender_icon.bmp", SurrenderIcon());
    // A bar shows the lower part of its block, as high as the rating.
    for (const auto& [block, colour] :
         {std::pair{"blue", kBlueBarColour}, std::pair{"green", kGreenBarColour}, std::pair{"red", kRedBarColour}}) {
        add(std::string("menus/gizmos/") + block + "_block.bmp", BarBlock(colour));
    }
    std::map<std::string, bool> ribbonsAdded;
    for (const auto& nation : kMedals) {
        for (const Medal& medal : nation) {
            add(std::string("menus/medals/") + medal.large + ".bmp", LargeMedal(medal));
            if (!ribbonsAdded[medal.ribbon]) {
                ribbonsAdded[medal.ribbon] = true;
                add(std::string("menus/medals/") + medal.ribbon + ".bmp", Ribbon(medal));
            }
        }
    }
    return files;
}

} // namespace datakit
