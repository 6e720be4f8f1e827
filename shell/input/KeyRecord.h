#pragma once

#include <cstdint>

namespace shell {

// The state of one key or mouse button within one step.
struct KeyRecord {
    static constexpr std::int32_t kNoPosition = -1;

    std::int32_t pressCount = 0;
    std::int32_t releaseCount = 0;
    std::int32_t up = 1;
    bool pressedThisStep = false;
    std::int32_t pressX = kNoPosition;
    std::int32_t pressY = kNoPosition;

    void Press() {
        ++pressCount;
        up = 0;
        pressedThisStep = true;
    }
    void Release() {
        ++releaseCount;
        up = 1;
    }
    // Whether the key is down carries over to the next step.
    void ResetStep() {
        pressCount = 0;
        releaseCount = 0;
        pressedThisStep = false;
        pressX = kNoPosition;
        pressY = kNoPosition;
    }
};

} // namespace shell
