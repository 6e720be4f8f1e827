/*
 * Holds the rules behind mission selection's settings as plain arithmetic: where a plus or minus
 * leads, which area a click hits, how typed seconds become milliseconds and how the mission list
 * scrolls. The free functions keep no state and can be called in any order. ListView alone changes
 * its own fields; it relies on its caller to set `count` and `visible` and to load the entry when
 * a method reports a new selection.
 */
#include "screens/MissionSettingSteps.h"

#include "gamedata/AIOptionsC.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace screens::mission {
namespace {

struct Area {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    std::int32_t value;

    // The right and bottom edges lie outside, so areas that share an edge never both hold a point:
    // x = 380 belongs to the right-hand quadrants only.
    bool Holds(std::int32_t x, std::int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
};

// The values run clockwise from the lower left quadrant and serve as indices into kTimeLimits.
constexpr std::array<Area, 4> kTimeLimitQuadrants{{
    {318, 588, 380, 650, 0},
    {318, 535, 380, 588, 1},
    {380, 535, 461, 588, 2},
    {380, 588, 461, 650, 3},
}};
constexpr std::array<Area, 3> kMissionTabs{{
    {419, 191, 490, 244, 0},
    {490, 191, 560, 244, 1},
    {560, 191, 630, 244, 2},
}};
constexpr std::array<std::int32_t, 4> kTimeLimits{900'000, 1'800'000, 2'700'000, -1};
constexpr std::array<std::int32_t, 3> kTurnLengths{100, 67, 35};
// Below this many typed seconds a delay counts as one second.
constexpr std::int32_t kShortestTypedDelay = 5;
constexpr std::int32_t kMsPerSecond = 1000;
// The list box's height over which the lines are counted, and the lines' spacing for the list's 0.6 scale.
constexpr float kListHeight = 256.0f;
constexpr float kLineSpacing = 0.6f * 1.75f;

std::optional<std::int32_t> AreaAt(const auto& areas, std::int32_t x, std::int32_t y) {
    for (const Area& area : areas) {
        if (area.Holds(x, y)) {
            return area.value;
        }
    }
    return std::nullopt;
}

} // namespace

// 120 has no case of its own: its next step is the longest delay, which the default gives.
std::int32_t LongerDelay(std::int32_t seconds) {
    switch (seconds) {
        case 10:
            return 30;
        case 30:
            return 60;
        case 60:
            return 120;
        default:
            return kLongestDelay;
    }
}

// 30 reaches its next step, 10, through the default.
std::int32_t ShorterDelay(std::int32_t seconds) {
    switch (seconds) {
        case 60:
            return 30;
        case 120:
            return 60;
        case 360:
            return 120;
        default:
            return kShortestDelay;
    }
}

// 45 goes to 60 through the default, as 30 goes to 15 in ShorterInterval.
std::int32_t LongerInterval(std::int32_t seconds) {
    switch (seconds) {
        case 15:
            return 30;
        case 30:
            return 45;
        default:
            return kLongestInterval;
    }
}

std::int32_t ShorterInterval(std::int32_t seconds) {
    switch (seconds) {
        case 45:
            return 30;
        case 60:
            return 45;
        default:
            return kShortestInterval;
    }
}

// A level below the range comes back into it at once: -5 gives max(-4, 0) = 0. A level of 9 or
// more is returned unchanged.
std::int32_t RaisedFireModifier(std::int32_t level) {
    return level < kHighestFireModifier ? std::max(level + 1, kLowestFireModifier) : level;
}

// The mirror of raising: 12 gives min(11, 9) = 9, and a level of 0 or less is returned unchanged.
std::int32_t LoweredFireModifier(std::int32_t level) {
    return level > kLowestFireModifier ? std::min(level - 1, kHighestFireModifier) : level;
}

std::optional<std::int32_t> ParseTypedSeconds(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(kDelayDigits)) {
        return std::nullopt;
    }
    if (text.empty()) {
        return 0;
    }
    std::int32_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The number must reach the end of the text, so "12a" is refused although its first two digits
    // parse. Leading blanks and a plus sign are refused too, as from_chars skips neither.
    if (error != std::errc() || end != text.data() + text.size() || seconds < 0) {
        return std::nullopt;
    }
    return seconds;
}

// 4 gives 1,000 and 5 gives 5,000; the 0 of an empty box also counts as one second.
std::uint32_t TypedDelayMs(std::int32_t seconds) {
    // Held within the record's range before the multiplication, so that no typed value can overflow it.
    const std::int64_t counted = seconds >= kShortestTypedDelay ? seconds : 1;
    const std::int64_t held = std::clamp<std::int64_t>(counted, QN_AI::AIOptionsC::kMinDelayMs / kMsPerSecond,
                                                       QN_AI::AIOptionsC::kMaxDelayMs / kMsPerSecond);
    return static_cast<std::uint32_t>(held * kMsPerSecond);
}

std::optional<std::int32_t> TimeLimitQuadrant(std::int32_t x, std::int32_t y) {
    return AreaAt(kTimeLimitQuadrants, x, y);
}

std::optional<std::int32_t> MissionTab(std::int32_t x, std::int32_t y) {
    return AreaAt(kMissionTabs, x, y);
}

std::int32_t TimeLimitMs(std::int32_t choice) {
    // A choice outside the table takes the nearest end: 7 gives the open limit, -1 gives 15
    // minutes.
    return kTimeLimits[static_cast<std::size_t>(std::clamp(choice, 0, 3))];
}

std::int32_t TurnLengthMs(std::int32_t gameSpeed) {
    return kTurnLengths[static_cast<std::size_t>(std::clamp(gameSpeed, 0, 2))];
}

std::int32_t LineHeightFor(std::int32_t fontSize) {
    // The fraction is cut off: size 30 gives 31.5 and so 31 pixels.
    return static_cast<std::int32_t>(static_cast<float>(fontSize) * kLineSpacing);
}

std::int32_t VisibleLinesFor(std::int32_t fontSize) {
    const float size = static_cast<float>(fontSize);
    // The first line needs only its own height and each further one a full spacing. For size 20
    // that is (256 - 20) / 21, about 11.2, so 11 lines and the first make 12. The size is a
    // divisor and must be above zero.
    return static_cast<std::int32_t>((kListHeight - size) / (size * kLineSpacing)) + 1;
}

bool ListView::LineUp() {
    if (selected <= 0) {
        return false;
    }
    --selected;
    // Scrolls only when the selection has moved above the first line shown.
    first = std::min(first, selected);
    return true;
}

bool ListView::LineDown() {
    if (selected >= count - 1) {
        return false;
    }
    ++selected;
    // With 12 lines from entry 0, moving from 11 to 12 sets `first` to 1 and keeps the selection
    // on the last line.
    if (selected >= first + visible) {
        first = selected - visible + 1;
    }
    return true;
}

bool ListView::PageUp() {
    if (first <= 0) {
        return false;
    }
    // Moves one line less than a page, so the old top line stays in view at the bottom: with 12
    // lines, 15 goes to 4. A selection left below the view jumps to the top line. False means only
    // that the selection stayed; the list may still have scrolled.
    first = std::max(0, first - (visible - 1));
    if (selected >= first + visible) {
        selected = first;
        return true;
    }
    return false;
}

bool ListView::PageDown() {
    // Also ends the call for a list shorter than the box, where `count - visible` is negative.
    if (first >= count - visible) {
        return false;
    }
    // Stops at the last full page: with 30 entries and 12 lines, `first` goes 0, 11, 18. A
    // selection left above the view moves to its top line.
    first = std::min(first + visible - 1, count - visible);
    if (selected < first) {
        selected = first;
        return true;
    }
    return false;
}

bool ListView::ClickLine(std::int32_t line) {
    if (count <= 0) {
        return false;
    }
    const std::int32_t entry = std::clamp(first + line, 0, count - 1);
    // A click past the last visible line is ignored, and one on the selected entry reports no
    // change, so it is not loaded again.
    if (entry - first >= visible || entry == selected) {
        return false;
    }
    selected = entry;
    return true;
}

// With 12 lines from entry 0, entry 15 sets `first` to 4. The index is not checked and must be an
// entry of the list.
void ListView::SelectOnReturn(std::int32_t index) {
    selected = index;
    if (index >= first + visible) {
        first = index - visible + 1;
    }
}

} // namespace screens::mission
