#pragma once

#include "util/ParserValue.h"
#include "util/String.h"

#include <forward_list>

namespace QN_Util {

// One [Key] section of a keyed text file with its values. The newest value comes first, so of two values
// with one name the one read last is found.
struct ParserKey {
    String name;
    std::forward_list<ParserValue> values;
    int valueCount = 0;

    ParserValue& AddValue();
    // The first value named exactly `valueName`, or null.
    ParserValue* FindValue(const String& valueName);
};

} // namespace QN_Util
