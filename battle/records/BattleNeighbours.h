#pragma once

#include "engine/core/math/Vector.h"
#include "util/Installed.h"

#include <cstdint>

namespace battle {

class scenario;

// What creating and freeing a battle asks of the parts around the battle state: its set-up, the world's cover map,
// pools and weather globe, the battle view's shell holes and camera controller and the computer opponent's managers.
// The program installs them. The battle state is reset before either set-up.
class BattleNeighbours {
public:
    virtual ~BattleNeighbours() = default;

    // The battle's set-up from its file and bought forces, with the creator's argument; and the world-only one.
    // False when the battle cannot be set up (no world to fight on): its creation fails.
    virtual bool setup_battle(scenario& battle, std::int32_t argument) = 0;
    virtual bool setup_world_only(scenario& battle, std::int32_t argument) = 0;

    // The world's battle parts.
    virtual void create_cover_map() = 0;
    virtual void free_cover_map() = 0;
    virtual void free_weather_globe() = 0;
    virtual void create_debris_pool() = 0;
    virtual void free_debris_pool() = 0;
    virtual void create_flag_pool() = 0;
    virtual void free_flag_pool() = 0;
    // Once the grids and the strategic map are set up: a flag on each of the battle's victory locations.
    virtual void place_victory_flags() = 0;

    // The battle view.
    virtual void create_shell_holes() = 0;
    virtual void free_shell_holes() = 0;
    virtual void reset_camera_controller() = 0;
    virtual void set_camera_free_mode() = 0;
    // The world bounds from the loaded world.
    virtual void fill_world_bounds() = 0;

    // The computer opponent: the map manager shuts down, the player manager lets its players go.
    virtual void release_opponent() = 0;
    // A side's way toward the enemy, from the player manager: its teams face it before the battle runs, its groups
    // that have seen no threat defend facing it, and the other side's routed groups run along it; (0, 0, 0) when
    // none is known.
    virtual engine::Vector3 side_reference_vector(std::int32_t side) = 0;
};

// A set-up without the parts around the battle: no pools, flags, shell holes, camera, world bounds or opponent, and no
// way toward the enemy.
template <class SetUp>
class WithoutSurroundings : public SetUp {
public:
    void create_debris_pool() override {}
    void free_debris_pool() override {}
    void create_flag_pool() override {}
    void free_flag_pool() override {}
    void place_victory_flags() override {}
    void create_shell_holes() override {}
    void free_shell_holes() override {}
    void reset_camera_controller() override {}
    void set_camera_free_mode() override {}
    void fill_world_bounds() override {}
    void release_opponent() override {}
    engine::Vector3 side_reference_vector(std::int32_t /*side*/) override { return {}; }
};

// Nothing around the battle at all: either set-up leaves it as reset, and there is no world to make parts of.
class NothingAround : public WithoutSurroundings<BattleNeighbours> {
public:
    bool setup_battle(scenario& /*battle*/, std::int32_t /*argument*/) override { return true; }
    bool setup_world_only(scenario& /*battle*/, std::int32_t /*argument*/) override { return true; }
    void create_cover_map() override {}
    void free_cover_map() override {}
    void free_weather_globe() override {}
};

inline QN_Util::Installed<BattleNeighbours> battleNeighbours;

// The installed neighbours; while none is installed there is nothing around the battle (NothingAround).
BattleNeighbours& neighbours();

} // namespace battle
