#pragma once

#include "util/String.h"

#include <ostream>

namespace QN_Util {

// Shows a String in test failures as its 8-bit text.
inline void PrintTo(const String& text, std::ostream* out) {
    *out << '"' << text.ToChars() << '"';
}

} // namespace QN_Util
