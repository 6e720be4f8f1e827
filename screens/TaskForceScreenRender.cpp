/*
 * Draws the task force screen from back to front: the base window, the two group lists of the
 * viewed slot, that slot's points, and the fade last so that it lies over the rest. The lists and
 * the points pick their data by `viewedSlot` and are skipped when their font is missing or the
 * slot is out of range. The two lists share one row routine and differ in their column positions
 * and scroll offsets.
 */
#include "screens/TaskForceScreen.h"

#include "gamedata/DatabaseLookups.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace screens {
namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
constexpr float kListScale = 0.38f;
constexpr float kPointsScale = 0.5f;
constexpr std::int32_t kPointsX = 225;
constexpr std::int32_t kPointsY = 345;
constexpr std::int32_t kLeft = QN_Util::Font2::kDrawLinear;
constexpr std::int32_t kRight = QN_Util::Font2::kDrawRight | QN_Util::Font2::kDrawLinear;

struct ListColumns {
    std::int32_t name;
    std::int32_t cost;
    std::int32_t count;
    // Where the reserve count goes; 0 for a list without one.
    std::int32_t reserve;
};
constexpr ListColumns kAvailableColumns{361, 546, 576, 606};
constexpr ListColumns kChosenColumns{686, 866, 901, 0};

// `top` is the entry shown on the first row. Drawing stops at the end of the list or kRows entries
// after `top`, whichever comes first. With a `top` of -2 the loop starts at entry 0, but y still
// counts from `top`, so entry 0 lands on the third row.
void DrawList(QN_Util::Font2& font, const RVI::GroupList& list, std::int32_t top, const ListColumns& columns) {
    const std::int32_t end = std::min(list.GetCount(), top + TaskForceScreen::kRows);
    for (std::int32_t index = std::max(0, top); index < end; ++index) {
        const RVI::GroupList::Entry& entry = list.GetEntry(index);
        const std::int32_t y = TaskForceScreen::kListTop + (index - top) * TaskForceScreen::kLineHeight;
        font.DrawText(RV_GameSystem::GroupDatabase::GetName(entry.groupType), columns.name, y, kListScale, kListScale,
                      kLeft);
        font.DrawText(QN_Util::String::FromInt(RVI::GetGroupTypeCost(entry.groupType)), columns.cost, y, kListScale,
                      kListScale, kRight);
        font.DrawText(QN_Util::String::FromInt(entry.count), columns.count, y, kListScale, kListScale, kRight);
        if (columns.reserve != 0 && entry.reserveCount > 0) {
            const std::string reserve = "(" + std::to_string(entry.reserveCount) + ")";
            font.DrawText(QN_Util::String(reserve.c_str()), columns.reserve, y, kListScale, kListScale, kRight);
        }
    }
}

} // namespace

void TaskForceScreen::Render() {
    GameWindowClass::Render();
    DrawLists();
    // A negative slot turns into a huge unsigned value here, so the one comparison below rejects
    // both ends.
    const auto slot = static_cast<std::size_t>(viewedSlot);
    if (pointsFont && slot < forces.points.size()) {
        pointsFont->colour = kOpaqueBlack;
        pointsFont->DrawText(QN_Util::String::FromInt(forces.points[slot]), kPointsX, kPointsY, kPointsScale,
                             kPointsScale, kRight);
    }
    RenderFade();
}

void TaskForceScreen::DrawLists() {
    const auto slot = static_cast<std::size_t>(viewedSlot);
    if (!listFont || slot >= forces.chosen.size()) {
        return;
    }
    listFont->colour = kOpaqueBlack;
    DrawList(*listFont, forces.available[slot], availableTop, kAvailableColumns);
    DrawList(*listFont, forces.chosen[slot], chosenTop, kChosenColumns);
}

} // namespace screens
