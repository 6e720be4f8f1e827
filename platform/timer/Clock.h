#pragma once

#include <cstdint>

namespace platform::timer {

// The time sources of the program. Tests install their own clock to make time stand still or jump.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some start, wrapping at 2^32 like the multimedia timer.
    virtual uint32_t Milliseconds() = 0;
    // A high-resolution counter and its ticks per second (never 0).
    virtual uint64_t Counter() = 0;
    virtual uint64_t CounterFrequency() = 0;
};

uint32_t TimeGetTime();
uint64_t PerformanceCounter();
uint64_t PerformanceFrequency();

// Makes `clock` the time source until destroyed, then restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

// A clock that moves only when told to: one counter tick per microsecond.
class ManualClock : public Clock {
public:
    explicit ManualClock(uint32_t startMilliseconds = 0) : microseconds_(uint64_t{startMilliseconds} * 1000) {}
    void Advance(uint32_t milliseconds) { microseconds_ += uint64_t{milliseconds} * 1000; }

    uint32_t Milliseconds() override { return static_cast<uint32_t>(microseconds_ / 1000); }
    uint64_t Counter() override { return microseconds_; }
    uint64_t CounterFrequency() override { return 1'000'000; }

private:
    uint64_t microseconds_;
};

} // namespace platform::timer
