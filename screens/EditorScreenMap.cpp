#include "screens/EditorScreen.h"

#include "ai/MapManager.h"

#include <algorithm>

namespace screens {
namespace {

constexpr std::int32_t kMajorValue = 4;
constexpr std::int32_t kMinorValue = 2;
constexpr std::int32_t kNoSide = 2;

} // namespace

void EditorScreen::PlaceVictoryLocation(std::int32_t column, std::int32_t row) {
    RVI::CMapManager* maps = RVI::theMapManager;
    if (maps == nullptr || tool < 0 || tool >= kFirstSquareTool) {
        return;
    }
    // Tools 0-5: Allied, Axis and neutral locations, each major then minor.
    const std::int32_t control = tool / 2;
    const std::int32_t value = tool % 2 == 0 ? kMajorValue : kMinorValue;
    const RVI::CMapCell cell = maps->GetCell({column, row});
    if (cell.locationControl == control && cell.locationValue == value) {
        maps->ClearCell({column, row});
    } else {
        maps->SetCellValues({column, row}, {control, control, value});
    }
}

void EditorScreen::PaintDeploymentSquare(std::int32_t column, std::int32_t row) {
    RVI::CMapManager* maps = RVI::theMapManager;
    if (maps == nullptr || tool < kFirstSquareTool || tool > kClearSquareTool) {
        return;
    }
    // A held button paints each cell it crosses once.
    if (lastPainted.tool == tool && lastPainted.column == column && lastPainted.row == row) {
        return;
    }
    lastPainted = {tool, column, row};
    const std::int32_t paintedSide = tool == kClearSquareTool ? kNoSide : tool - kFirstSquareTool;
    // The map refuses a square next to one of the other side; it stays as it was.
    maps->SetCell({column, row, 1, paintedSide});
}

bool EditorScreen::SideHasPlayableGroup(std::int32_t playSide) const {
    const auto s = static_cast<std::size_t>(playSide);
    const auto hasEntries = [](const RVI::GroupList& list) { return !list.IsEmpty(); };
    if (std::any_of(battle.force[s].begin(), battle.force[s].end(), hasEntries)) {
        return true;
    }
    // A side with only a reserve can play when it can buy at least one of its types.
    const std::int32_t points = battle.purchasePoints[s];
    for (const RVI::GroupList& list : battle.reserve[s]) {
        for (int e = 0; e < list.GetCount(); ++e) {
            if (RVI::GetGroupTypeCost(list.GetEntry(e).groupType) <= points) {
                return true;
            }
        }
    }
    return false;
}

std::int32_t EditorScreen::CountDeploymentSquares(std::int32_t squareSide) const {
    const RVI::CMapManager* maps = RVI::theMapManager;
    if (maps == nullptr) {
        return 0;
    }
    const std::vector<RVI::CMapCell> cells = maps->GetCells();
    return static_cast<std::int32_t>(std::count_if(
        cells.begin(), cells.end(), [squareSide](const RVI::CMapCell& cell) { return cell.GetOwner() == squareSide; }));
}

} // namespace screens
