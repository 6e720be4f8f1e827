/*
 * Wraps an object stream as one message, filled from an object to send or parsed from received
 * bytes.
 */
#include "net/Packet.h"

namespace QN_Net {

Packet::Packet(QN_Util::Object* object) {
    stream_.AddObject(object);
}

Packet::Packet(const std::uint8_t* bytes, std::size_t length) {
    // A null pointer marks the packet broken even when the length is 0.
    if (bytes == nullptr || !stream_.Parse(std::span<const std::uint8_t>(bytes, length))) {
        stream_.Clear();
        broken_ = true;
    }
}

QN_Util::Object* Packet::GetEvent() const {
    return stream_.GetObjectCount() == 1 ? stream_.GetObject(0) : nullptr;
}

const std::vector<std::uint8_t>& Packet::Serialize() {
    stream_.Serialize(bytes_);
    return bytes_;
}

} // namespace QN_Net
