#pragma once

#include "util/Object.h"
#include "util/ObjectStream.h"

#include <cstdint>
#include <span>
#include <vector>

namespace QN_Net {

// One network message: exactly the stream records of its objects, with no header of its own. It is not an
// event and no stream holds one.
class Packet : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "Packet"};

    // A packet holding the object (none for null).
    explicit Packet(QN_Util::Object* object);
    // A packet of the objects a message holds. A message that does not read whole (a broken record, an unknown
    // class, bytes left over) keeps nothing: a peer's message is taken entirely or not at all.
    Packet(const std::uint8_t* bytes, std::size_t length);

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }

    // The one object of the packet; null when it holds none or several.
    QN_Util::Object* GetEvent() const;
    // The message did not read whole: broken, hostile, or of a class this game does not know.
    bool IsBroken() const { return broken_; }
    // The message bytes of every object, kept by the packet until the next call.
    const std::vector<std::uint8_t>& Serialize();
    int GetMessageLength() const { return stream_.GetSerializedSize(); }

private:
    std::vector<std::uint8_t> bytes_;
    QN_Util::ObjectStream stream_;
    bool broken_ = false;
};

} // namespace QN_Net
