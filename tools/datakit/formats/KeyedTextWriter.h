#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datakit {

// Composes keyed text files (battles, operations, campaigns, map sizes) line by line in the form the
// game's editor writes: "[Key]", "name = value" with numbers, <x y z> vectors or quoted texts, "# "
// comments. Lines end in LF, or in CR LF for files as Windows tools leave them. Nothing is escaped or
// checked, so fixtures can also hold broken lines (Line writes any text).
class KeyedTextWriter {
public:
    enum class LineEnding { Lf, CrLf };

    explicit KeyedTextWriter(LineEnding ending = LineEnding::Lf) : ending_(ending) {}

    KeyedTextWriter& Section(std::string_view name);
    KeyedTextWriter& Int(std::string_view name, std::int32_t value);
    // Numbers as "%.10g" writes them: 0.5 stays 0.5, 1200.0 becomes 1200.
    KeyedTextWriter& Float(std::string_view name, double value);
    KeyedTextWriter& Vector(std::string_view name, double x, double y, double z);
    KeyedTextWriter& Text(std::string_view name, std::string_view text);
    KeyedTextWriter& Comment(std::string_view text);
    KeyedTextWriter& EmptyLine();
    KeyedTextWriter& Line(std::string_view text);

    const std::string& Bytes() const { return bytes_; }

private:
    LineEnding ending_;
    std::string bytes_;
};

} // namespace datakit
