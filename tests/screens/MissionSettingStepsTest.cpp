#include "screens/MissionSettingSteps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace screens::mission {
namespace {

struct Step {
    std::int32_t from;
    std::int32_t longer;
    std::int32_t shorter;
};

// A delay walks 10, 30, 60, 120, 360 seconds; a typed value between the steps leaves for the end it moves towards,
// so that 45 s becomes 360 with plus and 10 with minus.
TEST(MissionSettingStepsTest, DelaysStepThroughTheirWalk) {
    const Step steps[] = {{10, 30, 10},    {30, 60, 10},  {60, 120, 30}, {120, 360, 60},
                          {360, 360, 120}, {45, 360, 10}, {1, 360, 10},  {999, 360, 10}};
    for (const Step& step : steps) {
        EXPECT_EQ(LongerDelay(step.from), step.longer) << step.from;
        EXPECT_EQ(ShorterDelay(step.from), step.shorter) << step.from;
    }
}

// The interval walks 15, 30, 45, 60; one from an options file off the steps becomes 60 with plus and 15 with minus.
TEST(MissionSettingStepsTest, IntervalsStepThroughTheirWalk) {
    const Step steps[] = {{15, 30, 15}, {30, 45, 15}, {45, 60, 30}, {60, 60, 45}, {20, 60, 15}, {90, 60, 15}};
    for (const Step& step : steps) {
        EXPECT_EQ(LongerInterval(step.from), step.longer) << step.from;
        EXPECT_EQ(ShorterInterval(step.from), step.shorter) << step.from;
    }
}

TEST(MissionSettingStepsTest, FireModifierStaysWithinItsLevels) {
    const Step steps[] = {{0, 1, 0}, {2, 3, 1}, {8, 9, 7}, {9, 9, 8}};
    for (const Step& step : steps) {
        EXPECT_EQ(RaisedFireModifier(step.from), step.longer) << step.from;
        EXPECT_EQ(LoweredFireModifier(step.from), step.shorter) << step.from;
    }
}

// A typed delay holds three digits at most and is held within 1-999 seconds before it becomes milliseconds; below 5
// it counts as one second, so a typed 3 stores 1,000 ms.
TEST(MissionSettingStepsTest, TypedDelaysAreParsedAndHeld) {
    const struct {
        std::string_view typed;
        std::optional<std::int32_t> seconds;
        std::uint32_t ms;
    } cases[] = {
        {"3", 3, 1000},
        {"", 0, 1000},
        {"5", 5, 5000},
        {"45", 45, 45000},
        {"999", 999, 999000},
        {"007", 7, 7000},
        {"1000", std::nullopt, 0},
        {"99999999999", std::nullopt, 0},
        {"-5", std::nullopt, 0},
        {"1a", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<std::int32_t> seconds = ParseTypedSeconds(c.typed);
        EXPECT_EQ(seconds, c.seconds) << c.typed;
        if (seconds) {
            EXPECT_EQ(TypedDelayMs(*seconds), c.ms) << c.typed;
        }
    }
    EXPECT_EQ(TypedDelayMs(2'147'483'647), 999'000u) << "held before multiplying";
}

// Every point of the time-limit picture lands in one quadrant; the tabs begin at x 419.
TEST(MissionSettingStepsTest, QuadrantsAndTabsByPoint) {
    const struct {
        std::int32_t x;
        std::int32_t y;
        std::optional<std::int32_t> choice;
    } quadrants[] = {{318, 649, 0},           {379, 588, 0}, {318, 535, 1},
                     {379, 587, 1},           {380, 535, 2}, {460, 587, 2},
                     {380, 588, 3},           {460, 649, 3}, {461, 600, std::nullopt},
                     {317, 600, std::nullopt}};
    for (const auto& q : quadrants) {
        EXPECT_EQ(TimeLimitQuadrant(q.x, q.y), q.choice) << q.x << "," << q.y;
    }
    const struct {
        std::int32_t x;
        std::optional<std::int32_t> tab;
    } tabs[] = {{418, std::nullopt}, {419, 0}, {489, 0}, {490, 1}, {559, 1}, {560, 2}, {629, 2}, {630, std::nullopt}};
    for (const auto& t : tabs) {
        EXPECT_EQ(MissionTab(t.x, 200), t.tab) << t.x;
    }
    EXPECT_EQ(MissionTab(450, 190), std::nullopt);
    EXPECT_EQ(TimeLimitMs(0), 900'000);
    EXPECT_EQ(TimeLimitMs(3), -1);
    EXPECT_EQ(TurnLengthMs(2), 35);
}

// Twelve lines of Tahoma 20 fit the list; the arrows, the pages and a click move the selection and the first line.
TEST(MissionSettingStepsTest, ListScrolls) {
    EXPECT_EQ(VisibleLinesFor(20), 12);
    EXPECT_EQ(LineHeightFor(20), 21);
    enum Move { kDown, kUp, kPageDown, kPageUp, kClickLast, kClickBelow };
    const struct {
        ListView from;
        Move move;
        bool changed;
        std::int32_t selected;
        std::int32_t first;
    } cases[] = {
        {{11, 0, 30, 12}, kDown, true, 12, 1},
        {{12, 1, 30, 12}, kUp, true, 11, 1},
        {{1, 1, 30, 12}, kUp, true, 0, 0},
        {{0, 0, 30, 12}, kUp, false, 0, 0},
        {{29, 18, 30, 12}, kDown, false, 29, 18},
        {{0, 0, 30, 12}, kPageDown, true, 11, 11},
        {{20, 11, 30, 12}, kPageDown, false, 20, 18},
        {{0, 0, 5, 12}, kPageDown, false, 0, 0},
        {{20, 18, 30, 12}, kPageUp, true, 7, 7},
        {{10, 7, 30, 12}, kPageUp, false, 10, 0},
        {{0, 0, 30, 12}, kClickLast, true, 11, 0},
        {{0, 0, 3, 12}, kClickBelow, true, 2, 0},
        {{2, 0, 3, 12}, kClickBelow, false, 2, 0},
    };
    for (const auto& c : cases) {
        ListView view = c.from;
        bool changed = false;
        switch (c.move) {
            case kDown:
                changed = view.LineDown();
                break;
            case kUp:
                changed = view.LineUp();
                break;
            case kPageDown:
                changed = view.PageDown();
                break;
            case kPageUp:
                changed = view.PageUp();
                break;
            case kClickLast:
                changed = view.ClickLine(11);
                break;
            case kClickBelow:
                changed = view.ClickLine(9);
                break;
        }
        EXPECT_EQ(changed, c.changed) << "case from " << c.from.selected << "/" << c.from.first << " move " << c.move;
        EXPECT_EQ(view.selected, c.selected) << c.move;
        EXPECT_EQ(view.first, c.first) << c.move;
    }
}

// Coming back with a listed campaign selects its entry; one beyond the first page ends on the last visible line.
TEST(MissionSettingStepsTest, ReturnSelectsAndScrollsIntoView) {
    const struct {
        std::int32_t index;
        std::int32_t first;
    } cases[] = {{0, 0}, {11, 0}, {12, 1}, {40, 29}};
    for (const auto& c : cases) {
        ListView view{0, 0, 50, 12};
        view.SelectOnReturn(c.index);
        EXPECT_EQ(view.selected, c.index);
        EXPECT_EQ(view.first, c.first) << c.index;
    }
}

} // namespace
} // namespace screens::mission
