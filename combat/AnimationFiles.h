#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where a unit's animations and models lie: infantry animations in a folder by weapon (the animation number's block
// of 500), vehicle animations and models in their own folders, the fallbacks beside them.
namespace combat::animation_files {

constexpr const char* kFallbackAnimationFile = "models\\22001.anm";
constexpr const char* kFallbackModelFile = "models\\22001.dff";
constexpr const char* kSecondFallbackAnimationFile = "models\\22002.anm";
constexpr const char* kSecondFallbackModelFile = "models\\22002.dff";
constexpr std::int32_t kFallbackModel = 22001;
constexpr std::int32_t kSecondFallbackModel = 22002;

// The infantry folder of an animation number ("rifle\" and so on); none outside the table.
std::optional<std::string> infantry_folder(std::int32_t number);
// The number as a file name: three digits below 100.
std::string animation_name(std::int32_t number);
// The ".anm" file of an animation number, with "b" after the name for the second model; none for an infantry
// number outside the folder table.
std::optional<std::string> animation_file(std::int32_t number, bool vehicle, bool second = false);
std::string model_file(std::int32_t model, bool vehicle);

} // namespace combat::animation_files
