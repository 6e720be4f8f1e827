#pragma once

#include "gamedata/GroupList.h"
#include "util/String.h"

#include <array>
#include <cstdint>

namespace screens {

inline constexpr int kEditorSides = 2;
// The group types come on three tabs: infantry, guns and the rest.
inline constexpr int kEditorTabs = 3;
inline constexpr int kSupportSlots = 9;
inline constexpr std::int32_t kMaxSupportCount = 9;
// Each side's texts in its own outcome order: major victory, minor victory, draw, minor defeat, major defeat.
inline constexpr int kVictoryOutcomes = 5;

using VictoryTexts = std::array<std::array<QN_Util::String, kVictoryOutcomes>, kEditorSides>;
using BriefingTexts = std::array<QN_Util::String, kEditorSides>;
using TabLists = std::array<std::array<RVI::GroupList, kEditorTabs>, kEditorSides>;

// The side a group type fights on: 0 for the Allied types, 1 for any other.
std::int32_t GroupTypeSide(std::int32_t typeIndex);
// The tab a group type is offered on: class 0 on tab 0, classes 2 and 3 on tab 1, any other on tab 2.
std::int32_t GroupTypeTab(std::int32_t typeIndex);

// The battle under edit, but for its deployment squares and victory locations, which are the cells of the
// computer opponent's map the editor paints on.
struct EditorBattle {
    // "models\world\" + the world's name + ".wld"; empty until a world is chosen.
    QN_Util::String worldFile;
    std::int32_t mapColumns = 0;
    std::int32_t mapRows = 0;
    bool mapLoaded = false;
    // By side and tab; a group's side and tab come from its type.
    TabLists reserve;
    TabLists force;
    std::array<std::int32_t, kEditorSides> purchasePoints{};
    std::array<std::int32_t, kEditorSides> supplyStatus{};
    std::array<std::array<std::int32_t, kSupportSlots>, kEditorSides> support{};
    std::int32_t weather = 0;
    // No control edits it: it comes from the battle file opened last and goes back into the next one saved.
    std::int32_t groundCondition = 0;
    VictoryTexts victoryTexts;
    BriefingTexts briefings;

    // One group of the type to the force (or reserve) list of the type's own side and tab.
    void AddToForce(std::int32_t typeIndex);
    void AddToReserve(std::int32_t typeIndex);
    void ClearGroupLists();
    void ClearSupport();

    // Over the side's three tabs: the groups, and their cost in purchase points.
    std::int32_t GetForceCount(std::int32_t side) const;
    std::int32_t GetReserveCount(std::int32_t side) const;
    std::int32_t GetForceCost(std::int32_t side) const;
    std::int32_t GetReserveCost(std::int32_t side) const;
};

} // namespace screens
