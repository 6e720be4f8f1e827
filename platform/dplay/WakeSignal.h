#pragma once

namespace dplay {

// A descriptor that a poll sees readable from a Signal on any thread until the next Drain: it wakes the transport
// thread from its wait on the socket as soon as a command is posted.
class WakeSignal {
public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // -1 where the system gave none: a poll then skips it, and the waits end only by their time.
    int Descriptor() const { return descriptor_; }
    void Signal() const;
    void Drain() const;

private:
    int descriptor_;
};

} // namespace dplay
