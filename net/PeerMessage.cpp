#include "net/PeerMessage.h"

#include "net/PeerText.h"

namespace QN_Net {

void FieldReader::Text(QN_Util::String& text, int maxBytes) {
    stream_.ReadString(text);
    text = CleanPeerText(text, maxBytes);
}

void FieldReader::Counted(std::int32_t& count, std::vector<std::uint8_t>& bytes, std::int32_t min, std::int32_t max) {
    bytes.clear();
    if (!stream_.ReadDword(count)) {
        return;
    }
    // Checked before anything is allocated: a peer's count alone must not size a buffer.
    if (count < min || count > max || static_cast<std::size_t>(count) > stream_.BytesLeft()) {
        count = 0;
        stream_.Fail();
        return;
    }
    bytes.assign(static_cast<std::size_t>(count), 0);
    stream_.ReadBytes(bytes);
}

void FieldReader::Nested(QN_Util::Object& object) {
    QN_Util::String className;
    if (stream_.ReadString(className)) {
        object.Read(stream_);
    }
}

void FieldWriter::Counted(std::int32_t count, const std::vector<std::uint8_t>& bytes, std::int32_t /*min*/,
                          std::int32_t /*max*/) {
    stream_.WriteDword(count);
    stream_.WriteBytes(bytes);
}

void FieldWriter::Nested(const QN_Util::Object& object) {
    // An object writes its class name itself.
    object.Write(stream_);
}

void FieldSizer::Nested(const QN_Util::Object& object) {
    // An object's size counts its class name already.
    bytes += object.GetSerializedSize();
}

} // namespace QN_Net
