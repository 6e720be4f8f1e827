/*
 * Builds each kind of line as a string: Join glues the pieces together, and Number formats the
 * floating values, so they share one precision. Line ends and the refusal of unfit characters are
 * left to the caller.
 */
#include "util/KeyFileLines.h"

#include "util/String.h"

#include <initializer_list>

namespace QN_Util::KeyFileLines {
namespace {

constexpr int kFloatPrecision = 10;

std::string Number(double value) {
    return String::FromDouble(value, kFloatPrecision).ToChars();
}

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (const std::string_view part : parts) {
        joined.append(part);
    }
    return joined;
}

} // namespace

std::string Section(std::string_view name) {
    return Join({"[", name, "]"});
}

std::string Int(std::string_view key, std::int32_t value) {
    // The string made by to_string lives until the whole expression ends, so the view Join gets
    // stays valid during the call.
    return Join({key, " = ", std::to_string(value)});
}

std::string Float(std::string_view key, double value) {
    return Join({key, " = ", Number(value)});
}

std::string Pair(std::string_view key, std::int32_t a, std::int32_t b) {
    // Key "size" with 3 and -4 gives: size = <3 -4>
    return Join({key, " = <", std::to_string(a), " ", std::to_string(b), ">"});
}

std::string Vector(std::string_view key, double x, double y, double z) {
    return Join({key, " = <", Number(x), " ", Number(y), " ", Number(z), ">"});
}

std::string Text(std::string_view key, std::string_view text) {
    return Join({key, " = \"", text, "\""});
}

std::string Comment(std::string_view text) {
    return Join({"# ", text});
}

} // namespace QN_Util::KeyFileLines
