/*
 * Keeps one icon for each group in the slots of its side and carries it from building through
 * placing and drawing to clicking. BuildGroupIcons fills the slots from the battle's groups,
 * PlaceGroupIcons moves the icons after their groups, and DrawGroupIcons paints them in the map's
 * own pass. Slots hold group indices rather than pointers, so each pass looks its group up again
 * and skips one that is gone. Enemy icons also pass the view rules each time, so what the player
 * sees can change during the battle.
 */
#include "screens/OverlayMapScreen.h"

#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battleview/BottomPanelView.h"
#include "gamedata/DatabaseLookups.h"
#include "screens/MapGroups.h"
#include "screens/MapPictures.h"
#include "util/2d/TextureFlags.h"

namespace screens {
namespace {

constexpr const char* kAlliedIcons = "USGroupIcons\\";
constexpr const char* kAxisIcons = "GEGroupIcons\\";
constexpr const char* kIconEnding = ".bmp";
constexpr const char* kSelectorPicture = "InGame\\Selector.bmp";
constexpr QN_UI::GadgetRect kNowhere{0, 0, 0, 0};

QN_Util::String IconPicture(const battle::full_group& group) {
    return QN_Util::String(group.side == 0 ? kAlliedIcons : kAxisIcons) +
           RV_GameSystem::GroupDatabase::GetIconName(group.type_index) + QN_Util::String(kIconEnding);
}

QN_UI::Gadget* MakeIcon(const battle::full_group& group, bool own) {
    // Starts with an empty rectangle and hidden; PlaceGroupIcons gives it a place later.
    QN_UI::Gadget* icon = MakePictureGadget(kNowhere, IconPicture(group), kPlainPicture, own);
    icon->Hide();
    return icon;
}

// The icon's rectangle about the group's pixel on the map.
QN_UI::GadgetRect IconRect(const MapProjection& projection, const battle::full_group& group) {
    // The ground plane is x and z, so the group's height plays no part. A group at pixel (400,
    // 300) gets the rectangle {381, 285, 419, 316}.
    const MapPoint pixel = projection.WorldToMap(group.centre.x, group.centre.z);
    const std::int32_t x = WholePixel(pixel.x);
    const std::int32_t y = WholePixel(pixel.y);
    const QN_Util::BitmapRect& around = OverlayMapScreen::kIconAround;
    return {x + around.left, y + around.top, x + around.right, y + around.bottom};
}

void MoveTo(QN_UI::Gadget* gadget, const QN_UI::GadgetRect& rect) {
    // An unfilled slot has no gadget, and a group that stood still leaves its icon's rectangle
    // untouched.
    if (gadget != nullptr && gadget->rect != rect) {
        gadget->SetRect(rect);
    }
}

// Shown for its draw only: hidden, it takes clicks but the window's own pass draws nothing.
void DrawHidden(QN_UI::Gadget* gadget) {
    if (gadget == nullptr) {
        return;
    }
    gadget->Show();
    gadget->Render();
    gadget->Hide();
}

} // namespace

// Filled slots lie without gaps from the front of each array, because each side's counter moves on
// only when a slot is taken. The searches below rely on this when they stop at the first kNone.
void OverlayMapScreen::BuildGroupIcons() {
    const std::int32_t localSide = MapViewRules::Current().localSide;
    std::size_t own = 0;
    std::size_t enemy = 0;
    const std::int32_t count = BattleGroupCount();
    for (std::int32_t index = 0; index < count; ++index) {
        const battle::full_group* group = battle::group_at(index);
        // A group without a type is passed over, since the icon's file name is looked up by type.
        if (group == nullptr || group->type_index == battle::kNone) {
            continue;
        }
        const bool isOwn = group->side == localSide;
        // A side's groups past its twenty slots get no icon.
        if (isOwn && own < ownSlots.size()) {
            OwnSlot& slot = ownSlots[own++];
            slot.group = index;
            slot.icon = MakeIcon(*group, true);
            // The selector is not added to the window as a gadget: only the slot holds it, and
            // DrawGroupIcons alone draws it.
            slot.selector = MakePictureGadget(kNowhere, kSelectorPicture, QN_Util::TextureFlagColorKey, false);
            slot.selector->Hide();
            AddGadget(slot.icon.Get());
        } else if (!isOwn && enemy < enemySlots.size()) {
            EnemySlot& slot = enemySlots[enemy++];
            slot.group = index;
            slot.icon = MakeIcon(*group, false);
            AddGadget(slot.icon.Get());
        }
    }
}

void OverlayMapScreen::EmptySlots() {
    // Assigning fresh arrays drops the slots' references to their pictures and sets every group
    // back to kNone.
    ownSlots = {};
    enemySlots = {};
}

battle::GroupIndex OverlayMapScreen::GetEnemyGroupIndex(std::int32_t slot) const {
    return slot >= 0 && slot < kSlots ? enemySlots[static_cast<std::size_t>(slot)].group : battle::kNone;
}

void OverlayMapScreen::PlaceGroupIcons() {
    const MapProjection projection = Projection();
    const MapViewRules rules = MapViewRules::Current();
    for (const OwnSlot& slot : ownSlots) {
        const battle::full_group* group = battle::group_at(slot.group);
        if (group == nullptr) {
            continue;
        }
        const QN_UI::GadgetRect rect = IconRect(projection, *group);
        MoveTo(slot.icon.Get(), rect);
        // Only a selected group's selector is moved, as it is drawn for no other.
        if (QN_AI::CurrentSelection.ContainsGroup(slot.group)) {
            MoveTo(slot.selector.Get(), rect);
        }
    }
    for (const EnemySlot& slot : enemySlots) {
        const battle::full_group* group = battle::group_at(slot.group);
        // An enemy the rules hide keeps its last rectangle, so whoever reads that rectangle must
        // ask the rules as well.
        if (group != nullptr && rules.IconShown(*group)) {
            MoveTo(slot.icon.Get(), IconRect(projection, *group));
        }
    }
}

// Painting order decides what covers what: each selector goes over its own icon, and the enemy
// icons come last, over all own ones.
void OverlayMapScreen::DrawGroupIcons() {
    const MapViewRules rules = MapViewRules::Current();
    for (const OwnSlot& slot : ownSlots) {
        if (battle::group_at(slot.group) == nullptr) {
            continue;
        }
        DrawHidden(slot.icon.Get());
        if (QN_AI::CurrentSelection.ContainsGroup(slot.group)) {
            DrawHidden(slot.selector.Get());
        }
    }
    for (const EnemySlot& slot : enemySlots) {
        const battle::full_group* group = battle::group_at(slot.group);
        if (group != nullptr && rules.IconShown(*group)) {
            DrawHidden(slot.icon.Get());
        }
    }
}

// Passes each clicked icon's group to the bottom panel, and does not stop at the first. The result
// tells HandleMouse whether the click was used up here.
bool OverlayMapScreen::ClickGroupIcons() const {
    bool clicked = false;
    for (const OwnSlot& slot : ownSlots) {
        if (slot.group == battle::kNone) {
            break;
        }
        if (slot.icon && slot.icon->clicked && battle::group_at(slot.group) != nullptr) {
            BottomPanel().ClickGroup(slot.group);
            clicked = true;
        }
    }
    return clicked;
}

battle::GroupIndex OverlayMapScreen::FindEnemyGroupAt(std::int32_t x, std::int32_t y) const {
    const MapViewRules rules = MapViewRules::Current();
    for (const EnemySlot& slot : enemySlots) {
        if (slot.group == battle::kNone) {
            break;
        }
        const battle::full_group* group = battle::group_at(slot.group);
        // Tests the rectangle left by the last PlaceGroupIcons. The rules are asked again so that
        // a hidden enemy cannot be found by pointing at its old place; where icons overlap, the
        // lowest slot wins.
        if (slot.icon && HoldsPoint(slot.icon->rect, x, y) && group != nullptr && rules.IconShown(*group)) {
            return slot.group;
        }
    }
    return battle::kNone;
}

} // namespace screens
