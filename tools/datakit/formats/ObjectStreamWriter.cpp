/*
 * Appends each value to one growing string and returns the writer, so calls chain and the order of
 * calls is the order of bytes. The number methods reduce to UInt, which fixes the byte order;
 * Header, Record and Text are built from Int and Raw.
 */
#include "tools/datakit/formats/ObjectStreamWriter.h"

#include <bit>

namespace datakit {

ObjectStreamWriter& ObjectStreamWriter::Header(std::int32_t major, std::int32_t minor) {
    return Int(major).Int(minor);
}

ObjectStreamWriter& ObjectStreamWriter::Record(std::string_view className, std::string_view name) {
    return Text(className).Text(name);
}

ObjectStreamWriter& ObjectStreamWriter::Int(std::int32_t value) {
    return UInt(static_cast<std::uint32_t>(value));
}

ObjectStreamWriter& ObjectStreamWriter::UInt(std::uint32_t value) {
    // Low byte first whatever the host's byte order: 80 becomes 50 00 00 00 in hex.
    for (int shift = 0; shift < 32; shift += 8) {
        bytes_.push_back(static_cast<char>(value >> shift));
    }
    return *this;
}

ObjectStreamWriter& ObjectStreamWriter::Float(float value) {
    return UInt(std::bit_cast<std::uint32_t>(value));
}

ObjectStreamWriter& ObjectStreamWriter::Byte(std::uint8_t value) {
    bytes_.push_back(static_cast<char>(value));
    return *this;
}

ObjectStreamWriter& ObjectStreamWriter::Text(std::string_view bytes) {
    return Int(static_cast<std::int32_t>(bytes.size())).Raw(bytes);
}

ObjectStreamWriter& ObjectStreamWriter::Raw(std::string_view bytes) {
    bytes_.append(bytes);
    return *this;
}

} // namespace datakit
