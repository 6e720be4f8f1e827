#pragma once

#include "battle/records/BattleLimits.h"
#include "screens/Screen.h"
#include "util/2d/Bitmap.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <array>
#include <cstdint>
#include <map>

namespace battle {
class soldier;
} // namespace battle

namespace screens {

// The roster after a battle, opened from the debriefing and leading back to it: one side's groups as icons, and for
// the picked group its type's name, size, flag and description and a row per infantryman (name, insignia, weapon,
// state and rating bars, kills, ribbons). The local player awards medals of his side's stock: he picks a kind with the
// arrows and clicks a man's ribbons. An award changes the battle state here at once and reaches the other machine only
// as a medal event of the lock-step manager; nothing else on this screen touches the battle.
class SoldierDetailScreen : public Screen {
public:
    enum Gadget : std::int32_t {
        kSide0,
        kSide1,
        kKindDown,
        kKindUp,
        kBack,
        kDescriptionUp,
        kDescriptionDown,
        kGroupName,
        kGroupMen,
        kDescription,
        kFlag,
        kFixedGadgets
    };
    static constexpr std::int32_t kSides = 2;
    static constexpr std::int32_t kCells = 20;
    static constexpr std::int32_t kRows = 12;
    static constexpr std::int32_t kNations = 5;
    static constexpr std::int32_t kMedalKinds = 6;
    // Kind 5 is the battle's own wound or service medal: never in stock, never awarded here.
    static constexpr std::int32_t kWoundMedal = 5;
    static constexpr std::int32_t kBackAction = kBack;
    static constexpr float kBackDelay = 0.45f;

    struct Cell {
        battle::GroupIndex group = battle::kNone;
        QN_Util::RefPtr<QN_UI::Gadget> icon;
    };
    struct Row {
        QN_Util::RefPtr<QN_UI::Gadget> background;
        QN_Util::RefPtr<QN_UI::Gadget> rank;
        QN_Util::RefPtr<QN_UI::Gadget> weapon;
        QN_Util::RefPtr<QN_UI::Gadget> award;
        // The man the row shows: awards and drawing go by this index, never by his place in the group's chain.
        battle::SoldierIndex soldier = battle::kNone;
    };

    SoldierDetailScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    void BuildGroupIcons();
    void BuildRows();
    void ShowSide(battle::Side side);
    void SelectGroup(std::int32_t cell);
    void FillRows();
    void ShowGroupInfo(std::int32_t groupType);
    void ShowSelectionFrame(std::int32_t cell, bool show);
    void DrawRows();
    // The bar picture over its rectangle, filled from the bottom to `value` of 999; nothing outside 0-999.
    static void SetBar(QN_Util::Bitmap& picture, std::int32_t value);

    // The side the shown slot plays.
    battle::Side ShownSide() const;

    std::int32_t shownSlot = 0;
    std::int32_t medalKind = 0;
    std::array<std::array<Cell, kCells>, kSides> cells;
    std::array<QN_Util::RefPtr<QN_UI::Gadget>, kCells> frames;
    std::int32_t selectedCell = -1;
    battle::GroupIndex selectedGroup = battle::kNone;
    std::int32_t selectedType = -1;
    std::array<Row, kRows> rows;
    std::array<QN_Util::String, kRows> names;
    std::int32_t rowCount = 0;
    // Weapon-table row to the weapon gadgets' state that shows its picture.
    std::map<std::int32_t, std::int32_t> weaponStates;
    std::array<std::array<QN_Util::RefPtr<QN_Util::Bitmap>, kMedalKinds>, kNations> medals;
    std::array<std::array<QN_Util::RefPtr<QN_Util::Bitmap>, kMedalKinds>, kNations> ribbons;
    QN_Util::RefPtr<QN_Util::Bitmap> blueBlock;
    QN_Util::RefPtr<QN_Util::Bitmap> greenBlock;
    QN_Util::RefPtr<QN_Util::Bitmap> redBlock;
    QN_Util::RefPtr<QN_Util::Bitmap> surrenderIcon;

private:
    void AddFixedGadgets();
    void AddFramesAndAwardAreas();
    void LoadPictures();
    void ChooseSide(battle::Side side);
    // The shown side's switch on and disabled, the other's off and enabled.
    void SetSideSwitches(battle::Side shown);
    void ScrollDescription(bool down);
    void AwardClicks();
    void Award(battle::SoldierIndex index);
    void DrawRow(const battle::soldier& member, std::int32_t row);
    // The nation 0-4 of the selected group's type, -1 without one.
    std::int32_t SelectedNation() const;
};

} // namespace screens
