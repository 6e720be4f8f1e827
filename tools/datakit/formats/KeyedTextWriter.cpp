/*
 * Builds a keyed text file in memory, line by line in call order. The formatting of each kind of
 * line is left to KeyFileLines; every method passes its text through Line, the one place that
 * appends to the buffer.
 */
#include "tools/datakit/formats/KeyedTextWriter.h"

#include "util/KeyFileLines.h"

namespace datakit {

namespace Lines = QN_Util::KeyFileLines;

KeyedTextWriter& KeyedTextWriter::Section(std::string_view name) {
    return Line(Lines::Section(name));
}

KeyedTextWriter& KeyedTextWriter::Int(std::string_view name, std::int32_t value) {
    return Line(Lines::Int(name, value));
}

KeyedTextWriter& KeyedTextWriter::Float(std::string_view name, double value) {
    return Line(Lines::Float(name, value));
}

KeyedTextWriter& KeyedTextWriter::Vector(std::string_view name, double x, double y, double z) {
    return Line(Lines::Vector(name, x, y, z));
}

KeyedTextWriter& KeyedTextWriter::Text(std::string_view name, std::string_view text) {
    return Line(Lines::Text(name, text));
}

KeyedTextWriter& KeyedTextWriter::Comment(std::string_view text) {
    return Line(Lines::Comment(text));
}

KeyedTextWriter& KeyedTextWriter::EmptyLine() {
    return Line("");
}

// The ending is added here, so `text` should come without one. An empty text leaves a blank line.
KeyedTextWriter& KeyedTextWriter::Line(std::string_view text) {
    bytes_.append(text);
    bytes_.append(ending_ == LineEnding::CrLf ? "\r\n" : "\n");
    return *this;
}

} // namespace datakit
