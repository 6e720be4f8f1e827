#pragma once

#include "battle/records/BattleLimits.h"
#include "battleview/markers/OverlayMapView.h"
#include "screens/MapProjection.h"
#include "screens/Screen.h"
#include "util/2d/Bitmap.h"
#include "util/RefPtr.h"

#include <array>
#include <cstdint>

namespace screens {

// The large tactical map laid over the middle of the battle screen in place of the jump map: an icon for each group
// the player may see, a frame around each selected own group, the victory locations, the deployment zones during
// deployment and the order legs projected onto it. A click on the map goes to the order placement, which reads its
// battlefield point from here; a click on an own group's icon selects the group as its panel entry would.
//
// Each side has 20 icon slots, filled once per battle in the groups' order; each slot keeps the index of its group,
// so that placing, drawing and clicking find the group whatever groups come before it.
class OverlayMapScreen : public Screen {
public:
    static constexpr std::size_t kFrameGadget = 0;
    static constexpr std::size_t kMapGadget = 1;
    static constexpr QN_Util::BitmapRect kFrameRect{237, 42, 787, 592};
    static constexpr QN_Util::BitmapRect kMapRect{245, 50, 778, 583};
    static constexpr std::int32_t kSlots = 20;
    // An icon's rectangle about its group's pixel.
    static constexpr QN_Util::BitmapRect kIconAround{-19, -15, 19, 16};
    enum LocationPicture : std::int32_t {
        kAlliedMinor,
        kAlliedMajor,
        kAxisMinor,
        kAxisMajor,
        kNeutralMinor,
        kNeutralMajor,
        kLocationPictureCount
    };

    struct OwnSlot {
        battle::GroupIndex group = battle::kNone;
        QN_Util::RefPtr<QN_UI::Gadget> icon;
        QN_Util::RefPtr<QN_UI::Gadget> selector;
    };
    struct EnemySlot {
        battle::GroupIndex group = battle::kNone;
        QN_Util::RefPtr<QN_UI::Gadget> icon;
    };

    OverlayMapScreen();

    // The overlay map's switch flips and any placement in progress is dropped. On, the jump map closes and the map
    // opens; off, the map closes and the jump map opens again when its own switch is on.
    void Toggle();
    // The switch goes off without touching the windows, as every battle screen starts and ends.
    void Forget() { open = false; }
    // The map picture turns by the options' quarter turns.
    void ApplyRotation();
    MapProjection Projection() const;
    // The screen pixel of a battlefield point in x and z; y stays.
    engine::Vector3 WorldToMap(const engine::Vector3& point) const;
    // The battlefield point under the screen pixel, on the ground.
    engine::Vector3 MapToWorld(std::int32_t x, std::int32_t y) const;
    // Whether the screen point lies on the map picture, edges included; false before the map is made.
    bool IsPointOnMap(std::int32_t x, std::int32_t y) const;
    // The enemy group shown on the map whose icon holds the point, edges included; kNone for none.
    battle::GroupIndex FindEnemyGroupAt(std::int32_t x, std::int32_t y) const;
    // The group of enemy slot 0-19; kNone for another slot.
    battle::GroupIndex GetEnemyGroupIndex(std::int32_t slot) const;
    // Every slot's icon (and selector) over its group's place on the map.
    void PlaceGroupIcons();
    // Deployment zones, victory locations, then the icons and the selectors.
    void DrawMapContents();
    // The picture of a victory location of the owner and point value as the local side sees it: its own side's
    // holdings in its colours, the enemy's and nobody's as neutral; kNoPicture for other owners and values.
    static constexpr std::int32_t kNoPicture = -1;
    static std::int32_t LocationPictureFor(std::int32_t owner, std::int32_t value, std::int32_t localSide);

    void Load() override;
    void Unload() override;
    // True only for a click on an own group's icon: the windows below see every other input.
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    // The options' overlay-map switch: shown while on. Not saved.
    bool open = false;
    std::array<OwnSlot, kSlots> ownSlots{};
    std::array<EnemySlot, kSlots> enemySlots{};

private:
    // What the markers and the order placement read of the map while a battle runs.
    class View : public OverlayMapView {
    public:
        explicit View(const OverlayMapScreen& map) : map_(map) {}
        bool Shown() const override { return map_.open; }
        engine::Vector3 WorldToMap(const engine::Vector3& point) const override { return map_.WorldToMap(point); }
        bool IsPointOnMap(std::int32_t x, std::int32_t y) const override { return map_.IsPointOnMap(x, y); }
        engine::Vector3 MapToWorld(std::int32_t x, std::int32_t y) const override { return map_.MapToWorld(x, y); }
        std::int32_t FindEnemyGroupAt(std::int32_t x, std::int32_t y) const override {
            return map_.FindEnemyGroupAt(x, y);
        }

    private:
        const OverlayMapScreen& map_;
    };

    void BuildGroupIcons();
    void EmptySlots();
    bool ClickGroupIcons() const;
    void DrawDeploymentBoxes(const MapProjection& projection);
    void DrawLocations(const MapProjection& projection);
    void DrawGroupIcons();

    View view_{*this};
    std::array<QN_Util::RefPtr<QN_Util::Bitmap>, kLocationPictureCount> locations_;
    QN_Util::RefPtr<QN_Util::Bitmap> box_;
};

} // namespace screens
