#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datakit {

// Composes object-stream bytes field by field, as the game's classes write them: a file header, then for
// each object its class name, its name and its fields. Nothing is checked, so fixtures can hold what the
// game never writes (unknown classes, odd versions, negative counts, cut records).
class ObjectStreamWriter {
public:
    // The file header; the game writes version 1, 80.
    ObjectStreamWriter& Header(std::int32_t major = 1, std::int32_t minor = 80);
    // The start of an object record: class name and object name.
    ObjectStreamWriter& Record(std::string_view className, std::string_view name);
    ObjectStreamWriter& Int(std::int32_t value);
    ObjectStreamWriter& UInt(std::uint32_t value);
    ObjectStreamWriter& Float(float value);
    ObjectStreamWriter& Byte(std::uint8_t value);
    // A text: its length, then its bytes (code page 1252).
    ObjectStreamWriter& Text(std::string_view bytes);
    ObjectStreamWriter& Raw(std::string_view bytes);

    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

} // namespace datakit
