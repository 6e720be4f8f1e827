/*
 * Checks how script text becomes a list of timed input actions, and how actions that wait for a
 * screen get their time later. ParseInputScript returns the list, or nothing and an error text. An
 * "at" line fixes its step while parsing; a "when" line leaves step 0 and a trigger in the action.
 * ScreenTriggers is then shown the screen state after each step and writes the missing steps into
 * that same list, so parsing comes first and the list must stay writable.
 */
#include "program/testmodes/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = ScriptAction::Kind;

TEST(InputScriptTest, ReadsEveryActionInStepOrder) {
    std::string error;
    // The line for step 12 stands before those for step 10 to show that the result is sorted. The
    // two actions of step 10 keep their order in the script, so the pointer moves before the
    // button goes down. The comment, the blank line, the carriage return and the leading spaces
    // add no action: 13 lines give 11.
    const auto actions = ParseInputScript("# the menu\r\n"
                                          "at 12: release left\n"
                                          "\n"
                                          "at 10: move 640 685\n"
                                          "  at 10: press left\n"
                                          "at 20: keydown Keypad Enter\n"
                                          "at 21: keyup Return\n"
                                          "at 22: type Hello there, Ike \n"
                                          "at 30: capture menu_1.png\n"
                                          "at 35: holders\n"
                                          "at 36: fates\n"
                                          "at 37: soldiers\n"
                                          "at 40: close\n",
                                          error);
    ASSERT_TRUE(actions) << error;
    // A fatal check, because the loop and the lines after it index into the list.
    ASSERT_EQ(actions->size(), 11u);
    const std::vector<Kind> kinds = {Kind::Move,  Kind::Press,    Kind::Release, Kind::KeyDown,
                                     Kind::KeyUp, Kind::Type,     Kind::Capture, Kind::Holders,
                                     Kind::Fates, Kind::Soldiers, Kind::Close};
    const std::vector<std::int32_t> steps = {10, 10, 12, 20, 21, 22, 30, 35, 36, 37, 40};
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        EXPECT_EQ((*actions)[index].kind, kinds[index]) << index;
        EXPECT_EQ((*actions)[index].step, steps[index]) << index;
    }
    EXPECT_EQ((*actions)[0].x, 640);
    EXPECT_EQ((*actions)[0].y, 685);
    EXPECT_EQ((*actions)[1].button, 1);
    // A key name runs to the end of the line, so it may contain spaces.
    EXPECT_EQ((*actions)[3].name, "Keypad Enter");
    // The space at the end is part of the typed text and must not be trimmed.
    EXPECT_EQ((*actions)[5].name, "Hello there, Ike ");
    EXPECT_EQ((*actions)[6].name, "menu_1.png");
}

// A bad line names itself; captures stay plain file names in the script's folder.
TEST(InputScriptTest, RefusesBadLinesWithTheirNumber) {
    // One message answers any mistake in the head of a "when" line. With a good head, a bad action
    // gets the same message as on an "at" line, as the last case shows.
    constexpr const char* kWhenLine =
        "line 1: a line begins \"when ScreenState is <5-14>[, entry <n>], after <k> steps:\"";
    struct Case {
        const char* script;
        const char* error;
    };
    // The first script has its mistake on the second line, which shows that lines are counted.
    // States 4 and 15 lie just outside the range 5 to 14, and steps and entries count from 1, so 0
    // is refused for both.
    for (const Case c : {
             Case{"at 1: move 10 10\nmove 1 1\n", "line 2: a line begins \"at <step>:\""},
             Case{"at 0: close\n", "line 1: a line begins \"at <step>:\""},
             Case{"at x: close\n", "line 1: a line begins \"at <step>:\""},
             Case{"at 3 close\n", "line 1: a line begins \"at <step>:\""},
             Case{"at 3: move 1024 5\n", "line 1: a move needs a point on the screen"},
             Case{"at 3: move 5\n", "line 1: a move needs a point on the screen"},
             Case{"at 3: press thumb\n", "line 1: no button \"thumb\""},
             Case{"at 3: keydown\n", "line 1: a key needs its name"},
             Case{"at 3: type  \n", "line 1: a typing needs its text"},
             Case{"at 3: capture ../menu.png\n", "line 1: a capture needs a plain file name ending in .png"},
             Case{"at 3: capture /tmp/menu.png\n", "line 1: a capture needs a plain file name ending in .png"},
             Case{"at 3: capture menu.bmp\n", "line 1: a capture needs a plain file name ending in .png"},
             Case{"at 3: capture .png\n", "line 1: a capture needs a plain file name ending in .png"},
             Case{"at 3: close now\n", "line 1: more than the action: \"now\""},
             Case{"at 3: holders all\n", "line 1: more than the action: \"all\""},
             Case{"at 3: soldiers 4\n", "line 1: more than the action: \"4\""},
             Case{"at 3: jump\n", "line 1: no action \"jump\""},
             Case{"when ScreenState is 4, after 5 steps: close\n", kWhenLine},
             Case{"when ScreenState is 15, after 5 steps: close\n", kWhenLine},
             Case{"when ScreenState is 8 after 5 steps: close\n", kWhenLine},
             Case{"when ScreenState is 8, after 0 steps: close\n", kWhenLine},
             Case{"when ScreenState is 8, entry 0, after 1 step: close\n", kWhenLine},
             Case{"when ScreenState is 8, entry 2 after 1 step: close\n", kWhenLine},
             Case{"when ScreenState is 8, after 5 steps close\n", kWhenLine},
             Case{"when ScreenState is 8, after 5 turns: close\n", kWhenLine},
             Case{"when Screen is 8, after 5 steps: close\n", kWhenLine},
             Case{"when ScreenState is 8, after 5 steps: jump\n", "line 1: no action \"jump\""},
         }) {
        // A fresh string for each case, so that a message left by the case before cannot pass for
        // this one.
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

// "when" lines come after the "at" lines in their own order, waiting for their screen with no step yet.
TEST(InputScriptTest, ReadsScreenTriggers) {
    std::string error;
    const auto actions = ParseInputScript("when ScreenState is 8, after 5 steps: keydown Return\n"
                                          "at 30: close\n"
                                          "when ScreenState is 13, entry 2, after 1 step: capture second.png\n"
                                          "at 3: move 1 2\n",
                                          error);
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 4u);
    const std::vector<Kind> kinds = {Kind::Move, Kind::Close, Kind::KeyDown, Kind::Capture};
    const std::vector<std::int32_t> steps = {3, 30, 0, 0};
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        EXPECT_EQ((*actions)[index].kind, kinds[index]) << index;
        EXPECT_EQ((*actions)[index].step, steps[index]) << index;
        EXPECT_EQ((*actions)[index].trigger.has_value(), index >= 2) << index;
    }
    const ScriptAction::ScreenTrigger first = *(*actions)[2].trigger;
    const ScriptAction::ScreenTrigger second = *(*actions)[3].trigger;
    // The first line names no entry, which means entry 1.
    EXPECT_EQ(std::vector<std::int32_t>({first.screenState, first.entry, first.after}),
              std::vector<std::int32_t>({8, 1, 5}));
    EXPECT_EQ(std::vector<std::int32_t>({second.screenState, second.entry, second.after}),
              std::vector<std::int32_t>({13, 2, 1}));
    EXPECT_EQ((*actions)[2].name, "Return");
}

// Each change of the screen state to a value is an entry into its screen: the actions waiting for that entry take
// their steps from the step after which it was seen; a Load writing the value already standing is no entry, and an
// entry that never comes leaves its action without a step.
TEST(InputScriptTest, ScreenEntriesGiveTheWaitingActionsTheirSteps) {
    std::string error;
    // Not const, unlike in the tests above: Observe writes the steps into these actions.
    auto actions = ParseInputScript("at 2: close\n"
                                    "when ScreenState is 8, after 5 steps: close\n"
                                    "when ScreenState is 13, after 1 step: close\n"
                                    "when ScreenState is 13, entry 2, after 3 steps: close\n"
                                    "when ScreenState is 14, entry 2, after 1 step: close\n"
                                    "when ScreenState is 6, entry 3, after 1 step: close\n",
                                    error);
    ASSERT_TRUE(actions) << error;
    // The screen state after steps 1, 2, 3 ...
    const std::vector<std::int32_t> states = {0, 5, 6, 6, 8, 8, 13, 14, 14, 0, 14, 6, 8, 13, 13};
    ScreenTriggers triggers;
    // Steps count from 1, so the state after step 1 is at index 0. One ScreenTriggers sees the
    // whole run, since telling an entry from a standing value and counting entries both need the
    // states before.
    for (std::size_t step = 1; step <= states.size(); ++step) {
        triggers.Observe(static_cast<std::int32_t>(step), states[step - 1], *actions);
    }
    std::vector<std::int32_t> steps;
    for (const ScriptAction& action : *actions) {
        steps.push_back(action.step);
    }
    // State 8 is entered at step 5, giving 5 + 5 = 10, and its second entry at step 13 does not
    // move that. State 13 is entered at 7 and 14, giving 8 and 17. State 14 is entered at 8 and,
    // after the 0, again at 11, giving 12. State 6 is entered just twice, at 3 and 12, so the wait
    // for a third entry keeps step 0, a value no "at" line can have.
    EXPECT_EQ(steps, std::vector<std::int32_t>({2, 10, 8, 17, 12, 0}));
}

} // namespace
