#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The step tables and hit areas of mission selection's settings, apart from the screen so that each rule stands
// on its own.
namespace screens::mission {

// Support-fire delays in whole seconds: plus and minus walk 10, 30, 60, 120, 360; a value off the walk goes to its end.
std::int32_t LongerDelay(std::int32_t seconds);
std::int32_t ShorterDelay(std::int32_t seconds);
inline constexpr std::int32_t kShortestDelay = 10;
inline constexpr std::int32_t kLongestDelay = 360;

// The automatic-pause interval in seconds: 15, 30, 45, 60; a value off the steps goes to the end it moves towards.
std::int32_t LongerInterval(std::int32_t seconds);
std::int32_t ShorterInterval(std::int32_t seconds);
inline constexpr std::int32_t kShortestInterval = 15;
inline constexpr std::int32_t kLongestInterval = 60;

// The fire-modifier level moves by one within 0-9.
inline constexpr std::int32_t kLowestFireModifier = 0;
inline constexpr std::int32_t kHighestFireModifier = 9;
std::int32_t RaisedFireModifier(std::int32_t level);
std::int32_t LoweredFireModifier(std::int32_t level);

// A delay box holds at most this many digits.
inline constexpr std::int32_t kDelayDigits = 3;
// The whole seconds typed into a delay box: none unless it holds 0 to kDelayDigits decimal digits (an empty box
// reads as 0).
std::optional<std::int32_t> ParseTypedSeconds(std::string_view text);
// The milliseconds a typed number of seconds stores: below 5 counts as 1 second; held within 1,000-999,000.
std::uint32_t TypedDelayMs(std::int32_t seconds);

// The time-limit choice (0 15, 1 30, 2 45 minutes, 3 open) of the time-limit picture's quadrant under the point.
std::optional<std::int32_t> TimeLimitQuadrant(std::int32_t x, std::int32_t y);
// The game type (0 battle, 1 operation, 2 campaign) of the mission tab under the point.
std::optional<std::int32_t> MissionTab(std::int32_t x, std::int32_t y);

// The network manager's time limit in milliseconds (-1 open) and turn length of a choice.
std::int32_t TimeLimitMs(std::int32_t choice);
std::int32_t TurnLengthMs(std::int32_t gameSpeed);

// The list's scrolling: which entries show and which is selected.
struct ListView {
    std::int32_t selected = 0;
    std::int32_t first = 0;
    std::int32_t count = 0;
    std::int32_t visible = 1;

    // Each returns true when the selection changed, so that the new entry is to be loaded.
    bool LineUp();
    bool LineDown();
    bool PageUp();
    bool PageDown();
    // A click on the list's line (0 the first shown); a line below the entries picks the last.
    bool ClickLine(std::int32_t line);
    // The entry of the campaign the player comes back with: selected, and scrolled onto the last line when it lay
    // below the first page.
    void SelectOnReturn(std::int32_t index);
};

// The list lines that fit the list box for a font of that size: 12 for Tahoma 20.
std::int32_t VisibleLinesFor(std::int32_t fontSize);
// The pixels from one list line to the next.
std::int32_t LineHeightFor(std::int32_t fontSize);

} // namespace screens::mission
