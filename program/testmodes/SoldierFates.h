#pragma once

#include <string>
#include <vector>

// What became of the running battle's infantrymen, a line per group in the battle's order, each group's men in
// theirs, vehicles and guns left out: "side <s>, group <g>, life states <state> ...", the states 1 fit, 2 wounded,
// 3 incapacitated, 4 dead. None without a battle.
std::vector<std::string> SoldierFates();
