/*
 * Builds the text of sectioned "name = value" files one line at a time. The typed methods format
 * their line and hand it to Line, which alone adds to the buffer and picks the line ending.
 * Returning the writer lets calls be chained, and the output keeps the order of the calls.
 */
#include "tools/datakit/KeyedTextWriter.h"

#include "util/String.h"

#include <initializer_list>

namespace datakit {
namespace {

constexpr int kFloatPrecision = 10;

std::string Number(double value) {
    return QN_Util::String::FromDouble(value, kFloatPrecision).ToChars();
}

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (const std::string_view part : parts) {
        joined.append(part);
    }
    return joined;
}

} // namespace

KeyedTextWriter& KeyedTextWriter::Section(std::string_view name) {
    return Line(Join({"[", name, "]"}));
}

KeyedTextWriter& KeyedTextWriter::Int(std::string_view name, std::int32_t value) {
    return Line(Join({name, " = ", std::to_string(value)}));
}

KeyedTextWriter& KeyedTextWriter::Float(std::string_view name, double value) {
    return Line(Join({name, " = ", Number(value)}));
}

KeyedTextWriter& KeyedTextWriter::Vector(std::string_view name, double x, double y, double z) {
    return Line(Join({name, " = <", Number(x), " ", Number(y), " ", Number(z), ">"}));
}

// The text goes between the quotes unescaped, so a quote or line break inside it lands in the file
// as it is.
KeyedTextWriter& KeyedTextWriter::Text(std::string_view name, std::string_view text) {
    return Line(Join({name, " = \"", text, "\""}));
}

KeyedTextWriter& KeyedTextWriter::Comment(std::string_view text) {
    return Line(Join({"# ", text}));
}

KeyedTextWriter& KeyedTextWriter::EmptyLine() {
    return Line("");
}

KeyedTextWriter& KeyedTextWriter::Line(std::string_view text) {
    bytes_.append(text);
    bytes_.append(ending_ == LineEnding::CrLf ? "\r\n" : "\n");
    return *this;
}

} // namespace datakit
