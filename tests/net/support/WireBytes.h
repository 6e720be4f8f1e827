#pragma once

#include "net/Packet.h"
#include "tools/datakit/formats/ObjectStreamWriter.h"
#include "util/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nettest {

// The message bytes of one object, as the game writes it.
std::string MessageOf(QN_Util::Object* object);

// The record head of an event as the game writes it: class name, empty name, phase, turn (low half first) and
// player.
datakit::ObjectStreamWriter& EventHead(datakit::ObjectStreamWriter& writer, std::string_view className,
                                       std::int32_t phase, std::int64_t turn, std::int32_t player);

// The message read back as the receiving machine reads it.
QN_Net::Packet Parse(const std::string& bytes);

// The packet's object when it is exactly of class T; null otherwise (also for a refused message).
template <class T>
T* As(const QN_Net::Packet& packet) {
    QN_Util::Object* object = packet.GetEvent();
    return object != nullptr && object->GetClassInfo() == &T::classInfo ? static_cast<T*>(object) : nullptr;
}

} // namespace nettest
