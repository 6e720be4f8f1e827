#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace datakit {

// The default data set's tree species: the model kit writes five levels of detail of each under the same names
// ("models/trees/<name>_<n>.dff"), the data kit its labelled texture ("textures/<name>.bmp") and the mini-data keys
// that name it.
struct KitTreeSpecies {
    std::int32_t species;
    std::string_view name;
    std::string_view label;
    std::uint32_t colour;
};

inline constexpr std::array<KitTreeSpecies, 6> kKitTreeSpecies = {{
    {0, "oak", "OAK", 0xA03C28},
    {3, "maple", "MAPLE", 0xE08C1E},
    {7, "fir", "FIR", 0x2A5A7A},
    {13, "bush", "BUSH", 0x6A4A8A},
    {24, "wire", "WIRE", 0x808080},
    {26, "grass", "GRASS", 0xC8C83C},
}};

// The stored kinds of the kit's worlds and the species they show.
inline constexpr std::int32_t kKitOakKind = 1;
inline constexpr std::int32_t kKitMapleKind = 2;
inline constexpr std::int32_t kKitFirKind = 3;
inline constexpr std::int32_t kKitHedgeKind = 4;
inline constexpr std::int32_t kKitWireKind = 5;
inline constexpr std::int32_t kKitGrassKind = 26;

} // namespace datakit
