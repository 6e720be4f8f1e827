#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QN_Util {

// The lines of a keyed text file as the parser reads them, without their line ending: "[name]", "key = value"
// with a decimal integer, a number as "%.10g" writes it (0.5 stays 0.5, 1200.0 becomes 1200, in any locale), an
// <a b> pair, an <x y z> vector or a quoted text, and "# " comments. Nothing is escaped or checked.
namespace KeyFileLines {

std::string Section(std::string_view name);
std::string Int(std::string_view key, std::int32_t value);
std::string Float(std::string_view key, double value);
std::string Pair(std::string_view key, std::int32_t a, std::int32_t b);
std::string Vector(std::string_view key, double x, double y, double z);
std::string Text(std::string_view key, std::string_view text);
std::string Comment(std::string_view text);

} // namespace KeyFileLines

} // namespace QN_Util
