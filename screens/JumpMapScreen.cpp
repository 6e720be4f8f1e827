/*
 * Draws the small battle map and turns clicks on it into camera jumps or map rotation.
 * HandleMouse, Render and JumpCamera all work through a projection built afresh or through the
 * shared rotation option, so a turn shows in the markers and in the meaning of a click without any
 * stored copy to update. Only the map picture itself has to be turned explicitly, by
 * ApplyRotation. Update runs the blink clock that DrawGroupDots reads to hide dots of groups under
 * fire, and OnOpen restarts it.
 */
#include "screens/JumpMapScreen.h"

#include "ai/MapCell.h"
#include "battle/CurrentSelection.h"
#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battleview/CameraControllerClass.h"
#include "battleview/InGameWindows.h"
#include "gamedata/AIOptionsC.h"
#include "screens/CameraArrowPass.h"
#include "screens/MapGroups.h"
#include "screens/MapPictures.h"
#include "shell/audio/Audio.h"
#include "shell/input/MouseState.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/TextureFlags.h"
#include "util/CheckedTruncation.h"
#include "world/terrain/TerrainHeight.h"

namespace screens {
namespace {

constexpr const char* kJumpFramePicture = "Common\\jmapframe.bmp";
constexpr const char* kJumpMapFolder = "JumpMaps\\";
constexpr const char* kJumpMapEnding = "_jump.bmp";
constexpr const char* kArrowTexture = "Gizmos\\Camera_Arrow1.bmp";
// Indexed by the Location values, which are also the owner numbers in the map cells, so the order
// must stay Allied, Axis, Neutral.
constexpr std::array<const char*, JumpMapScreen::kLocationCount> kJumpLocationPictures = {
    "Gizmos\\Allied_VL_Minor.bmp", "Gizmos\\Axis_VL_Minor.bmp", "Gizmos\\Neutral_VL_Minor.bmp"};
// Indexed by Dot: own, enemy, selected. The order must follow that enum.
constexpr std::array<const char*, JumpMapScreen::kDotCount> kDotPictures = {
    "Gizmos\\Blue_Dot.bmp", "Gizmos\\Red_Dot.bmp", "Gizmos\\Yellow_Dot.bmp"};
constexpr std::int32_t kMsPerSecond = 1000;
constexpr float kDegreesPerRadian = 57.2957763671875f;
// The arrow's picture points a quarter turn off the camera's yaw; each quarter turn of the map adds its own.
constexpr float kArrowOffsetDegrees = -45.0f;
constexpr float kArrowDegreesPerTurn = 90.0f;

QN_AI::AIOptionsC* Options() {
    return QN_AI::TheOptions.Get();
}

bool WindowShown(InGameWindows::Window window) {
    const shell::GameWindowClass* found = BattleWindows().Find(window);
    return found != nullptr && found->visible;
}

} // namespace

JumpMapScreen::JumpMapScreen() : Screen("JumpMapScreen", true, kInBattle, kLeavesScreenState) {}

void JumpMapScreen::Toggle() {
    QN_AI::AIOptionsC* options = Options();
    if (options == nullptr) {
        return;
    }
    // The option flips even when the window can't open now, for instance while the overlay map is
    // shown; the flag then stays on with this map closed.
    options->showJumpMap = !options->showJumpMap;
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    if (options->showJumpMap && !visible && !WindowShown(InGameWindows::kOverlayMap)) {
        if (stack != nullptr) {
            stack->Open(this, 0);
        }
    } else if (!options->showJumpMap && visible) {
        Close();
    }
}

void JumpMapScreen::ApplyRotation() {
    TurnPicture(GetGadget(kMapGadget), MapQuarterTurns());
}

MapProjection JumpMapScreen::Projection() const {
    return BattleMapProjection(kMapRect);
}

void JumpMapScreen::JumpCamera(std::int32_t x, std::int32_t y) {
    if (BattleWindows().OrdersMenuCovers(x, y)) {
        return;
    }
    const bool land = LandHeightField() != nullptr;
    const engine::Vector3 camera = TheCameraController.GetPosition();
    // Height above the ground at the old place, added to the ground at the new one: a camera at 60
    // over ground at 10 is 50 up, and lands at 75 where the ground is 25. With no height field the
    // offset is 0.
    const float height = land ? camera.y - MapGroundHeight(camera.x, camera.z) : 0.0f;
    const MapPoint target = Projection().MapToWorld(static_cast<float>(x), static_cast<float>(y));
    TheCameraController.SetFreeMode();
    // The projected point is flat, so its y is the world's z; the world's y comes from the ground
    // height.
    TheCameraController.SetPosition({target.x, MapGroundHeight(target.x, target.y) + height, target.y});
}

void JumpMapScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    // The frame goes in before the map to match kFrameGadget and kMapGadget, by which the map is
    // looked up later.
    AddGadget(MakePictureGadget(kFrameRect, kJumpFramePicture, kPlainPicture, false));
    AddGadget(MakePictureGadget(kMapRect, WorldPictureName(kJumpMapFolder, kJumpMapEnding), kPlainPicture, true));
    for (std::size_t dot = 0; dot < dots_.size(); ++dot) {
        dots_[dot] = LoadMapPicture(kDotPictures[dot], QN_Util::TextureFlagColorKey);
    }
    for (std::size_t location = 0; location < locations_.size(); ++location) {
        locations_[location] = LoadMapPicture(kJumpLocationPictures[location], kPlainPicture);
    }
    arrow_ = QN_Util::Texture::Load(kArrowTexture, QN_Util::TextureFlagColorKey, QN_Util::String());
    // Needs the map gadget in place, and brings a newly loaded picture to whatever rotation the
    // options already hold.
    ApplyRotation();
    loaded = true;
}

void JumpMapScreen::Unload() {
    GameWindowClass::Unload();
    dots_ = {};
    locations_ = {};
    arrow_.Reset();
}

bool JumpMapScreen::HandleMouse(float step) {
    if (closePending) {
        return false;
    }
    GameWindowClass::HandleMouse(step);
    const shell::MouseState* mouse = shell::mouseState.Get();
    // Without a mouse state the last known pointer position stands in, so the result below still
    // has a point to test.
    const std::int32_t x = mouse != nullptr ? mouse->mouseX : lastMouseX;
    const std::int32_t y = mouse != nullptr ? mouse->mouseY : lastMouseY;
    const QN_UI::Gadget* map = GetGadget(kMapGadget);
    QN_AI::AIOptionsC* options = Options();
    if (map != nullptr && options != nullptr && options->showJumpMap) {
        if (map->clicked) {
            JumpCamera(x, y);
        }
        if (map->rightClicked) {
            // Quarter turns run 0, 1, 2, 3 and back to 0. The rotation is applied through the
            // battle windows rather than here alone, because the option is shared with the other
            // battle map.
            options->jumpMapRotation = (options->jumpMapRotation + 1) % 4;
            BattleWindows().ApplyMapRotation();
        }
    }
    return HoldsPoint(kMapRect, x, y);
}

void JumpMapScreen::Update(float step) {
    GameWindowClass::Update(step);
    shell::update_music();
    blinkMs += QN_Util::SaturatedTruncation(step * static_cast<float>(kMsPerSecond));
    // A loop rather than a single test, since one long step can span several periods: 800 ms from
    // zero flips the blink twice and carries 80 ms over. The carried remainder keeps the rhythm
    // even when steps don't divide 360.
    while (blinkMs >= kBlinkMs) {
        blinkOn = !blinkOn;
        blinkMs -= kBlinkMs;
    }
}

void JumpMapScreen::Render() {
    GameWindowClass::Render();
    const MapProjection projection = Projection();
    // Later drawing covers earlier: locations lie lowest, then the dots, then the camera arrow.
    DrawLocations(projection);
    DrawGroupDots(projection);
    DrawCameraArrow(projection);
    if (IsFading()) {
        RenderFade();
    }
}

void JumpMapScreen::OnOpen() {
    GameWindowClass::OnOpen();
    // Blink on means hidden, so starting with it off shows groups under fire at once on opening.
    blinkOn = false;
    blinkMs = 0;
}

void JumpMapScreen::DrawLocations(const MapProjection& projection) {
    const StrategicCells map = StrategicCells::Current();
    if (map.cells == nullptr) {
        return;
    }
    const MapPoint extent = BattlefieldExtent();
    for (const RVI::CMapCell& cell : *map.cells) {
        // The owner becomes an array index below, so cells with a value outside 0 to 2 are passed
        // over.
        if (cell.locationOwner < 0 || cell.locationOwner >= kLocationCount) {
            continue;
        }
        const MapPoint corner = map.CornerOf(cell, extent);
        const MapPoint pixel = projection.WorldToMap(corner.x, corner.y);
        DrawCentred(locations_[static_cast<std::size_t>(cell.locationOwner)].Get(), WholePixel(pixel.x),
                    WholePixel(pixel.y));
    }
}

// The dot's top-left corner lies on the group's pixel.
void JumpMapScreen::DrawDot(Dot dot, const MapProjection& projection, float x, float z) {
    const MapPoint pixel = projection.WorldToMap(x, z);
    const std::int32_t left = WholePixel(pixel.x);
    const std::int32_t top = WholePixel(pixel.y);
    // The rectangle is 4 pixels a side: a group at pixel (900, 60) fills {900, 60, 904, 64}.
    DrawOver(dots_[static_cast<std::size_t>(dot)].Get(), {left, top, left + kDotSide, top + kDotSide});
}

void JumpMapScreen::DrawGroupDots(const MapProjection& projection) {
    const MapViewRules rules = MapViewRules::Current();
    const std::int32_t count = BattleGroupCount();
    for (std::int32_t index = 0; index < count; ++index) {
        const battle::full_group* group = battle::group_at(index);
        // The null test has to stay first, as the other two read the group.
        if (group == nullptr || !rules.DotShown(*group) || group->group_state != battle::full_group::kInAction) {
            continue;
        }
        const bool blinkedOut = GroupUnderFire(*group) && blinkOn;
        // Enemy dots never blink. An own group that is selected is left out here because the
        // second loop draws it with its own picture.
        if (group->side != rules.localSide) {
            DrawDot(kEnemyDot, projection, group->centre.x, group->centre.z);
        } else if (!QN_AI::CurrentSelection.ContainsGroup(index) && !blinkedOut) {
            DrawDot(kOwnDot, projection, group->centre.x, group->centre.z);
        }
    }
    // The selection last, over the others, whatever the groups' states.
    for (std::int32_t n = 0; n < QN_AI::CurrentSelection.GetGroupCount(); ++n) {
        const battle::full_group* group = battle::group_at(QN_AI::CurrentSelection.GetGroupAt(n));
        // This pass applies neither the visibility rules nor the in-action test; a missing group,
        // or one under fire in the hidden half of the blink, is still skipped.
        if (group != nullptr && !(GroupUnderFire(*group) && blinkOn)) {
            DrawDot(kSelectedDot, projection, group->centre.x, group->centre.z);
        }
    }
}

void JumpMapScreen::DrawCameraArrow(const MapProjection& projection) {
    if (!arrow_) {
        return;
    }
    const engine::Vector3 camera = TheCameraController.GetPosition();
    const MapPoint pixel = projection.WorldToMap(camera.x, camera.z);
    // Yaw in radians becomes degrees, then the offset and the map's turns are added: a yaw of
    // 1.5708 with one quarter turn gives 90 - 45 + 90 = 135.
    const float degrees = TheCameraController.GetLookAt().x * kDegreesPerRadian + kArrowOffsetDegrees +
                          static_cast<float>(projection.Turns()) * kArrowDegreesPerTurn;
    // Qualified to reach the free function; the plain name would find this member, which takes a
    // projection.
    screens::DrawCameraArrow(*arrow_, pixel.x, pixel.y, degrees);
}

} // namespace screens
