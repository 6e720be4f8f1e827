#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The script of a deterministic test run: one action a line, "at <step>: <action>", the step counted from 1.
//   move X Y          the pointer to the screen pixel (X, Y)
//   press BUTTON      left, middle or right goes down; release BUTTON lets it go
//   keydown NAME      a key by its SDL name ("Return", "Escape", "F2", "A") goes down; keyup NAME lets it go
//   type TEXT         the rest of the line is typed, as characters (a capital needs no Shift)
//   capture NAME.png  the frame the step drew is written to that file beside the script
//   post start        the battle's start goes to the lock-step manager, as the deployment's start switch posts it
//   post surrender    the local player's surrender, as the surrender pop-up posts it
//   close             the program is asked to end, as by its close box
// Blank lines and lines beginning with '#' say nothing.
struct ScriptAction {
    enum class Kind { Move, Press, Release, KeyDown, KeyUp, Text, Capture, Post, Close };

    std::int32_t step = 0;
    Kind kind = Kind::Close;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // 1 left, 2 middle, 3 right.
    std::int32_t button = 0;
    // The key's name, the text typed, the capture's file name or what is posted.
    std::string name;
};

// The actions in step order, those of one step in the order of their lines; nothing, with the line's number and what
// is wrong with it in `error`, for a script with a line that is not one of the above. A capture's name is a plain file
// name, so that a script never writes outside its own folder.
std::optional<std::vector<ScriptAction>> ParseInputScript(std::string_view text, std::string& error);
