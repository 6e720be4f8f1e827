/*
 * Builds the relative paths of animation and model files from their numbers. Infantry animations
 * take their folder from a table indexed by blocks of 500, while vehicles use one fixed folder;
 * nothing here checks that a file exists.
 */
#include "combat/AnimationFiles.h"

#include <array>

namespace combat::animation_files {
namespace {

constexpr std::int32_t kFolderBlock = 500;
// Indexed by number / 500: 499 falls in the first entry, 500 in the second, 19999 in the last, and
// 20000 has none.
constexpr std::array<const char*, 40> kFolders{
    "rifle\\",        "sub\\",          "assault\\",      "pistol\\",       "light\\",        "heavy34\\",
    "flame\\",        "heavy30\\",      "bazooka\\",      "mortar\\",       "rifle_semi\\",   "heavy50\\",
    "heavy42\\",      "heavybritish\\", "heavybritish\\", "heavybritish\\", "heavybritish\\", "heavybritish\\",
    "heavybritish\\", "heavybritish\\", "heavybritish\\", "heavybritish\\", "heavybritish\\", "heavybritish\\",
    "heavybritish\\", "heavybritish\\", "heavybritish\\", "heavybritish\\", "heavybritish\\", "heavybritish\\",
    "heavybritish\\", "heavybritish\\", "heavyfrench\\",  "heavyfrench\\",  "heavy42\\",      "heavybritish\\",
    "heavybritish\\", "heavybritish\\", "heavybritish\\", "heavybritish\\",
};
constexpr std::int32_t kPaddedBelow = 100;

} // namespace

std::optional<std::string> infantry_folder(std::int32_t number) {
    // Negative numbers need their own test, since integer division turns -1 / 500 into 0, the
    // first folder.
    if (number < 0 || number / kFolderBlock >= static_cast<std::int32_t>(kFolders.size())) {
        return std::nullopt;
    }
    return kFolders[static_cast<std::size_t>(number / kFolderBlock)];
}

std::string animation_name(std::int32_t number) {
    std::string name = std::to_string(number);
    // 7 becomes "007" and 42 becomes "042"; 100 and above stay as they are.
    if (number >= 0 && number < kPaddedBelow) {
        name.insert(0, 3 - name.size(), '0');
    }
    return name;
}

// Infantry number 507 with `second` set gives "models\sub\507b.anm". Vehicles skip the folder
// table and so always get a path.
std::optional<std::string> animation_file(std::int32_t number, bool vehicle, bool second) {
    std::string folder = "vehicle\\";
    if (!vehicle) {
        const std::optional<std::string> infantry = infantry_folder(number);
        if (!infantry) {
            return std::nullopt;
        }
        folder = *infantry;
    }
    return "models\\" + folder + animation_name(number) + (second ? "b" : "") + ".anm";
}

// Model numbers are not padded.
std::string model_file(std::int32_t model, bool vehicle) {
    return std::string(vehicle ? "models\\vehicle\\" : "models\\unit_dff\\") + std::to_string(model) + ".dff";
}

} // namespace combat::animation_files
