/*
 * Names the signed result codes of the layer and tests them by sign, so a caller needs no list of
 * failures to tell success from failure.
 */
#pragma once

#include <cstdint>

namespace platform::ddraw {

// The outcome of every call of the layer: 0 is success, negative values are failures. The three values the engine
// compares against are the platform's own; the others are ours.
using Result = int32_t;

struct Results {
    static constexpr Result Ok = 0;

    // The top bit is set in this and the other failure constants, so the cast to a signed 32-bit
    // value makes them negative: 0x88760F01 becomes -2005528831. Succeeded and Failed depend on
    // that, so a new failure code must keep the bit.
    static constexpr Result AlreadyAttached = static_cast<Result>(0x8876019Au);
    static constexpr Result SurfaceLost = static_cast<Result>(0x887601C2u);
    static constexpr Result WrongMode = static_cast<Result>(0x8876024Bu);

    // These run without gaps from 0x88760F01 to 0x88760F13, each value used once, so comparing for
    // equality tells them apart.
    static constexpr Result InvalidParams = static_cast<Result>(0x88760F01u);
    static constexpr Result InvalidRect = static_cast<Result>(0x88760F02u);
    static constexpr Result InvalidPixelFormat = static_cast<Result>(0x88760F03u);
    static constexpr Result InvalidCaps = static_cast<Result>(0x88760F04u);
    static constexpr Result InvalidMode = static_cast<Result>(0x88760F05u);
    static constexpr Result OutOfMemory = static_cast<Result>(0x88760F06u);
    static constexpr Result Unsupported = static_cast<Result>(0x88760F07u);
    static constexpr Result NotFound = static_cast<Result>(0x88760F08u);
    static constexpr Result NotLocked = static_cast<Result>(0x88760F09u);
    static constexpr Result SurfaceBusy = static_cast<Result>(0x88760F0Au);
    static constexpr Result NoCooperativeLevel = static_cast<Result>(0x88760F0Bu);
    static constexpr Result NoExclusiveMode = static_cast<Result>(0x88760F0Cu);
    static constexpr Result PrimaryExists = static_cast<Result>(0x88760F0Du);
    static constexpr Result NotAttached = static_cast<Result>(0x88760F0Eu);
    static constexpr Result CannotAttach = static_cast<Result>(0x88760F0Fu);
    static constexpr Result NoPalette = static_cast<Result>(0x88760F10u);
    static constexpr Result NoColorKey = static_cast<Result>(0x88760F11u);
    static constexpr Result NotFlippable = static_cast<Result>(0x88760F12u);
    static constexpr Result NoInterface = static_cast<Result>(0x88760F13u);
};

// Zero and positive values both count as success; Failed is the exact opposite.
inline bool Succeeded(Result result) {
    return result >= 0;
}

inline bool Failed(Result result) {
    return result < 0;
}

} // namespace platform::ddraw
