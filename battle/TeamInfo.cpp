/*
 * Writes a short answer to a numbered question about a team into one text shared by all teams.
 * What_info picks the wording and write_info replaces the previous text, so a caller must read
 * team_info_text before the next question is asked.
 */
#include "battle/records/Soldier.h"
#include "battle/records/Team.h"
#include "combat/GridPoints.h"
#include "util/CheckedTruncation.h"

#include <array>
#include <cstdio>
#include <numbers>

namespace battle {
namespace {

std::string& info_buffer() {
    static std::string text;
    return text;
}

template <class... Args>
void write_info(const char* format, Args... args) {
    // Without arguments the text is stored as it stands, so a percent sign in it stays literal.
    // With arguments, snprintf cuts the line to 159 characters and the closing zero.
    if constexpr (sizeof...(Args) == 0) {
        info_buffer() = format;
    } else {
        std::array<char, 160> line{};
        std::snprintf(line.data(), line.size(), format, args...);
        info_buffer() = line.data();
    }
}

} // namespace

const std::string& team_info_text() {
    return info_buffer();
}

// An unknown kind returns false, yet still replaces the shared text.
bool team::What_info(std::int32_t kind) const {
    constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
    switch (kind) {
        case 0: {
            const engine::Vector3 cell = combat::world_to_grid(position);
            write_info("Team at %d %d %d\n", QN_Util::SaturatedTruncation(cell.x), QN_Util::SaturatedTruncation(cell.y),
                       QN_Util::SaturatedTruncation(cell.z));
            return true;
        }
        case 1:
            // The angle is the first soldier's heading, turned from radians into degrees; a team
            // without soldiers shows 0.00.
            write_info("Team angle %6.2f ", first_soldier != nullptr
                                                ? static_cast<double>(first_soldier->heading) * kDegreesPerRadian
                                                : 0.0);
            return true;
        case 2:
            write_info("Units in Team %d", static_cast<int>(member_count));
            return true;
        case 3:
            write_info("Team goint to %6.2f %6.2f %6.2f\n", static_cast<double>(destination.x),
                       static_cast<double>(destination.y), static_cast<double>(destination.z));
            return true;
        case 4:
            write_info("Team order is not set at this time");
            return true;
        case 5:
            write_info("Vacent Slot for Now");
            return true;
        default:
            write_info("What_info asked for somethine not yet available");
            return false;
    }
}

} // namespace battle
