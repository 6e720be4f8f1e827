#pragma once

#include "battle/records/BattleLimits.h"
#include "battleview/markers/FrameMarkerElements.h"
#include "shell/base/Renderable.h"
#include "util/Installed.h"
#include "util/RefPtr.h"
#include "world/effects/EffectSprites.h"

#include <array>
#include <cstdint>
#include <vector>

class MarkerElement;

namespace battle {
class soldier;
}

// The markers over the soldiers of a loaded battle world (nation and rank, the pointer over the selected soldier or
// the one under the mouse, command circles while Space is held), the blood marks of the fallen, and the pool of
// marker elements the order markers make anew each frame. What it draws and counts is this machine's view alone.
class SoldierDataGraphicsController : public shell::Renderable, public FrameMarkerElements {
public:
    static constexpr std::int32_t kPriority = 127;
    static constexpr const char* kName = "SoldierMarkers";
    static constexpr std::int32_t kPoolSize = 6096;
    static constexpr std::int32_t kTextureCount = 50;
    static constexpr std::int32_t kShadowTexture = 15;
    // Marker kinds.
    static constexpr std::int32_t kBloodMark = 0;
    static constexpr std::int32_t kCircleSelected = 6;
    static constexpr std::int32_t kCircleOther = 7;
    static constexpr std::int32_t kSelectedMarker = 16;
    static constexpr std::int32_t kEnemyMarker = 17;
    static constexpr std::int32_t kFriendMarker = 18;

    // Reads the 50 pictures; one that cannot be read draws its squares untextured.
    SoldierDataGraphicsController();
    ~SoldierDataGraphicsController() override;
    SoldierDataGraphicsController(const SoldierDataGraphicsController&) = delete;
    SoldierDataGraphicsController& operator=(const SoldierDataGraphicsController&) = delete;

    // The soldier markers of the drawing list.
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

    // Keeps the element for this frame; a full pool drops it (false), which is logged once.
    bool AddElement(MarkerElement* element);
    // Lets go of every element of this frame.
    void ReleaseElements();
    void ReleaseFrameElements() override { ReleaseElements(); }
    std::int32_t ElementsInUse() const { return inUse_; }
    MarkerElement* Element(std::int32_t index) const;

    // One square for the soldier: his marker of `kind`, or his blood mark (kind 0), `height` above his place.
    void DrawSoldierMarker(battle::soldier& member, std::int32_t kind, float height);
    // A vehicle's shadow on the ground under him.
    void DrawVehicleShadow(const battle::soldier& vehicle);

    // How often the soldier's marker has been drawn, 0-2 round: which frame of the selected marker shows.
    std::int32_t MarkerFrame(battle::SoldierIndex soldier) const;

private:
    void DrawSquare(std::int32_t texture, const engine::Vector3& scale, float turnX, float turnY,
                    const engine::Vector3& position);

    std::vector<QN_Util::RefPtr<MarkerElement>> pool_;
    std::int32_t inUse_ = 0;
    bool dropLogged_ = false;
    std::array<std::uint8_t, battle::kMaxSoldiers> markerFrames_{};
    EffectTextures textures_{kTextureCount};
};

inline QN_Util::Installed<SoldierDataGraphicsController> soldierDataGraphics;
