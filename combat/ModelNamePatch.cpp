/*
 * Builds replacement texture names, finds a placeholder's positions in model bytes and overwrites
 * the text in place. Positions from find_name_positions suit patch_name directly, one call for
 * each. Patching never changes the byte count, so positions found earlier keep pointing at the
 * same records.
 */
#include "combat/ModelNamePatch.h"

#include "engine/core/stream/ChunkHeader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace combat {
namespace {

constexpr std::array<std::string_view, 5> kSkinNames = {"us_skin_export", "br_skin_export", "cd_skin_export",
                                                        "fr_skin_export", "ge_skin_export"};

// Joins four bytes, lowest first, whatever the machine's alignment or byte order; the caller makes
// sure that all four exist.
std::uint32_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

} // namespace

std::string skin_texture_name(std::int32_t nationality) {
    const auto index = static_cast<std::size_t>(
        std::clamp<std::int32_t>(nationality, 0, static_cast<std::int32_t>(kSkinNames.size()) - 1));
    return std::string(kSkinNames[index]);
}

std::string face_texture_text(std::int32_t face) {
    return std::string(kFaceTextureName) + (face == 0 ? std::string("t") : std::to_string(face));
}

std::vector<std::size_t> find_name_positions(std::span<const std::uint8_t> bytes, std::string_view name) {
    std::vector<std::size_t> positions;
    if (name.empty()) {
        return positions;
    }
    const auto* first = reinterpret_cast<const std::uint8_t*>(name.data());
    auto at = bytes.begin();
    while ((at = std::search(at, bytes.end(), first, first + name.size())) != bytes.end()) {
        positions.push_back(static_cast<std::size_t>(at - bytes.begin()));
        // Advances one byte rather than a whole name, so overlapping matches count: "aa" in "aaaa"
        // gives 0, 1 and 2.
        ++at;
    }
    return positions;
}

bool patch_name(std::span<std::uint8_t> bytes, std::size_t at, std::string_view text) {
    // Keeps both later subtractions from wrapping below zero, as the sizes are unsigned.
    if (at < engine::kChunkHeaderSize || at > bytes.size()) {
        return false;
    }
    const std::size_t header = at - engine::kChunkHeaderSize;
    if (word_at(bytes, header) != engine::ChunkTypeString) {
        return false;
    }
    const std::size_t length = word_at(bytes, header + 4);
    // A record of 16 bytes takes at most 15 characters, leaving one for the terminator.
    if (length > bytes.size() - at || text.size() + 1 > length) {
        return false;
    }
    std::memcpy(&bytes[at], text.data(), text.size());
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at + text.size()),
              bytes.begin() + static_cast<std::ptrdiff_t>(at + length), std::uint8_t{0});
    return true;
}

} // namespace combat
