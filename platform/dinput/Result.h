#pragma once

#include <cstdint>

namespace platform::dinput {

// The outcome of every call of the input layer: 0 is success, 1 a success with a remark (the device was already
// acquired, or events were lost since the last read), negative values are failures.
using Result = std::int32_t;

struct Results {
    static constexpr Result Ok = 0;
    static constexpr Result NoEffect = 1;
    static constexpr Result BufferOverflow = 1;

    static constexpr Result InvalidParams = static_cast<Result>(0x80070F01u);
    static constexpr Result OldVersion = static_cast<Result>(0x80070F02u);
    static constexpr Result NotInitialized = static_cast<Result>(0x80070F03u);
    static constexpr Result NotFound = static_cast<Result>(0x80070F04u);
    static constexpr Result Unsupported = static_cast<Result>(0x80070F05u);
    static constexpr Result NotAcquired = static_cast<Result>(0x80070F06u);
    static constexpr Result Acquired = static_cast<Result>(0x80070F07u);
    // A foreground device while the window does not have the keyboard focus.
    static constexpr Result OtherApplicationHasPriority = static_cast<Result>(0x80070F08u);
};

inline bool Succeeded(Result result) {
    return result >= 0;
}

} // namespace platform::dinput
