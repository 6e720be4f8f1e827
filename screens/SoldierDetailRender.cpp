/*
 * Draws by hand what the gadgets don't show: the large medal, each row's name, ribbons, bars and
 * counts, and the stock of the chosen medal. Render runs this between the base window's drawing
 * and the fade. The selection, medalKind and cached names come from the input and fill code, while
 * ratings and medals are read from the soldier records on each draw, so an award shows at once.
 * The bitmaps are shared between rows, so each is placed immediately before it is drawn.
 */
#include "screens/SoldierDetailScreen.h"

#include "battle/records/BattleTables.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "gamedata/TypeTables.h"
#include "screens/SoldierDetailLayout.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <array>

namespace screens {
namespace {

using namespace roster_layout;

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::int32_t kCentred = QN_Util::Font2::kDrawCentre | QN_Util::Font2::kDrawLinear;
constexpr float kNumberScale = 0.4f;
constexpr std::int32_t kBarWidth = 22;
constexpr std::int32_t kBarStep = 26;
constexpr std::int32_t kRibbonStep = 17;

// The bars after the state bar, left to right: the rating each shows; the surrender icon replaces the second.
constexpr std::array<int, kBars - 1> kBarRatings{6, 2, 3, 4, 5, 7};
constexpr int kSteadyRating = 5;
constexpr int kSurrenderRating = 2;

// The fonts' colour is shared: each draw leaves it as it found it.
void DrawText(QN_Util::Font2& font, const QN_Util::String& text, std::int32_t x, std::int32_t y, float scale,
              std::int32_t flags, std::uint32_t colour) {
    const std::uint32_t was = font.colour;
    font.colour = colour;
    font.DrawText(text, x, y, scale, scale, flags);
    font.colour = was;
}

} // namespace

// Expects the picture's destination to hold the full bar and shortens it in place. The caller must
// set it again before every call, or the next bar would be cut from the shortened one. A value
// outside 0-999 draws nothing.
void SoldierDetailScreen::SetBar(QN_Util::Bitmap& picture, std::int32_t value) {
    if (value < 0 || value > kBarFull) {
        return;
    }
    picture.destination = BarDestination(picture.destination, value);
    picture.source = BarSource(value);
    picture.dirty = true;
    picture.Draw(QN_Util::Bitmap::kFilterPoint);
}

// Gives -1 when no type is selected or its nation is not 0-4. Render then draws no large medal and
// DrawRow no ribbons, so neither indexes the picture tables with it.
std::int32_t SoldierDetailScreen::SelectedNation() const {
    const RV_GameSystem::GroupRecord* type = battle::group_type(selectedType);
    const std::int32_t nation = type != nullptr ? (*type)[RV_GameSystem::group_slot::kNation] : -1;
    return nation >= 0 && nation < kNations ? nation : -1;
}

void SoldierDetailScreen::Render() {
    // The base comes first so that the drawing below lies over it, and RenderFade comes last so
    // that the fade covers everything.
    GameWindowClass::Render();
    if (const std::int32_t nation = SelectedNation(); nation >= 0 && medalKind >= 0 && medalKind < kMedalKinds) {
        if (QN_Util::Bitmap* medal =
                medals[static_cast<std::size_t>(nation)][static_cast<std::size_t>(medalKind)].Get()) {
            medal->destination = kMedalRect;
            medal->dirty = true;
            medal->Draw(QN_Util::Bitmap::kFilterLinear);
        }
    }
    DrawRows();
    const battle::scenario* battle = battle::scenario_instance;
    if (QN_Util::Font2* font = QN_Util::DefaultFontLargeBold.Get(); font != nullptr && QN_Util::DefaultFontSmallBold) {
        // The stock belongs to the side on show, which may be the opponent's, and reads 0 when
        // there is no battle.
        const std::int32_t left = battle != nullptr ? battle->medals_left(ShownSide(), medalKind) : 0;
        DrawText(*font, QN_Util::String::FromInt(left), 50, 386, kNumberScale, kCentred, kBlack);
    }
    RenderFade();
}

void SoldierDetailScreen::DrawRows() {
    for (std::int32_t row = 0; row < rowCount; ++row) {
        // A row whose soldier can't be looked up is passed over; the others keep their places.
        if (const battle::soldier* member = battle::soldier_at(rows[static_cast<std::size_t>(row)].soldier)) {
            DrawRow(*member, row);
        }
    }
}

void SoldierDetailScreen::DrawRow(const battle::soldier& member, std::int32_t row) {
    const Point at = RowOrigin(row);
    if (QN_Util::Font2* font = QN_Util::DefaultFontSmallBold.Get()) {
        DrawText(*font, names[static_cast<std::size_t>(row)], at.x + 24, at.y + 1, 1.0f, QN_Util::Font2::kDrawLinear,
                 kBlack);
    }
    const std::int32_t nation = SelectedNation();
    std::int32_t ribbon = 0;
    // Testing the nation in the loop condition ends the loop before -1 could be used as an index.
    for (std::int32_t kind = 0; nation >= 0 && kind < kMedalKinds; ++kind) {
        QN_Util::Bitmap* picture = ribbons[static_cast<std::size_t>(nation)][static_cast<std::size_t>(kind)].Get();
        if (picture == nullptr || member.facts.medals[static_cast<std::size_t>(kind)] <= 0) {
            continue;
        }
        // The counter moves only for ribbons that are drawn, so they close up to the left: a man
        // holding kinds 0 and 3 has them at offsets 455 and 472.
        const std::int32_t left = at.x + 455 + kRibbonStep * ribbon++;
        picture->destination = {left, at.y + 4, left + 14, at.y + 25};
        picture->dirty = true;
        picture->Draw(QN_Util::Bitmap::kFilterPoint);
    }
    const auto block = [this](BarColour colour) {
        switch (colour) {
            case BarColour::Blue:
                return blueBlock.Get();
            case BarColour::Green:
                return greenBlock.Get();
            default:
                return redBlock.Get();
        }
    };
    const auto bar = [&](std::int32_t left, QN_Util::Bitmap* picture, std::int32_t value) {
        if (picture != nullptr) {
            // Restores the full rectangle each time, because several bars share one block and
            // SetBar shortens it.
            picture->destination = {left, at.y + kBarTop, left + kBarWidth, at.y + kBarBottom};
            SetBar(*picture, value);
        }
    };
    bar(at.x + 123, block(LifeBarColour(member.life_state)), LifeBarValue(member.life_state));
    for (std::size_t n = 0; n < kBarRatings.size(); ++n) {
        const int rating = kBarRatings[n];
        // Offsets run 149, 175, 201 and so on; the state bar at 123 is one step before the first.
        const std::int32_t left = at.x + 149 + kBarStep * static_cast<std::int32_t>(n);
        const BarColour colour =
            rating == kSteadyRating ? BarColour::Green : ColourOfChange(member.facts.gain_of(rating));
        const std::int32_t value = member.facts.ratings[static_cast<std::size_t>(rating)];
        // The battle marks a man who gave himself up as out of action.
        if (rating == kSurrenderRating && member.out_of_action != 0 && surrenderIcon) {
            surrenderIcon->destination = {left, at.y + kBarTop, left + kBarWidth, at.y + kBarBottom};
            surrenderIcon->dirty = true;
            surrenderIcon->Draw(QN_Util::Bitmap::kFilterPoint);
            continue;
        }
        bar(left, block(colour), value);
    }
    if (QN_Util::Font2* font = QN_Util::DefaultFontLargeBold.Get()) {
        const auto& kills = member.facts.action_counts;
        const auto number = [&](std::int32_t x, std::int32_t count) {
            DrawText(*font, QN_Util::String::FromInt(count), x, at.y + 16, kNumberScale, kCentred, kWhite);
        };
        // Five counters fold into three numbers: counts of 2, 1, 0, 4 and 3 show as 7, 3 and 0.
        number(at.x + 346, kills[3] + kills[4]);
        number(at.x + 394, kills[0] + kills[1]);
        number(at.x + 442, kills[2]);
    }
}

} // namespace screens
