#pragma once

#include "net/Event.h"
#include "util/RefPtr.h"

#include <deque>

namespace QN_Net {

// The events of one phase waiting for a frame, first in, first out; the queue holds a reference to each.
class EventQueue {
public:
    void Push(Event* event) { events_.emplace_back(event); }
    // Puts an event taken too early back where it waited.
    void PushFront(Event* event) { events_.emplace_front(event); }
    Event* Front() const { return events_.empty() ? nullptr : events_.front().Get(); }
    void Pop() { events_.pop_front(); }
    void Clear() { events_.clear(); }
    bool IsEmpty() const { return events_.empty(); }
    int Size() const { return static_cast<int>(events_.size()); }
    const std::deque<QN_Util::RefPtr<Event>>& Events() const { return events_; }

private:
    std::deque<QN_Util::RefPtr<Event>> events_;
};

} // namespace QN_Net
