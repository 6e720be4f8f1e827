#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace datakit {

// The pictures that the default data set's models (written by the model kit) name in their materials, each
// labelled with what it covers.
struct ModelTexture {
    std::string_view name; // the texture name, and the file name without ".bmp"
    std::string_view label;
    std::uint32_t colour;
};

inline constexpr std::array<ModelTexture, 10> kModelTextures = {{
    {"house_wall", "HOUSE WALL", 0xE6DCBE},
    {"house_roof", "HOUSE ROOF", 0x96281E},
    {"tank_hull", "TANK HULL", 0x505A3C},
    {"tank_turret", "TANK TURRET", 0x5A6446},
    {"tree_bark", "TREE BARK", 0x6E5032},
    {"tree_leaves", "TREE LEAVES", 0x288C28},
    {"soldier_uniform", "UNIFORM", 0x46503C},
    {"bldg_wall", "WALL", 0xC8B48C},
    {"qn_us_grenade_qz", "US", 0x4F8A28},
    {"qn_ge_grenade_qz", "GE", 0x3A5090},
}};

// The soldiers' uniforms and faces: the game writes "<nation>_skin_export<variant>" and "Qn_face_export<face>" into
// the texture names of a soldier's model (the model kit writes the models); faces count from 1.
inline constexpr std::array<std::string_view, 2> kSkinNations = {"us", "ge"};
inline constexpr int kKitSkinVariants = 6;
inline constexpr int kKitFaces = 3;

} // namespace datakit
