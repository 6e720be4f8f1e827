#pragma once

#include "net/Event.h"
#include "util/RefPtr.h"

#include <cstdint>
#include <deque>

namespace QN_Net {

// The events of one frame of turns, in the order every machine executes them. A frame is itself an event, so
// that it travels as one, but it is never executed: the manager executes what it carries.
class Frame : public Event {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Event::classInfo, "Frame"};

    ~Frame() override;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // The header, the count, then each event whole. Only registered events that are not frames are taken, and a
    // record that breaks that rule or runs past the bytes fails the stream: a frame is read whole or not at all,
    // since a machine executing part of a frame would part from the other for good.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    // A null event is ignored; the same event may be added twice and is then held twice.
    void AddEvent(Event* event);
    void Clear();
    // Null when the index is not below the count.
    Event* GetEvent(std::int32_t index) const;
    Event* Front() const;
    // False when the frame is empty.
    bool PopFront();
    std::int32_t GetEventCount() const { return static_cast<std::int32_t>(events.size()); }

    std::deque<QN_Util::RefPtr<Event>> events;

protected:
    Frame() = default;
};

// The frame that both machines execute: built locally offline and on the host, received on the client.
class HostFrame : public Frame {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Frame::classInfo, "HostFrame"};

    HostFrame() = default;
    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
};

// The events a client queued up to a boundary, sent to the host for merging.
class ClientFrame : public Frame {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Frame::classInfo, "ClientFrame"};

    ClientFrame() = default;
    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    // Always 0 in the frames the manager builds; no reader interprets it.
    std::uint8_t reserved = 0;
};

int RegisterClass_Frame();
int RegisterClass_HostFrame();
int RegisterClass_ClientFrame();

} // namespace QN_Net
