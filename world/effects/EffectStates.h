#pragma once

#include "platform/d3d/Math.h"

#include <cstdint>

namespace platform::d3d {
class Device;
}

// The device and engine states an effect's drawing changes, kept before it draws and put back after, so that what
// draws next finds them as they were.
class EffectStates {
public:
    explicit EffectStates(platform::d3d::Device& device);
    ~EffectStates();
    EffectStates(const EffectStates&) = delete;
    EffectStates& operator=(const EffectStates&) = delete;

private:
    platform::d3d::Device& device_;
    std::uint32_t srcBlend_ = 0;
    std::uint32_t destBlend_ = 0;
    std::uint32_t alphaBlend_ = 0;
    std::uint32_t cull_ = 0;
    std::uint32_t lighting_ = 0;
    std::uintptr_t zWrite_ = 0;
    std::uintptr_t zTest_ = 0;
    platform::d3d::Matrix world_{};
};
