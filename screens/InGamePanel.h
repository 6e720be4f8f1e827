#pragma once

#include "battle/SelectList.h"
#include "battleview/BottomPanelView.h"
#include "screens/Screen.h"
#include "util/2d/Bitmap.h"
#include "util/RefPtr.h"
#include "util/String.h"

#include <array>
#include <cstdint>
#include <map>

namespace battle {
class full_group;
class soldier;
} // namespace battle

namespace screens {

// The control strip along the bottom of the battle screen (0, 619)-(1024, 768): the local side's groups with their
// icon, order, status and soldier lights, the soldiers of the primary group with their morale, health, rank, weapon,
// ammunition and equipment, the primary group's names, the battle clock, the weather and the length of the order leg
// being placed, and seven buttons (surrender, start, map, briefing, three support missions). It is also the one
// place where clicks on groups and soldiers, on the panel or in the world, change the current selection: while it is
// loaded it is the order placement's and the battlefield's `BottomPanelView`. Nothing here writes battle state: the
// start, the pause and the support orders go out through the network manager and the order placement.
class InGamePanel : public Screen, public BottomPanelView {
public:
    static constexpr std::int32_t kGroupEntries = 20;
    static constexpr std::int32_t kSoldierSlots = 12;
    static constexpr std::int32_t kPipsPerEntry = 12;
    static constexpr std::int32_t kBlinkMs = 360;
    static constexpr std::int32_t kNoEntry = -1;
    static constexpr QN_Util::BitmapRect kArea{0, 619, 1024, 768};
    // The buttons, at the start of the gadget list.
    enum Button : std::int32_t {
        kSurrender,
        kStart,
        kMap,
        kBriefing,
        kAirSupport,
        kArtillerySupport,
        kNavalSupport,
        kButtonCount
    };

    struct GroupEntry {
        QN_Util::RefPtr<QN_UI::Gadget> monitor;
        QN_Util::RefPtr<QN_UI::Gadget> icon;
        QN_Util::RefPtr<QN_UI::Gadget> orderIcon;
        QN_Util::RefPtr<QN_UI::Gadget> statusLight;
        QN_Util::RefPtr<QN_UI::Gadget> warningLight;
        QN_Util::RefPtr<QN_UI::Gadget> selector;
        QN_Util::RefPtr<QN_UI::Gadget> highlighter;
        // Only as many as the group has men, at most 12.
        std::array<QN_Util::RefPtr<QN_UI::Gadget>, kPipsPerEntry> pips;
    };

    struct SoldierSlot {
        QN_Util::RefPtr<QN_UI::Gadget> monitor;
        QN_Util::RefPtr<QN_UI::Gadget> morale;
        QN_Util::RefPtr<QN_UI::Gadget> health;
        QN_Util::RefPtr<QN_UI::Gadget> weapon;
        QN_Util::RefPtr<QN_UI::Gadget> ammunition;
        QN_Util::RefPtr<QN_UI::Gadget> rank;
        QN_Util::RefPtr<QN_UI::Gadget> grenade;
        QN_Util::RefPtr<QN_UI::Gadget> smokeGrenade;
        QN_Util::RefPtr<QN_UI::Gadget> specialWeapon;
        QN_Util::String name;
    };

    InGamePanel();

    void Load() override;
    void Unload() override;
    void Update(float step) override;
    void Render() override;
    bool HandleMouse(float step) override;

    // Opens the panel when it is closed, else closes it.
    void Toggle();
    // A locked panel takes no clicks: the battle is over.
    void SetLocked(bool isLocked) { locked = isLocked; }

    // The order placement's leg readout.
    void ShowDistance(float length) override;
    void HideDistance() override { distanceShown = false; }
    // Only the entry that holds the group shows its highlighter; -1 hides them all.
    void HighlightGroup(battle::GroupIndex group) override;

    // The selection: a soldier picked in the world or by a key, a box of groups, a click on a group entry (also the
    // overlay map's, whose group buttons follow the panel's list) or on a soldier slot. Ctrl adds or toggles; a second
    // click on what is already selected brings the orders menu to the cursor, or with the orders menu switched off
    // makes the camera follow.
    void SelectSoldier(battle::SoldierIndex soldier) override;
    void SelectGroups(const QN_AI::SelectList& groups) override;
    void OnGroupClicked(std::int32_t entry);
    // The overlay map's icon of the group: a click on its entry, when it has one.
    void ClickGroup(battle::GroupIndex group) override { OnGroupClicked(EntryOfGroup(group)); }
    void OnSoldierSlotClicked(std::int32_t slot);
    // The orders menu at the mouse, opened when closed, for a selected soldier in play while the options want it.
    bool OpenOrdersMenuAtCursor();

    // The panel brought up to date with the current selection.
    void RefreshSelectors();
    void RefreshGroupTexts();
    void RefreshSoldierSlots();
    void PlaceSelectionFrame();

    // The group list entry that holds the group; kNoEntry when none does.
    std::int32_t EntryOfGroup(battle::GroupIndex group) const;
    // The group of the entry; -1 outside the list or for an empty entry.
    battle::GroupIndex GroupOfEntry(std::int32_t entry) const;

    bool distanceShown = false;
    float distance = 0.0f;
    bool locked = false;
    bool blinkOn = false;
    std::int32_t blinkMs = 0;
    std::array<battle::GroupIndex, kGroupEntries> groupList{};
    std::array<GroupEntry, kGroupEntries> groupEntries;
    std::array<battle::SoldierIndex, kSoldierSlots> soldierList{};
    std::array<SoldierSlot, kSoldierSlots> soldierSlots;
    QN_Util::String groupText1;
    QN_Util::String groupText2;
    QN_Util::RefPtr<QN_Util::Bitmap> selectionFrame;
    // No slot holds the selected soldier: no frame is drawn.
    bool frameShown = false;
    // Weapon picture number to the state of the weapon-picture gadgets that shows it.
    std::map<std::int32_t, std::int32_t> weaponPictures;

private:
    void AddButtons();
    void AddGroupEntries();
    void AddSoldierSlots();
    void AddWeaponPictures();
    void DisableUsedSupport();
    void UpdateGroupEntries();
    void UpdateSoldierSlots();
    void ButtonClicks();
    void DrawTexts() const;
    void ReleaseTables();
    // An order being placed is given up.
    static void CancelPlacement();
    // Once the primary group is no longer `before`: the group texts, the soldier slots and with `placeFrame` the frame.
    void AfterPrimaryChange(battle::GroupIndex before, bool placeFrame);
    bool CameraFollowsGroup() const;
    bool CameraFollowsSoldier() const;
};

// The battle clock's readout from the game clock in milliseconds: the minutes without leading zeros, then ":" and the
// seconds in two digits.
QN_Util::String BattleClockMinutes(std::int32_t clockMs);
QN_Util::String BattleClockSeconds(std::int32_t clockMs);

} // namespace screens
