#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The script of a deterministic test run: one action a line, "at <step>: <action>", the step counted from 1, or
// "when ScreenState is <value>[, entry <n>], after <k> steps: <action>", the step then counted from the one after
// which the shared screen state changed to the value (5-14) for the n-th time (the first when not given), so that two
// processes of a network game need no aligned step numbers.
//   move X Y          the pointer to the screen pixel (X, Y)
//   press BUTTON      left, middle or right goes down; release BUTTON lets it go
//   keydown NAME      a key by its SDL name ("Return", "Escape", "F2", "A") goes down; keyup NAME lets it go
//   type TEXT         the text is typed (the rest of the line, spaces inside kept)
//   capture NAME.png  the frame the step drew is written to that file beside the script
//   post start        the battle's start goes to the lock-step manager, as the deployment's start switch posts it
//   post surrender    the local player's surrender, as the surrender pop-up posts it
//   holders           the holders a battle reaches that nothing fills are named on the error output
//   fates             what became of the battle's infantrymen is told on the error output
//   soldiers          where each soldier of the battle is drawn in the step's frame, and his life state, is written to
//                     the error output (SoldierPlaces.h)
//   close             the program is asked to end, as by its close box
// Blank lines and lines beginning with '#' say nothing.
struct ScriptAction {
    enum class Kind { Move, Press, Release, KeyDown, KeyUp, Type, Capture, Post, Holders, Fates, Soldiers, Close };
    // What a "when" line waits for.
    struct ScreenTrigger {
        std::int32_t screenState = 0;
        // Which change to that value, counted from 1.
        std::int32_t entry = 1;
        std::int32_t after = 0;
    };

    // 0 while a "when" line waits for its screen.
    std::int32_t step = 0;
    std::optional<ScreenTrigger> trigger;
    Kind kind = Kind::Close;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // 1 left, 2 middle, 3 right.
    std::int32_t button = 0;
    // The key's name, the text typed, the capture's file name or what is posted.
    std::string name;
};

// The "at" lines' actions in step order, those of one step in the order of their lines, then the "when" lines' in
// theirs; nothing, with the line's number and what is wrong with it in `error`, for a script with a line that is not
// one of the above. A capture's name is a plain file name, so that a script never writes outside its own folder.
std::optional<std::vector<ScriptAction>> ParseInputScript(std::string_view text, std::string& error);

// Gives the "when" lines their steps as the run goes: told the screen state after each step, it counts each change
// to a value as an entry into that value's screen, and an action waiting for that entry gets its step, `after`
// steps on. A screen whose Load writes the value already standing makes no entry.
class ScreenTriggers {
public:
    void Observe(std::int32_t step, std::int32_t screenState, std::vector<ScriptAction>& actions);

private:
    // The state at program start.
    std::int32_t last_ = 0;
    std::map<std::int32_t, std::int32_t> entries_;
};
