/*
 * Stands in for what the battle camera reads from the rest of the game: input, the ground with its
 * buildings and water, and the groups and soldiers it can follow. The fakes hold public fields
 * that a test sets directly, and the overrides hand them out when the camera asks. Calls from the
 * camera write back into some of those fields, such as the used-up wheel and click or the rain
 * switch, so a test can check them afterwards.
 */
#pragma once

#include "battleview/CameraFollowTargets.h"
#include "battleview/CameraInput.h"
#include "battleview/CameraSurroundings.h"

#include <cstdint>
#include <map>
#include <set>

namespace battleviewtest {

// Keys, cursor, buttons and wheel as a test sets them; the cursor rests in the middle of the screen.
class FakeCameraInput : public CameraInputSource {
public:
    bool KeyHeld(std::int32_t keyCode) const override { return keys.contains(keyCode); }
    std::int32_t CursorX() const override { return cursorX; }
    std::int32_t CursorY() const override { return cursorY; }
    float MotionX() const override { return motionX; }
    float MotionY() const override { return motionY; }
    bool RightButtonHeld() const override { return rightHeld; }
    std::int32_t WheelDelta() const override { return wheel; }
    std::int32_t WheelDeltaMiddle() const override { return wheelMiddle; }
    // Both deltas go together, so a wheel turn is used up whichever of the two was read.
    void ClearWheel() override { wheel = wheelMiddle = 0; }
    bool MiddleButtonHeld() const override { return middleHeld; }
    // Reading does not use up the click. It stays set until ClearMiddleClick, so it can outlast
    // several updates.
    bool MiddleClicked() const override { return middleClicked; }
    void ClearMiddleClick() override { middleClicked = false; }

    std::set<std::int32_t> keys;
    // The middle of the screen is away from the sides, where the cursor would strafe or turn the
    // camera in tests that are only about keys.
    std::int32_t cursorX = kScreenWidth / 2;
    std::int32_t cursorY = kScreenHeight / 2;
    float motionX = 0.0f;
    float motionY = 0.0f;
    bool rightHeld = false;
    std::int32_t wheel = 0;
    std::int32_t wheelMiddle = 0;
    bool middleHeld = false;
    bool middleClicked = false;
};

// Flat ground over a grid of one element type, with one building or water cell where a test puts it. It fails the
// test that reads a cell outside the grid.
class FakeSurroundings : public CameraSurroundings {
public:
    bool EnvironmentExists() const override { return exists; }
    float GroundHeight(float, float) const override { return ground; }
    std::int32_t GridColumns() const override { return columns; }
    std::int32_t GridRows() const override { return rows; }
    std::int32_t ElementType(std::int32_t i, std::int32_t j) const override;
    bool IsBuildingElement(std::int32_t type) const override { return buildingElements.contains(type); }
    std::int32_t BuildingOnCell(std::int32_t i, std::int32_t j) const override;
    float RoofHeight(std::int32_t) const override { return roof; }
    float WaterSurfaceHeight() const override { return water; }
    // Keeps just the latest request, so a test has to check it after each update.
    void SetPrecipitationShown(bool shown) override { precipitation = shown; }

    bool exists = true;
    float ground = 0.0f;
    // Over a world 360 wide, 144 columns make cells of 2.5.
    std::int32_t columns = 144;
    std::int32_t rows = 144;
    std::int32_t elementType = 0;
    std::set<std::int32_t> buildingElements;
    std::int32_t building = kNoBuilding;
    float roof = 0.0f;
    float water = 0.0f;
    bool precipitation = false;
    // Mutable because ElementType is const and still has to record a read outside the grid.
    mutable bool readOutside = false;
};

// Tests fill this by position in braces, so a new field belongs at the end; one put in between
// would shift the values of existing cases.
struct FakeSoldier {
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    float heading = 0.0f;
    std::int32_t vehicleKind = 0;
    bool ridesInVehicle = false;
    QN_AI::SoldierIndex carrier = QN_AI::SelectList::kNoSoldier;
    // Points along -z, the direction that heading 0 looks in. A test that changes one of the two
    // has to change the other to match.
    engine::Vector3 forward{0.0f, 0.0f, -1.0f};
};

// Filled by position in braces, like FakeSoldier. The order counts only while hasOrder is true.
struct FakeGroup {
    engine::Vector3 centre{0.0f, 0.0f, 0.0f};
    QN_AI::SoldierIndex firstLiving = QN_AI::SelectList::kNoSoldier;
    bool hasOrder = false;
    CameraFollowTargets::Order order;
};

class FakeFollowTargets : public CameraFollowTargets {
public:
    // The fakes' own records stand for the battle's objects.
    shell::Group* GroupObject(QN_AI::GroupIndex group) override;
    // The pointer leads into the map below, so it is good only while that entry exists. Replacing
    // the map's contents can end it.
    shell::Soldier* SoldierObject(QN_AI::SoldierIndex soldier) override;
    QN_AI::GroupIndex SelectedPrimaryGroup() const override { return selected; }
    QN_AI::SoldierIndex FirstLivingSoldier(QN_AI::GroupIndex group) const override;
    bool UpdateGroupCentre(QN_AI::GroupIndex group, engine::Vector3& centre) override;
    bool CurrentOrder(QN_AI::GroupIndex group, Order& order) const override;
    engine::Vector3 SoldierPosition(QN_AI::SoldierIndex soldier) const override { return Soldier(soldier).position; }
    float SoldierHeading(QN_AI::SoldierIndex soldier) const override { return Soldier(soldier).heading; }
    std::int32_t VehicleKind(QN_AI::SoldierIndex soldier) const override { return Soldier(soldier).vehicleKind; }
    bool RidesInVehicle(QN_AI::SoldierIndex soldier) const override { return Soldier(soldier).ridesInVehicle; }
    QN_AI::SoldierIndex CarryingVehicle(QN_AI::SoldierIndex soldier) const override { return Soldier(soldier).carrier; }
    engine::Vector3 ModelForward(QN_AI::SoldierIndex soldier) const override { return Soldier(soldier).forward; }

    QN_AI::GroupIndex selected = QN_AI::SelectList::kNoGroup;
    std::map<QN_AI::GroupIndex, FakeGroup> groups;
    std::map<QN_AI::SoldierIndex, FakeSoldier> soldiers;

private:
    // Gives a default record for an unknown index, so the getters above need no check of their
    // own.
    const FakeSoldier& Soldier(QN_AI::SoldierIndex soldier) const;
};

} // namespace battleviewtest
