/*
 * Builds one film plan for every pairing of side and result level, taking file name, label, tone
 * and red from small tables and a running index.
 */
#include "tools/datakit/ResultFilms.h"

#include <array>

namespace datakit {
namespace {

constexpr std::int32_t kFrames = 20;
constexpr std::int32_t kLowestTone = 220;
constexpr std::int32_t kToneStep = 55;
constexpr std::uint32_t kFirstRed = 0x28;
constexpr std::uint32_t kRedStep = 0x16;

struct SideFilms {
    const char* prefix;
    const char* label;
};
constexpr std::array<SideFilms, 2> kSideFilms{{{"am", "ALLIED"}, {"ge", "GERMAN"}}};
// By result level: the file's ending and the label's words.
constexpr std::array<const char*, 5> kEndings{"mdefeat", "defeat", "draw", "victory", "mvictory"};
// Read by the same level as kEndings, so both lists must keep one order and length.
constexpr std::array<const char*, 5> kResults{"MAJOR DEFEAT", "DEFEAT", "DRAW", "VICTORY", "MAJOR VICTORY"};

} // namespace

std::vector<ResultFilm> ResultFilms() {
    std::vector<ResultFilm> films;
    for (const SideFilms& side : kSideFilms) {
        for (std::size_t level = 0; level < kEndings.size(); ++level) {
            // Counts the films already made, so it runs on across sides: the German draw is 7,
            // giving 605 Hz and red 0xC2. The last, 9, reaches 0xEE, still within one byte.
            const auto index = static_cast<std::int32_t>(films.size());
            FilmPlan plan;
            plan.frameCount = kFrames;
            plan.label = std::string(side.label) + " " + kResults[level];
            plan.toneHertz = kLowestTone + index * kToneStep;
            plan.red = kFirstRed + static_cast<std::uint32_t>(index) * kRedStep;
            films.push_back({std::string("videos/") + side.prefix + kEndings[level] + ".avi", std::move(plan)});
        }
    }
    return films;
}

} // namespace datakit
