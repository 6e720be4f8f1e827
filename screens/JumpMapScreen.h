#pragma once

#include "screens/MapProjection.h"
#include "screens/Screen.h"
#include "util/2d/Bitmap.h"
#include "util/2d/Texture.h"
#include "util/RefPtr.h"

#include <array>
#include <cstdint>

namespace screens {

// The small map of the whole battlefield in the top-right corner of the battle screen: a dot for each group the
// player may see, the owned victory locations and an arrow where the camera is and looks. A left click moves the
// camera there, a right click turns both battle maps by a quarter turn. It stays loaded with the battle screen and is
// never shown with the overlay map.
class JumpMapScreen : public Screen {
public:
    static constexpr std::size_t kFrameGadget = 0;
    static constexpr std::size_t kMapGadget = 1;
    static constexpr QN_Util::BitmapRect kFrameRect{829, -5, 1029, 195};
    static constexpr QN_Util::BitmapRect kMapRect{839, 5, 1019, 185};
    static constexpr std::int32_t kBlinkMs = 360;
    static constexpr std::int32_t kDotSide = 4;
    enum Dot : std::int32_t { kOwnDot, kEnemyDot, kSelectedDot, kDotCount };
    enum Location : std::int32_t { kAlliedLocation, kAxisLocation, kNeutralLocation, kLocationCount };

    JumpMapScreen();

    // The options' jump-map switch flips; the map opens with it unless a battle map is shown, and closes with it.
    void Toggle();
    // The map picture turns by the options' quarter turns.
    void ApplyRotation();
    // The camera jumps over the battlefield point under the map pixel, keeping its height above the ground and its
    // orientation; nothing while the orders menu lies under the pointer.
    void JumpCamera(std::int32_t x, std::int32_t y);
    // The map's projection with the battlefield's extent and the options' quarter turns.
    MapProjection Projection() const;

    void Load() override;
    void Unload() override;
    // True while the pointer lies on the map picture, edges included, so that clicks there go no further.
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;
    void OnOpen() override;

    bool blinkOn = false;
    std::int32_t blinkMs = 0;

private:
    void DrawLocations(const MapProjection& projection);
    void DrawGroupDots(const MapProjection& projection);
    void DrawCameraArrow(const MapProjection& projection);
    void DrawDot(Dot dot, const MapProjection& projection, float x, float z);

    std::array<QN_Util::RefPtr<QN_Util::Bitmap>, kLocationCount> locations_;
    std::array<QN_Util::RefPtr<QN_Util::Bitmap>, kDotCount> dots_;
    QN_Util::RefPtr<QN_Util::Texture> arrow_;
};

} // namespace screens
