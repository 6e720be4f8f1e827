#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace datakit {

// How a species' picture is drawn: a round crown of leaves on a trunk, a dark cone of needles, a hedge's dense
// mass of leaves from the ground up, barbed wire between posts, or tufts of grass.
enum class TreeLook { Broadleaf, Conifer, Hedge, Wire, Grass };

// The default data set's tree species: the model kit writes five levels of detail of each under the same names
// ("models/trees/<name>_<n>.dff"), the data kit its picture ("textures/<name>.bmp", TreePictures.h) and the
// mini-data keys that name it. `leaves` is the tone most of its leaves (the wire's strands) are painted in.
struct KitTreeSpecies {
    std::int32_t species;
    std::string_view name;
    TreeLook look;
    std::uint32_t leaves;
    std::uint32_t bark;
};

// Oaks of mid green, copper beeches of dark purple-red, firs of dark blue-green, hedges of a deep green darker than
// the meadows they close, grey wire on grey posts and pale grass. The copper beech fills the game's maple slot
// (species 3, "MAPLE_TREE" of the mini data), so its files keep the slot's name, "maple".
inline constexpr std::array<KitTreeSpecies, 6> kKitTreeSpecies = {{
    {0, "oak", TreeLook::Broadleaf, 0x3C6A28, 0x5A4C3E},
    {3, "maple", TreeLook::Broadleaf, 0x783A48, 0x6A5E54},
    {7, "fir", TreeLook::Conifer, 0x224C3A, 0x6A3E28},
    {13, "bush", TreeLook::Hedge, 0x34561E, 0x4A3A28},
    {24, "wire", TreeLook::Wire, 0x9A9A9A, 0x6A5A44},
    {26, "grass", TreeLook::Grass, 0x8CA04A, 0x6A7A3A},
}};

// The stored kinds of the kit's worlds and the species they show.
inline constexpr std::int32_t kKitOakKind = 1;
inline constexpr std::int32_t kKitCopperBeechKind = 2;
inline constexpr std::int32_t kKitFirKind = 3;
inline constexpr std::int32_t kKitHedgeKind = 4;
inline constexpr std::int32_t kKitWireKind = 5;
inline constexpr std::int32_t kKitGrassKind = 26;

} // namespace datakit
