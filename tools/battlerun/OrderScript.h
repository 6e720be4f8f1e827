#pragma once

#include "battle/records/ForceManagers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace battlerun {

// What a line of an order file asks for: one of the five order events, the start of the battle, or a pause or its
// end.
enum class OrderVerb { Move, Defend, Attack, Support, Start, Pause, Unpause };

// One line of an order file. `step` counts the battle's turns from its set-up: the order is posted once that many
// turns have passed, and executes at the next frame boundary like any other.
struct ScriptedOrder {
    std::int32_t step = 0;
    std::int32_t player = 0;
    OrderVerb verb = OrderVerb::Start;
    // The event's `kind` (move: 0 assault, 1 march, 2 caution, 3 deploy; defend: 0 defend, 1 ambush, 2 hide;
    // attack: 0 fire, 1 smoke; support: 0 barrage, 1 line strike, 2 smoke).
    std::int32_t kind = 0;
    std::vector<std::int32_t> groups;
    // An attack on a group names it here; -1 for orders aimed at a point.
    std::int32_t target_group = -1;
    float x = 0.0f;
    float z = 0.0f;
    // The point's height as a player's pick gave it; the terrain's height at x and z without one.
    std::optional<float> y;
    bool append = false;
    // The file's line, for messages.
    std::int32_t line = 0;
};

// A player's force as the purchase settled it: the groups bought, in the order of his list.
struct ScriptedForce {
    std::int32_t player = 0;
    std::vector<battle::BoughtGroups> groups;
};

// The orders of a file in the order they are posted, the start among them (first, at step 0, when the file has no
// start line), and the forces it names for the battle's creation.
struct OrderScript {
    std::vector<ScriptedOrder> orders;
    std::vector<ScriptedForce> forces;
};

// Reads an order file's text. False with "line N: what is wrong" at the first bad line; nothing is kept then.
//
//   # a comment; blank lines are skipped
//   <step> start
//   <step> pause | unpause
//   <step> <player> move    assault|march|caution|deploy  <groups> <x> <z> [y <y>] [append]
//   <step> <player> defend  defend|ambush|hide            <groups> <x> <z> [y <y>] [append]
//   <step> <player> attack  fire|smoke                    <groups> <x> <z> [y <y>] [append]
//   <step> <player> attack  fire|smoke                    <groups> group <index>   [append]
//   <step> <player> support barrage|strike|smoke          -        <x> <z> [y <y>]
//   force <player> <type>x<count> ...
//
// A force line gives the groups the player bought (group database rows and how many, none for an empty force), at
// most one per player; a player without one fields the battle file's list of his side.
// Steps never go back; <groups> is a comma-separated list of group indices; x, z and y are map units (a point
// without y lies on the terrain). At most one start line; deploy moves come before it.
bool ParseOrderScript(std::string_view text, OrderScript& script, std::string& error);
// The same for a file; a file that cannot be read is an error too.
bool ReadOrderScript(const std::string& path, OrderScript& script, std::string& error);
// The line that reads back as the order (its `line` aside), without its end of line; points keep every bit.
std::string FormatOrderLine(const ScriptedOrder& order);
// The force line that reads back as the force.
std::string FormatForceLine(const ScriptedForce& force);

} // namespace battlerun
