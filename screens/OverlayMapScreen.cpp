/*
 * Runs the overlay map as a window of the battle screen: opening and closing it against the jump
 * map, loading its pictures, and passing input and drawing on. Load builds the gadgets and
 * installs view_, through which the markers and order placement reach the map's conversions until
 * Unload removes it. Each pass, HandleMouse feeds the order placement and then the group icons,
 * Update moves the icons, and Render paints the contents over the window. All conversions go
 * through Projection, so drawing and pointing agree.
 */
#include "screens/OverlayMapScreen.h"

#include "battleview/InGameWindows.h"
#include "battleview/markers/MarkerElementController.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "gamedata/AIOptionsC.h"
#include "screens/MapPictures.h"
#include "shell/audio/Audio.h"
#include "shell/input/MouseState.h"
#include "shell/windows/InterfaceControllerClass.h"

namespace screens {
namespace {

constexpr const char* kOverlayFramePicture = "Common\\mapframe.bmp";
constexpr const char* kOverlayMapFolder = "Editor\\";
constexpr const char* kOverlayMapEnding = ".bmp";
constexpr const char* kBoxPicture = "Editor\\whitebox.bmp";
constexpr float kBoxAlpha = 0.5f;
// The order must match LocationPicture, because Load fills locations_ by position and
// LocationPictureFor returns that enum's values.
constexpr std::array<const char*, OverlayMapScreen::kLocationPictureCount> kOverlayLocationPictures = {
    "Gizmos\\Allied_VL_Minor.bmp", "Gizmos\\Allied_VL_Major.bmp",  "Gizmos\\Axis_VL_Minor.bmp",
    "Gizmos\\Axis_VL_Major.bmp",   "Gizmos\\Neutral_VL_Minor.bmp", "Gizmos\\Neutral_VL_Major.bmp"};

} // namespace

OverlayMapScreen::OverlayMapScreen() : Screen("OverlayMapScreen", true, kInBattle, kLeavesScreenState) {}

void OverlayMapScreen::Toggle() {
    // The switch flips even when no window can be opened or closed; the view's Shown reads this
    // switch, not the window's visibility.
    open = !open;
    if (OrderPlacementClass* placement = orderPlacement.Get()) {
        placement->ClearMarkers();
    }
    shell::InterfaceControllerClass* stack = shell::interfaceController.Get();
    shell::GameWindowClass* jumpMap = BattleWindows().Find(InGameWindows::kJumpMap);
    if (open) {
        if (jumpMap != nullptr && jumpMap->visible) {
            jumpMap->Close();
        }
        if (!visible && stack != nullptr) {
            stack->Open(this, 0);
        }
        return;
    }
    if (visible) {
        Close();
    }
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    if (options != nullptr && options->showJumpMap && jumpMap != nullptr && !jumpMap->visible && stack != nullptr) {
        stack->Open(jumpMap, 0);
    }
}

void OverlayMapScreen::ApplyRotation() {
    TurnPicture(GetGadget(kMapGadget), MapQuarterTurns());
}

MapProjection OverlayMapScreen::Projection() const {
    return BattleMapProjection(kMapRect);
}

engine::Vector3 OverlayMapScreen::WorldToMap(const engine::Vector3& point) const {
    // The map is flat, so battlefield z becomes the pixel's row and is returned in z, while y
    // passes through as the height.
    const MapPoint pixel = Projection().WorldToMap(point.x, point.z);
    return {pixel.x, point.y, pixel.y};
}

engine::Vector3 OverlayMapScreen::MapToWorld(std::int32_t x, std::int32_t y) const {
    // Here ground.y is the battlefield's z; the height is then looked up at that spot.
    const MapPoint ground = Projection().MapToWorld(static_cast<float>(x), static_cast<float>(y));
    return {ground.x, MapGroundHeight(ground.x, ground.y), ground.y};
}

bool OverlayMapScreen::IsPointOnMap(std::int32_t x, std::int32_t y) const {
    return GetGadget(kMapGadget) != nullptr && HoldsPoint(kMapRect, x, y);
}

void OverlayMapScreen::Load() {
    if (loaded) {
        return;
    }
    BeginLoad();
    // The frame and the map must be added first and in this order, to become gadgets 0 and 1 as
    // kFrameGadget and kMapGadget expect. The group icons follow them.
    AddGadget(MakePictureGadget(kFrameRect, kOverlayFramePicture, kPlainPicture, false));
    AddGadget(MakePictureGadget(kMapRect, WorldPictureName(kOverlayMapFolder, kOverlayMapEnding), kPlainPicture, true));
    BuildGroupIcons();
    for (std::size_t picture = 0; picture < locations_.size(); ++picture) {
        locations_[picture] = LoadMapPicture(kOverlayLocationPictures[picture], kPlainPicture);
    }
    box_ = LoadMapPicture(kBoxPicture, kPlainPicture);
    box_->alpha = kBoxAlpha;
    // Needs the map gadget made above, whose picture it turns.
    ApplyRotation();
    overlayMapView.Install(view_);
    loaded = true;
}

void OverlayMapScreen::Unload() {
    // The view goes first, so that nothing reads the map through it while its gadgets are being
    // taken down.
    overlayMapView.Remove(view_);
    GameWindowClass::Unload();
    EmptySlots();
    locations_ = {};
    box_.Reset();
}

bool OverlayMapScreen::HandleMouse(float step) {
    if (closePending) {
        return false;
    }
    // The window's own pass comes before ClickGroupIcons, which reads the icons' clicked marks at
    // the end.
    GameWindowClass::HandleMouse(step);
    const shell::MouseState* mouse = shell::mouseState.Get();
    OrderPlacementClass* placement = orderPlacement.Get();
    if (mouse != nullptr && placement != nullptr) {
        // The legs follow the pointer only over the map.
        if (!HoldsPoint(kMapRect, mouse->mouseX, mouse->mouseY)) {
            // Markers are hidden or shown only when that changes, and off the map the placement
            // gets no mouse input from here.
            if (!placement->AreMarkersHidden()) {
                placement->HideMarkers();
            }
        } else {
            if (placement->AreMarkersHidden()) {
                placement->ShowMarkers();
            }
            placement->HandleMouse(*mouse);
        }
    }
    return ClickGroupIcons();
}

void OverlayMapScreen::Update(float step) {
    GameWindowClass::Update(step);
    shell::update_music();
    if (visible) {
        // Moves the icons after their groups, ready for the next Render.
        PlaceGroupIcons();
    }
}

void OverlayMapScreen::Render() {
    // From bottom to top: the frame and map picture, the map's contents, the order markers kept
    // within the map's rectangle, then the fade over everything.
    GameWindowClass::Render();
    DrawMapContents();
    RunMarkerElementPassWithin(kMapRect);
    if (IsFading()) {
        RenderFade();
    }
}

} // namespace screens
