/*
 * Adds blank values at the front of a section's list, for the caller to fill, and searches by name
 * from that end.
 */
#include "util/ParserKey.h"

#include <algorithm>

namespace QN_Util {

ParserValue& ParserKey::AddValue() {
    ++valueCount;
    return values.emplace_front();
}

ParserValue* ParserKey::FindValue(const String& valueName) {
    const auto found =
        std::find_if(values.begin(), values.end(), [&](const ParserValue& value) { return value.name == valueName; });
    return found == values.end() ? nullptr : &*found;
}

} // namespace QN_Util
