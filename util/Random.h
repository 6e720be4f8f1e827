#pragma once

#include "util/Object.h"

namespace QN_Util {

// The utility library's random object. It holds no generator of its own (the program draws from the C library
// generator and the engine's); start-up makes one and shut-down deletes it. It is not in the class registry.
class Random : public Object {
public:
    static constexpr ClassInfo classInfo{&Object::classInfo, "Random"};

    const ClassInfo* GetClassInfo() const override { return &classInfo; }
};

} // namespace QN_Util
