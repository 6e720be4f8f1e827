#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace datakit {

// The pictures that the default data set's models (written by the model kit) name in their materials, and the
// colour each is painted in where the kit paints no picture of its own for it.
struct ModelTexture {
    std::string_view name; // the texture name, and the file name without ".bmp"
    std::uint32_t colour;
};

inline constexpr std::array<ModelTexture, 10> kModelTextures = {{
    {"house_wall", 0xE6DCBE},
    {"house_roof", 0x96281E},
    {"tank_hull", 0x505A3C},
    {"tank_turret", 0x5A6446},
    {"tree_bark", 0x6E5032},
    {"tree_leaves", 0x288C28},
    {"soldier_uniform", 0x46503C},
    {"bldg_wall", 0xC8B48C},
    {"qn_us_grenade_qz", 0x4F8A28},
    {"qn_ge_grenade_qz", 0x5C6050},
}};

// The soldiers' uniforms and faces: the game writes "<nation>_skin_export<variant>" and "Qn_face_export<face>" into
// the texture names of a soldier's model (the model kit writes the models). It counts the faces numbered from 1 and
// draws each soldier's face number below that count, so a soldier may have face 0 too, whose picture it names with a
// "t" in place of the number.
inline constexpr std::array<std::string_view, 2> kSkinNations = {"us", "ge"};
inline constexpr int kKitSkinVariants = 6;
// Faces 0-3.
inline constexpr int kKitFaces = 4;
inline std::string KitFaceName(int face) {
    return "Qn_face_export" + (face == 0 ? std::string("t") : std::to_string(face));
}

} // namespace datakit
