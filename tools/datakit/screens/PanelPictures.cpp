/*
 * Paints the battle panel's pictures from rectangles, gradients, bevels and short labels, and
 * returns each with its path. The page comes first, then a table whose rows give a size, a face
 * colour and a style, which PaintEntry uses to pick the painter. Rank patches, group icons and the
 * gun are built outside the table by functions of their own. The painters share only constants, so
 * what matters is the order of steps within one picture, where later fills cover earlier ones.
 */
#include "tools/datakit/screens/PanelPictures.h"

#include "tools/datakit/scenarios/SampleDatabases.h"
#include "tools/datakit/screens/InterfacePictures.h"

#include <algorithm>
#include <array>
#include <map>

namespace datakit {
namespace {

// Picks the painter in PaintEntry; a new value needs a case there, or its picture comes back
// unpainted.
enum class Look { Lamp, Button, Frame, Monitor };

struct PanelPicture {
    const char* file;
    std::int32_t width;
    std::int32_t height;
    Look look;
    // Colour as 0xRRGGBB, from which the painters derive their shades. For a Monitor it also picks
    // the layout: kCardFace gives the soldier's card, another colour gives scan lines.
    std::uint32_t face;
    // Drawn by lamps and buttons only; the frame and monitor painters ignore it.
    const char* label;
};

constexpr std::uint32_t kInk = 0x101010;
constexpr std::uint32_t kPanelFace = 0x8C8464;
constexpr std::uint32_t kBoardFace = 0x4C5038;
constexpr std::uint32_t kScreenFace = 0x202A1C;
// The soldier's card: his name in black on it, his rounds in white on its dark foot.
constexpr std::uint32_t kCardFace = 0xD8D0B0;
// The soldier monitor is 43 rows high, so its dark foot takes the nine rows 34 to 42.
constexpr std::int32_t kCardFootTop = 34;

// The size must change with the rows: with fewer than 49, the last entries would be zeroed, and
// their null file could not become a std::string.
constexpr std::array<PanelPicture, 49> kPictures = {{
    {"menus/ingame/group_monitor.bmp", 83, 31, Look::Monitor, kScreenFace, ""},
    {"menus/ingame/soldier_monitor.bmp", 105, 43, Look::Monitor, kCardFace, ""},
    {"menus/ingame/highlighter.bmp", 38, 31, Look::Frame, 0xF0F0F0, ""},
    {"menus/ingame/soldier_selection.bmp", 111, 49, Look::Frame, 0xF0D030, ""},
    {"menus/gizmos/assault_icon.bmp", 22, 9, Look::Lamp, 0xC03020, "AS"},
    {"menus/gizmos/march_icon.bmp", 22, 9, Look::Lamp, 0xE08020, "MA"},
    {"menus/gizmos/caution_icon.bmp", 22, 9, Look::Lamp, 0xE0D040, "CA"},
    {"menus/gizmos/defend_icon.bmp", 22, 9, Look::Lamp, 0x3060C0, "DE"},
    {"menus/gizmos/ambush_icon.bmp", 22, 9, Look::Lamp, 0x306030, "AM"},
    {"menus/gizmos/hide_icon.bmp", 22, 9, Look::Lamp, 0x6C6C6C, "HI"},
    {"menus/gizmos/fire_icon.bmp", 22, 9, Look::Lamp, 0xF04040, "FI"},
    {"menus/gizmos/smoke_icon.bmp", 22, 9, Look::Lamp, 0xB0B0B0, "SM"},
    {"menus/gizmos/status_light_g.bmp", 45, 10, Look::Lamp, 0x30C030, ""},
    {"menus/gizmos/status_light_y.bmp", 45, 10, Look::Lamp, 0xE0D030, ""},
    {"menus/gizmos/status_light_b.bmp", 45, 10, Look::Lamp, 0x3050E0, ""},
    {"menus/gizmos/status_light_r.bmp", 45, 10, Look::Lamp, 0xE03030, ""},
    {"menus/gizmos/status_light_w.bmp", 45, 10, Look::Lamp, 0xF0F0F0, ""},
    {"menus/gizmos/warning_1.bmp", 22, 9, Look::Lamp, 0xFF6010, "!"},
    {"menus/gizmos/green_ind.bmp", 6, 6, Look::Lamp, 0x30D030, ""},
    {"menus/gizmos/orange_ind.bmp", 6, 6, Look::Lamp, 0xF08020, ""},
    {"menus/gizmos/red_ind.bmp", 6, 6, Look::Lamp, 0xE02020, ""},
    {"menus/gizmos/black_ind.bmp", 6, 6, Look::Lamp, 0x202020, ""},
    {"menus/gizmos/d-blue_m.bmp", 50, 10, Look::Lamp, 0x2030A0, ""},
    {"menus/gizmos/l-blue_m.bmp", 50, 10, Look::Lamp, 0x60A0F0, ""},
    {"menus/gizmos/d-green_m.bmp", 50, 10, Look::Lamp, 0x208030, ""},
    {"menus/gizmos/l-green_m.bmp", 50, 10, Look::Lamp, 0x70D070, ""},
    {"menus/gizmos/yellow_m.bmp", 50, 10, Look::Lamp, 0xE8D840, ""},
    {"menus/gizmos/orange_m.bmp", 50, 10, Look::Lamp, 0xF09030, ""},
    {"menus/gizmos/red_m.bmp", 50, 10, Look::Lamp, 0xD82828, ""},
    {"menus/gizmos/green_health.bmp", 39, 10, Look::Lamp, 0x40C040, ""},
    {"menus/gizmos/orange_health.bmp", 39, 10, Look::Lamp, 0xE89030, ""},
    {"menus/gizmos/red_health.bmp", 39, 10, Look::Lamp, 0xD03030, ""},
    {"menus/gizmos/black_health.bmp", 39, 10, Look::Lamp, 0x282828, ""},
    {"menus/gizmos/ap.bmp", 14, 9, Look::Lamp, 0xC8B080, "AP"},
    {"menus/gizmos/he.bmp", 14, 9, Look::Lamp, 0xC8B080, "HE"},
    {"menus/gizmos/ht.bmp", 14, 9, Look::Lamp, 0xC8B080, "HT"},
    {"menus/gizmos/sk.bmp", 14, 9, Look::Lamp, 0xC8B080, "SK"},
    {"menus/gizmos/sc.bmp", 14, 9, Look::Lamp, 0xC8B080, "SC"},
    {"menus/gizmos/panzerfaust.bmp", 26, 9, Look::Lamp, 0x6C7040, "PF"},
    {"menus/gizmos/us_grenade.bmp", 22, 9, Look::Lamp, 0x506030, "GR"},
    {"menus/gizmos/ge_grenade.bmp", 22, 9, Look::Lamp, 0x707050, "GR"},
    {"menus/gizmos/smoke_grenade.bmp", 16, 9, Look::Lamp, 0xB8B8B8, "S"},
    {"menus/gizmos/surrender_h.bmp", 30, 33, Look::Button, 0xE8E8E0, "X"},
    {"menus/gizmos/start_1.bmp", 30, 33, Look::Button, 0x4C9C3C, "GO"},
    {"menus/gizmos/jumpmap_1.bmp", 30, 33, Look::Button, 0x5C8CA0, "MAP"},
    {"menus/gizmos/view_brief.bmp", 30, 33, Look::Button, 0xC0A060, "B"},
    {"menus/gizmos/support_air_g.bmp", 37, 32, Look::Button, 0x6C8CC0, "AIR"},
    {"menus/gizmos/support_artillery_g.bmp", 37, 32, Look::Button, 0xA07040, "ART"},
    {"menus/gizmos/support_naval_g.bmp", 37, 32, Look::Button, 0x4C6C9C, "NAV"},
}};

constexpr std::array<const char*, 7> kNations{"us", "br", "cn", "fr", "h", "ss", "fj"};
// Order matters: RankPicture gives the first five stripes and the rest bars, and counts them from
// the position here.
constexpr std::array<const char*, 8> kRanks{"pvt", "cpl", "sgt", "ssgt", "msgt", "2lt", "1lt", "cpt"};
// Runs parallel to kNations: the same index gives a nation's file prefix and its cloth.
constexpr std::array<std::uint32_t, 7> kNationCloth{0x6C6440, 0x7C6C44, 0x4C4030, 0x3C4C7C,
                                                    0x5C6454, 0x4C5444, 0x7C7C5C};
// Added to the German icons' numbers, so that type 0 becomes 101.bmp where the Allied one is
// 1.bmp.
constexpr std::int32_t kGermanIconBase = 100;

void PaintLamp(Picture& picture, const PanelPicture& entry) {
    const PictureRect all{0, 0, entry.width, entry.height};
    picture.Fill(0, 0, entry.width, entry.height, ShadeColour(entry.face, 0.35f));
    // Inset by one pixel, which leaves the dark fill showing as a rim around the lit face.
    FillGradient(picture, {1, 1, entry.width - 1, entry.height - 1}, ShadeColour(entry.face, 1.3f), entry.face);
    // The 6 x 6 indicators are too small for a bevel and keep just the dark rim; the lamps 9 or 10
    // rows high get one.
    if (entry.width > 8 && entry.height > 8) {
        DrawBevel(picture, all, 1, true);
    }
    const std::int32_t width = LabelWidth(entry.label);
    // The label sits at the right end with one column free, and starts at the left edge if it is
    // too wide. It is centred as seven rows high: a lamp of 9 or 10 rows starts it at row 1, and
    // the clamp keeps it from starting above the picture.
    picture.Label(std::max(entry.width - width - 1, 0), std::max((entry.height - 7) / 2, 0), entry.label, kInk);
}

// Draws two nested one-pixel rings, the second a pixel further in, which together make a border
// two pixels thick. The inside is never filled and keeps the colour a new Picture starts with.
void PaintFrame(Picture& picture, const PanelPicture& entry) {
    // Black is transparent: only the border shows over what lies under it.
    for (std::int32_t edge = 0; edge < 2; ++edge) {
        picture.Fill(edge, edge, entry.width - edge, edge + 1, entry.face);
        picture.Fill(edge, entry.height - edge - 1, entry.width - edge, entry.height - edge, entry.face);
        picture.Fill(edge, edge, edge + 1, entry.height - edge, entry.face);
        picture.Fill(entry.width - edge - 1, edge, entry.width - edge, entry.height - edge, entry.face);
    }
}

void PaintMonitor(Picture& picture, const PanelPicture& entry) {
    picture.Fill(0, 0, entry.width, entry.height, entry.face);
    // The face colour alone tells the soldier's card from the group monitor, so a new card colour
    // has to go through kCardFace, which the table row uses too.
    if (entry.face == kCardFace) {
        picture.Fill(0, kCardFootTop, entry.width, entry.height, kScreenFace);
    } else {
        // Faint scan lines of a lit screen.
        for (std::int32_t y = 3; y < entry.height - 2; y += 3) {
            picture.Fill(2, y, entry.width - 2, y + 1, ShadeColour(entry.face, 1.4f));
        }
    }
    // Comes last because the fills above, the card's foot among them, reach the picture's edges
    // and would cover it.
    DrawBevel(picture, {0, 0, entry.width, entry.height}, 1, false);
}

Picture PaintEntry(const PanelPicture& entry) {
    Picture picture(entry.width, entry.height);
    switch (entry.look) {
        case Look::Lamp:
            PaintLamp(picture, entry);
            break;
        case Look::Button:
            PaintButton(picture, {0, 0, entry.width, entry.height}, entry.face, entry.label, kButtonLabelInk);
            break;
        case Look::Frame:
            PaintFrame(picture, entry);
            break;
        case Look::Monitor:
            PaintMonitor(picture, entry);
            break;
    }
    return picture;
}

// The strip: the group board on the left, the console with the clock's and the weather's window and the buttons'
// wells in the middle, the soldier board on the right.
Picture PanelPage() {
    Picture page(1024, 149);
    // Painted from back to front: the panel fills the whole page, and the boards, windows and
    // wells then go on top of it.
    PaintPanel(page, {0, 0, 1024, 149}, kPanelFace);
    PaintPanel(page, {3, 6, 438, 146}, kBoardFace);
    PaintPanel(page, {586, 6, 1021, 146}, kBoardFace);
    page.Fill(444, 10, 580, 48, 0xD8D0B0);
    DrawBevel(page, {444, 10, 580, 48}, 1, false);
    page.Fill(444, 58, 580, 72, 0xD8D0B0);
    DrawBevel(page, {444, 58, 580, 72}, 1, false);
    page.Fill(450, 78, 576, 148, ShadeColour(kPanelFace, 0.7f));
    page.Label(448, 2, "ORDERS", kInk);
    // The start, map, briefing and surrender buttons at rest: they draw only when pressed or lit.
    constexpr std::array<const char*, 4> kRestingLabels{"GO", "MAP", "B", "X"};
    for (std::int32_t n = 0; n < 4; ++n) {
        // Each button is 30 x 33, the size of its picture in kPictures. The lefts are 452, 482,
        // 512 and 542, so the last ends at 572, inside the well that ends at 576.
        const std::int32_t left = 452 + 30 * n;
        PaintButton(page, {left, 80, left + 30, 113}, 0x6C6C5C, kRestingLabels[static_cast<std::size_t>(n)],
                    kButtonLabelInk);
    }
    return page;
}

// A shoulder patch: the nation's cloth with the rank's stripes or bars.
Picture RankPicture(std::size_t nation, std::size_t rank) {
    Picture picture(9, 18, kNationCloth[nation]);
    const std::uint32_t braid = rank < 5 ? 0xE0C860 : 0xE8E8E8;
    // Ranks 0 to 4 get one to five thin gold stripes, ranks 5 to 7 one to three thicker pale bars.
    // So msgt, index 4, has five stripes, and 2lt, index 5, starts again with one bar.
    const std::int32_t stripes = rank < 5 ? static_cast<std::int32_t>(rank) + 1 : static_cast<std::int32_t>(rank) - 4;
    for (std::int32_t n = 0; n < stripes; ++n) {
        // A step of three rows puts the fifth stripe at row 15, still inside the 18-row patch; a
        // sixth would start at row 18 and fall outside.
        const std::int32_t y = 3 + 3 * n;
        picture.Fill(1, y, 8, y + (rank < 5 ? 1 : 2), braid);
    }
    return picture;
}

// The group type's tactical sign and tag on its side's colour: blue for the Allies, red for the Germans.
Picture GroupIcon(bool allied, std::size_t type) {
    const std::string tag = SampleGroupTag(allied ? Side::Allied : Side::German, type);
    const std::uint32_t field = allied ? 0x7CA0D8 : 0xD87C70;
    Picture picture(38, 31, 0x202020);
    // One pixel short on every side, so the dark ground stays visible as an outline.
    picture.Fill(1, 1, 37, 30, field);
    // Four one-pixel strips make the hollow box of the sign, and the tag is then centred on column
    // 19, the middle of the 38.
    picture.Fill(6, 6, 32, 7, kInk);
    picture.Fill(6, 24, 32, 25, kInk);
    picture.Fill(6, 6, 7, 25, kInk);
    picture.Fill(31, 6, 32, 25, kInk);
    picture.Label(19 - LabelWidth(tag) / 2, 12, tag, kInk);
    return picture;
}

// The sample weapons' picture: a rifle's profile.
Picture GunPicture() {
    Picture picture(105, 15, 0xC8C0A0);
    // The barrel runs from column 10 to 95; the brown stock below its left end makes the muzzle
    // point right.
    picture.Fill(10, 6, 95, 8, 0x303030);
    picture.Fill(30, 8, 60, 10, 0x6C4C2C);
    picture.Fill(10, 8, 28, 13, 0x6C4C2C);
    picture.Fill(44, 10, 47, 13, 0x303030);
    return picture;
}

} // namespace

std::vector<NamedPicture> PanelPictureFiles() {
    std::vector<NamedPicture> files;
    // Takes both arguments by value and moves them into the list, so a freshly painted picture is
    // not copied here.
    const auto add = [&files](std::string name, Picture picture) {
        files.push_back({std::move(name), std::move(picture)});
    };
    add("menus/ingame/ingamescreen.bmp", PanelPage());
    for (const PanelPicture& entry : kPictures) {
        add(entry.file, PaintEntry(entry));
    }
    for (std::size_t nation = 0; nation < kNations.size(); ++nation) {
        for (std::size_t rank = 0; rank < kRanks.size(); ++rank) {
            // Seven nations by eight ranks give 56 patches, named like menus/ranks/us_pvt.bmp.
            add(std::string("menus/ranks/") + kNations[nation] + "_" + kRanks[rank] + ".bmp",
                RankPicture(nation, rank));
        }
    }
    for (std::size_t type = 0; type < kSampleGroupTypes; ++type) {
        // File numbers start at 1 while types start at 0.
        const auto number = static_cast<std::int32_t>(type) + 1;
        add("menus/usgroupicons/" + std::to_string(number) + ".bmp", GroupIcon(true, type));
        add("menus/gegroupicons/" + std::to_string(kGermanIconBase + number) + ".bmp", GroupIcon(false, type));
    }
    add("menus/guns/0.bmp", GunPicture());
    return files;
}

} // namespace datakit
