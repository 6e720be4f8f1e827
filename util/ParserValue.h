#pragma once

#include "util/String.h"

#include <cstdint>

namespace QN_Util {

// One "name = value" line of a keyed text file, read as whatever it may be: a number, a quoted text or a
// vector of three numbers in angle brackets. Callers take the form they expect.
struct ParserValue {
    struct Vector {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };

    String name;
    // The integer reading is not 0.
    bool hasNumber = false;
    std::int32_t intValue = 0;
    // The number lies beyond 32 bits: intValue holds the nearest 32-bit value.
    bool beyond32Bits = false;
    float floatValue = 0.0f;
    // The text between double quotes; empty for any other value.
    String text;
    Vector vector;

    // Stores the name and reads the value text: "text" (no escapes; an unclosed quote runs to the end),
    // <x y z> (numbers separated by white space only, so <1,2,3> is the single number 1), or else a number.
    void SetText(const String& valueName, const String& valueText);
};

} // namespace QN_Util
