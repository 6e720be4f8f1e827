#pragma once

namespace QN_Util {

// The record of one streamable class: its name as streams write it and its base class's record (null for
// the root). Records are constants, so they are complete before any constructor of the program runs and
// every registration or kind test may use them.
struct ClassInfo {
    const ClassInfo* base;
    const char* name;
};

} // namespace QN_Util
