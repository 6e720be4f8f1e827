#pragma once

#include "tools/battlerun/OrderScript.h"

#include <string>

namespace battlerun {

// Checks an order file against the battle created: every group an order gives is one of the battle's and its
// player's own, and every group an attack aims at is one of the battle's. False with "line N: what is wrong" at the
// first order that is not.
bool CheckOrderGroups(const OrderScript& script, std::string& error);

} // namespace battlerun
