#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Texture names rewritten inside a model file in memory. A name is written only over the string record that holds
// the placeholder, with its terminator: the record must start at the placeholder and be long enough, so that a long
// variant or face number never runs into the chunks after it (the kit's models leave room for two digits).
namespace combat {

inline constexpr std::string_view kFaceTextureName = "Qn_face_export";

// "us_skin_export" … "ge_skin_export" by nationality (0 US, 1 British, 2 Canadian, 3 French, 4 and above German; a
// negative one counts as US).
std::string skin_texture_name(std::int32_t nationality);
// The face number, or "t" for face 0, after the face name.
std::string face_texture_text(std::int32_t face);
// Every position of the name in the bytes, in order.
std::vector<std::size_t> find_name_positions(std::span<const std::uint8_t> bytes, std::string_view name);
// Writes the text and a terminator at the position and clears the rest of its string record; false, changing
// nothing, when the position does not start a string record or the text does not fit in it.
bool patch_name(std::span<std::uint8_t> bytes, std::size_t at, std::string_view text);

} // namespace combat
