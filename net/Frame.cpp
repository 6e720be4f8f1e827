/*
 * Holds the events of one frame and turns them into a single record: header, count, then each
 * event, with one more byte at the end of a client's frame. Read rebuilds the list, and the size
 * methods add up what the held events report. Events are held by RefPtr, so popping or clearing
 * drops just the frame's own reference.
 */
#include "net/Frame.h"

#include "util/ClassRegistry.h"

namespace QN_Net {
namespace {

constexpr int kCountBytes = 4;
constexpr int kReservedBytes = 1;
constexpr int kFrameMemory = 40;
// The shortest record an event can have: two empty names and the header.
constexpr std::size_t kShortestEvent = 24;

[[maybe_unused]] const int registeredFrame = RegisterClass_Frame();
[[maybe_unused]] const int registeredHost = RegisterClass_HostFrame();
[[maybe_unused]] const int registeredClient = RegisterClass_ClientFrame();

} // namespace

int RegisterClass_Frame() {
    // The factory makes nothing, so a stream can create a HostFrame or a ClientFrame but not a
    // bare Frame.
    QN_Util::ClassRegistry::Register(Frame::classInfo.name, QN_Util::CreateNothing);
    return 0;
}

int RegisterClass_HostFrame() {
    QN_Util::ClassRegistry::Register(HostFrame::classInfo.name, QN_Util::CreateObject<HostFrame>);
    return 0;
}

int RegisterClass_ClientFrame() {
    QN_Util::ClassRegistry::Register(ClientFrame::classInfo.name, QN_Util::CreateObject<ClientFrame>);
    return 0;
}

Frame::~Frame() {
    Clear();
}

void Frame::Read(QN_Util::ObjectStream& stream) {
    Event::Read(stream);
    events.clear();
    std::int32_t count = 0;
    stream.ReadDword(count);
    // Weighs the count against the bytes left before the loop starts: 100 bytes hold at most 4
    // events, so a count of 5 fails at once. Dividing avoids the overflow that multiplying the
    // count could bring.
    if (count < 0 || static_cast<std::size_t>(count) > stream.BytesLeft() / kShortestEvent) {
        stream.Fail();
        return;
    }
    for (std::int32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        QN_Util::RefPtr<QN_Util::Object> object;
        if (!stream.ReadObject(object)) {
            return;
        }
        // Frames inside frames would nest without end; anything but an event has no place here.
        if (!object || !object->IsKindOf(&Event::classInfo) || object->IsKindOf(&Frame::classInfo)) {
            stream.Fail();
            return;
        }
        // The kind check above makes this cast valid, and the entry takes its own reference before
        // object goes.
        events.emplace_back(static_cast<Event*>(object.Get()));
    }
}

void Frame::Write(QN_Util::ObjectStream& stream) const {
    Event::Write(stream);
    stream.WriteDword(GetEventCount());
    for (const QN_Util::RefPtr<Event>& event : events) {
        event->Write(stream);
    }
}

int Frame::GetMemorySize() const {
    int size = Event::GetMemorySize() + kFrameMemory;
    for (const QN_Util::RefPtr<Event>& event : events) {
        size += event->GetMemorySize();
    }
    return size;
}

int Frame::GetSerializedSize() const {
    // Must match what Write puts out: the 4-byte count follows the event header.
    int size = Event::GetSerializedSize() + kCountBytes;
    for (const QN_Util::RefPtr<Event>& event : events) {
        size += event->GetSerializedSize();
    }
    return size;
}

void Frame::AddEvent(Event* event) {
    if (event != nullptr) {
        events.emplace_back(event);
    }
}

void Frame::Clear() {
    events.clear();
}

Event* Frame::GetEvent(std::int32_t index) const {
    return index >= 0 && index < GetEventCount() ? events[static_cast<std::size_t>(index)].Get() : nullptr;
}

Event* Frame::Front() const {
    return events.empty() ? nullptr : events.front().Get();
}

bool Frame::PopFront() {
    if (events.empty()) {
        return false;
    }
    // The frame's reference goes with the entry, so a caller still using the event must hold its
    // own, as NetManager::ExecuteFrame does.
    events.pop_front();
    return true;
}

void ClientFrame::Read(QN_Util::ObjectStream& stream) {
    Frame::Read(stream);
    // The byte lies behind the events, so it can be read only after them.
    stream.ReadByte(reserved);
}

void ClientFrame::Write(QN_Util::ObjectStream& stream) const {
    Frame::Write(stream);
    stream.WriteByte(reserved);
}

int ClientFrame::GetMemorySize() const {
    return Frame::GetMemorySize() + kReservedBytes;
}

int ClientFrame::GetSerializedSize() const {
    return Frame::GetSerializedSize() + kReservedBytes;
}

} // namespace QN_Net
