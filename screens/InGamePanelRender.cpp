#include "screens/InGamePanel.h"

#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "net/NetManager.h"
#include "screens/InGamePanelLayout.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <cstdio>

namespace screens {
namespace {

using namespace panel_layout;

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::int32_t kCentred = QN_Util::Font2::kDrawCentre | QN_Util::Font2::kDrawLinear;
constexpr std::int32_t kRight = QN_Util::Font2::kDrawRight | QN_Util::Font2::kDrawLinear;
constexpr std::int32_t kLeft = QN_Util::Font2::kDrawLinear;
constexpr float kDistanceScale = 0.8f;
constexpr int kMetersText = 19;
constexpr int kFirstWeatherText = 20;
constexpr std::int32_t kWeathers = 6;
// The middle of a soldier card's name room, between its top edge and its lights. The face's capitals fill their line
// from its second row: a name centred a row higher would lay its top row on the card's edge, where it is lost (MITCHELL
// reads as HITCHELL).
constexpr std::int32_t kNameMiddle = 5;

const QN_Util::String& Text(int id) {
    static const std::array<QN_Util::String, 1 + kWeathers> texts = [] {
        std::array<QN_Util::String, 1 + kWeathers> made;
        for (int k = 0; k <= kWeathers; ++k) {
            made[static_cast<std::size_t>(k)] = QN_Util::String::FromResource(kMetersText + k);
        }
        return made;
    }();
    return texts[static_cast<std::size_t>(id - kMetersText)];
}

void Draw(QN_Util::Font2& font, const QN_Util::String& text, std::int32_t x, std::int32_t y, float scale,
          std::int32_t flags) {
    font.DrawText(text, x, y, scale, scale, flags);
}

// The count at full size, or narrowed to the room between the ammunition icon and the count's right end: the default
// face is wider than the one the cards were drawn for, and a machine gun's thousands of rounds would run into the
// icon.
float AmmunitionCountWidthScale(const QN_Util::Font2& font, const QN_Util::String& count) {
    constexpr float kRoom = kAmmunitionCountRight - kAmmunitionIconRight - 1;
    std::int32_t width = 0;
    std::int32_t height = 0;
    font.MeasureText(count, width, height);
    return static_cast<float>(width) > kRoom ? kRoom / static_cast<float>(width) : 1.0f;
}

} // namespace

QN_Util::String BattleClockMinutes(std::int32_t clockMs) {
    return QN_Util::String::FromInt(clockMs / 60000);
}

QN_Util::String BattleClockSeconds(std::int32_t clockMs) {
    char seconds[8];
    std::snprintf(seconds, sizeof seconds, ":%02d", (clockMs / 1000) % 60);
    return seconds;
}

void InGamePanel::Render() {
    GameWindowClass::Render();
    DrawTexts();
    if (frameShown && selectionFrame) {
        selectionFrame->Draw(QN_Util::Bitmap::kFilterPoint);
    }
}

void InGamePanel::DrawTexts() const {
    QN_Util::Font2* font = QN_Util::DefaultFontSmallBold.Get();
    if (font == nullptr) {
        return;
    }
    const std::uint32_t colour = font->colour;
    font->colour = kBlack;
    if (distanceShown) {
        // Truncated toward zero, as the leg's length is read out in whole units.
        Draw(*font, QN_Util::String::FromInt(static_cast<std::int32_t>(distance)) + " " + Text(kMetersText), 511, 634,
             kDistanceScale, kCentred);
    }
    if (QN_AI::CurrentSelection.GetSelectedGroup() != nullptr) {
        Draw(*font, groupText1, 511, 647, 1.0f, kCentred);
        Draw(*font, groupText2, 511, 659, 1.0f, kCentred);
        for (std::int32_t slot = 0; slot < kSoldierSlots; ++slot) {
            const battle::soldier* member = battle::soldier_at(soldierList[static_cast<std::size_t>(slot)]);
            if (member == nullptr) {
                continue;
            }
            const Point at = SoldierSlotAt(slot);
            font->colour = kBlack;
            Draw(*font, soldierSlots[static_cast<std::size_t>(slot)].name, at.x + 55, at.y + kNameMiddle, 1.0f,
                 kCentred);
            font->colour = kWhite;
            const std::int32_t rounds =
                member->ammunition_of_slot(member->slot_in_use(battle::kNone), member->kind_in_use());
            const QN_Util::String count = QN_Util::String::FromInt(rounds);
            font->DrawText(count, at.x + kAmmunitionCountRight, at.y + 34, AmmunitionCountWidthScale(*font, count),
                           1.0f, kRight);
        }
    }
    font->colour = kBlack;
    const std::int32_t clock = QN_Net::TheNetManager != nullptr ? QN_Net::TheNetManager->gameClock : 0;
    Draw(*font, BattleClockMinutes(clock), 480, 682, 1.0f, kRight);
    Draw(*font, BattleClockSeconds(clock), 483, 682, 1.0f, kLeft);
    const std::int32_t weather = battle::scenario_instance != nullptr ? battle::scenario_instance->weather : -1;
    if (weather >= 0 && weather < kWeathers) {
        Draw(*font, Text(kFirstWeatherText + weather), 516, 682, 1.0f, kLeft);
    }
    font->colour = colour;
}

} // namespace screens
