#pragma once

#include <cstdint>
#include <span>

// The slot a new effect takes: the first record not live, in slot order, or slot 0 when every one is: a new effect
// never fails, at saturation it replaces the one in slot 0.
template <class Record>
std::int32_t FreeSlotOrFirst(std::span<const Record> records) {
    for (std::size_t slot = 0; slot < records.size(); ++slot) {
        if (!records[slot].active) {
            return static_cast<std::int32_t>(slot);
        }
    }
    return 0;
}

// Runs the record's frame timer on by the step and answers how many frames passed; at its last frame the record
// ends, the timer still draining. A frame duration of 0 or less would never drain it: the record ends at once.
template <class Record>
std::int32_t AdvanceFrames(Record& record, float stepSeconds, std::int32_t frames) {
    record.frameTimer += stepSeconds;
    if (!(record.frameDuration > 0.0f)) {
        record.active = false;
        return 0;
    }
    std::int32_t passed = 0;
    while (record.frameTimer >= record.frameDuration) {
        record.frameTimer -= record.frameDuration;
        ++passed;
        if (++record.frame >= frames) {
            record.active = false;
        }
    }
    return passed;
}
