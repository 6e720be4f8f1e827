/*
 * Converts between objects and message bytes, so that tests can compare what the game writes with
 * records built by hand and feed either to the packet reader.
 */
#include "tests/net/support/WireBytes.h"

#include "util/ObjectStream.h"

namespace nettest {

std::string MessageOf(QN_Util::Object* object) {
    QN_Util::ObjectStream stream;
    stream.AddObject(object);
    std::vector<std::uint8_t> bytes;
    stream.Serialize(bytes);
    return std::string(bytes.begin(), bytes.end());
}

QN_Net::Packet Parse(const std::string& bytes) {
    return QN_Net::Packet(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

datakit::ObjectStreamWriter& EventHead(datakit::ObjectStreamWriter& writer, std::string_view className,
                                       std::int32_t phase, std::int64_t turn, std::int32_t player) {
    // Going through unsigned keeps the bits of negative turns too: 0x100000002 is written as 2
    // then 1, and -1 as 0xFFFFFFFF twice.
    const auto bits = static_cast<std::uint64_t>(turn);
    return writer.Record(className, "")
        .Int(phase)
        .UInt(static_cast<std::uint32_t>(bits))
        .UInt(static_cast<std::uint32_t>(bits >> 32))
        .Int(player);
}

} // namespace nettest
