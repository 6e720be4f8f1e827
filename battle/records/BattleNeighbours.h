#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

namespace battle {

class scenario;

// What creating and freeing a battle asks of the parts around the battle state: its set-up, the world's cover map,
// pools and weather globe, the battle view's shell holes and camera controller and the computer opponent's managers.
// Each installs its own part when it comes; until then the base class stands in: set-up only resets the battle state,
// and the rest has nothing to make or free.
class BattleNeighbours {
public:
    virtual ~BattleNeighbours() = default;

    // The battle's set-up from its file and bought forces, with the creator's argument; and the world-only one.
    // False when the battle cannot be set up (no world to fight on): its creation fails.
    virtual bool setup_battle(scenario& battle, std::int32_t argument);
    virtual bool setup_world_only(scenario& battle, std::int32_t argument);

    // The world's battle parts.
    virtual void create_cover_map() {}
    virtual void free_cover_map() {}
    virtual void free_weather_globe() {}
    virtual void create_debris_pool() {}
    virtual void free_debris_pool() {}
    virtual void create_flag_pool() {}
    virtual void free_flag_pool() {}
    // Once the grids and the strategic map are set up: a flag on each of the battle's victory locations.
    virtual void place_victory_flags() {}

    // The battle view.
    virtual void create_shell_holes() {}
    virtual void free_shell_holes() {}
    virtual void reset_camera_controller() {}
    // The world bounds from the loaded world, and where the battle's camera starts: position and orientation (yaw,
    // pitch, roll). The stand-in records the camera for the battle view to come.
    virtual void fill_world_bounds() {}
    virtual void place_camera(const engine::Vector3& position, const engine::Vector3& orientation) {
        camera_start = {position, orientation};
    }
    struct CameraStart {
        engine::Vector3 position{};
        engine::Vector3 orientation{};
    };
    CameraStart camera_start;
    virtual void set_camera_free_mode() {}

    // The computer opponent: the map manager shuts down, the player manager lets its players go.
    virtual void release_opponent() {}
    // A side's way toward the enemy, from the player manager: its teams face it before the battle runs, its groups
    // that have seen no threat defend facing it, and the other side's routed groups run along it. The stand-in has
    // none (0, 0, 0).
    virtual engine::Vector3 side_reference_vector(std::int32_t /*side*/) { return {}; }
};

inline QN_Util::Installed<BattleNeighbours> battleNeighbours;

BattleNeighbours& neighbours();

} // namespace battle
