#pragma once

#include "util/Installed.h"

#include <cstdint>
#include <vector>

namespace shell {

// A soldier of the battle state; the input routing only hands it on.
struct Soldier;

struct PickPoint {
    float x;
    float y;
    float z;
};

// One object the collision query found on a segment: its collision category, how far along the segment it lies
// (0 at the start, 1 at the end) and where.
struct LineHit {
    const void* object;
    std::uint32_t category;
    float along;
    PickPoint point;
};

// What the input routing needs of the battle below the windows: the camera's ray through a pixel, the collision query
// of the battlefield's objects, the soldiers behind the models, the selection box and the panel that shows a
// selection. The battle view installs it; without it the battlefield takes no input.
class BattlefieldPicking {
public:
    // Collision categories: terrain and world models, and units.
    static constexpr std::uint32_t kWorldMask = 1;
    static constexpr std::uint32_t kUnitMask = 8;

    virtual ~BattlefieldPicking() = default;

    virtual bool OnBattleScreen() const = 0;
    virtual bool OnMapScreen() const = 0;
    virtual bool NetworkPaused() const = 0;
    // An order-placement controller exists and is not placing an order.
    virtual bool OrderPlacementIdle() const = 0;
    // The battle camera's ray through the pixel: a start and an end point.
    virtual void PixelRay(std::int32_t x, std::int32_t y, PickPoint& start, PickPoint& end) const = 0;
    // Every object of the mask's categories the segment meets.
    virtual void QueryLine(const PickPoint& start, const PickPoint& end, std::uint32_t mask,
                           std::vector<LineHit>& hits) const = 0;
    // The soldier whose current model is the object; null when none.
    virtual Soldier* SoldierOfModel(const void* object) const = 0;
    virtual bool IsEnemy(const Soldier& soldier) const = 0;
    virtual bool RevealAll() const = 0;
    // The in-battle panel selects the soldier by its index.
    virtual void SelectInPanel(Soldier& soldier) = 0;
    // The selection box.
    virtual bool BoxHidden() const = 0;
    virtual void ShowBox(const PickPoint& firstCorner) = 0;
    virtual void SetBoxSecondCorner(const PickPoint& corner) = 0;
    virtual void UpdateBox(float step) = 0;
    virtual void HideBox() = 0;
    // The local side's live groups inside the box go to the panel's group selection; false when there were none.
    virtual bool SelectGroupsInBox() = 0;
};

inline QN_Util::Installed<BattlefieldPicking> battlefieldPicking;

} // namespace shell
