#pragma once

#include "net/Event.h"
#include "util/ClassRegistry.h"
#include "util/ObjectStream.h"
#include "util/String.h"

#include <cstdint>
#include <span>
#include <vector>

namespace QN_Net {

// A message lists its payload once, in wire order, as `static void Fields(F& f, Self& self)` over one of the
// three walkers below; reading, writing and the serialized size then cannot fall out of step.

// Reads each field, refusing what no sound peer sends: a count outside its range, or bytes the message lacks.
class FieldReader {
public:
    explicit FieldReader(QN_Util::ObjectStream& stream) : stream_(stream) {}
    void Int(std::int32_t& value) { stream_.ReadDword(value); }
    void Byte(std::uint8_t& value) { stream_.ReadByte(value); }
    // Peer text: control characters dropped and cut to `maxBytes`.
    void Text(QN_Util::String& text, int maxBytes);
    void Block(std::span<std::uint8_t> bytes) { stream_.ReadBytes(bytes); }
    // A count in [min, max] followed by that many bytes.
    void Counted(std::int32_t& count, std::vector<std::uint8_t>& bytes, std::int32_t min, std::int32_t max);
    // A nested record after its class name, which is read but not compared.
    void Nested(QN_Util::Object& object);
    bool Failed() const { return stream_.HasFailed(); }

private:
    QN_Util::ObjectStream& stream_;
};

class FieldWriter {
public:
    explicit FieldWriter(QN_Util::ObjectStream& stream) : stream_(stream) {}
    void Int(std::int32_t value) { stream_.WriteDword(value); }
    void Byte(std::uint8_t value) { stream_.WriteByte(value); }
    void Text(const QN_Util::String& text, int /*maxBytes*/) { stream_.WriteString(text); }
    void Block(std::span<const std::uint8_t> bytes) { stream_.WriteBytes(bytes); }
    void Counted(std::int32_t count, const std::vector<std::uint8_t>& bytes, std::int32_t /*min*/,
                 std::int32_t /*max*/);
    void Nested(const QN_Util::Object& object);

private:
    QN_Util::ObjectStream& stream_;
};

// Counts the bytes the writer would produce.
class FieldSizer {
public:
    void Int(std::int32_t /*value*/) { bytes += 4; }
    void Byte(std::uint8_t /*value*/) { bytes += 1; }
    void Text(const QN_Util::String& text, int /*maxBytes*/) { bytes += 4 + text.Length(); }
    void Block(std::span<const std::uint8_t> block) { bytes += static_cast<int>(block.size()); }
    void Counted(std::int32_t count, const std::vector<std::uint8_t>& /*bytes*/, std::int32_t /*min*/,
                 std::int32_t /*max*/) {
        bytes += 4 + count;
    }
    void Nested(const QN_Util::Object& object);

    int bytes = 0;
};

// An event whose payload is its `Fields`. A class may add `bool Accepts() const`, asked once its fields read
// whole: false fails the stream, for values no sound peer sends.
template <class Message>
class PeerMessage : public Event {
public:
    const QN_Util::ClassInfo* GetClassInfo() const override { return &Message::classInfo; }
    void Read(QN_Util::ObjectStream& stream) override {
        Event::Read(stream);
        FieldReader fields(stream);
        Message::Fields(fields, Self());
        if (!fields.Failed() && !Self().Accepts()) {
            stream.Fail();
        }
    }
    void Write(QN_Util::ObjectStream& stream) const override {
        Event::Write(stream);
        FieldWriter fields(stream);
        Message::Fields(fields, Self());
    }
    int GetSerializedSize() const override {
        FieldSizer fields;
        Message::Fields(fields, Self());
        return Event::GetSerializedSize() + fields.bytes;
    }

    static int Register() {
        QN_Util::ClassRegistry::Register(Message::classInfo.name, QN_Util::CreateObject<Message>);
        return 0;
    }

protected:
    PeerMessage() = default;
    PeerMessage(std::int32_t phase, std::int64_t turn, std::int32_t player) : Event(phase, turn, player) {}
    PeerMessage(const PeerMessage&) = default;
    bool Accepts() const { return true; }

private:
    Message& Self() { return static_cast<Message&>(*this); }
    const Message& Self() const { return static_cast<const Message&>(*this); }
};

} // namespace QN_Net
