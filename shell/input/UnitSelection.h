#pragma once

#include "util/Installed.h"

namespace shell {

struct Soldier;

// The unit selected on the battlefield, which the input routing keeps and the developer cycling keys also set.
class UnitSelection {
public:
    virtual ~UnitSelection() = default;
    // Null clears the selection.
    virtual void SetGroup(Soldier* soldier) = 0;
};

inline QN_Util::Installed<UnitSelection> unitSelection;

} // namespace shell
