#pragma once

#include "shell/base/Neighbours.h"

namespace battle {

class soldier;

// The shell hands the battle's soldiers around without knowing them: each of its soldier handles is the address of
// one of the battle's soldier records, and only the battle and the layers above it turn one into the other.
inline shell::Soldier* shell_handle(soldier* member) {
    return reinterpret_cast<shell::Soldier*>(member);
}

inline soldier& soldier_of(shell::Soldier& handle) {
    return reinterpret_cast<soldier&>(handle);
}

inline const soldier& soldier_of(const shell::Soldier& handle) {
    return reinterpret_cast<const soldier&>(handle);
}

} // namespace battle
