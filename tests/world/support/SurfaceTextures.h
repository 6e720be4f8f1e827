#pragma once

#include "tests/world/support/FakeWorldTextures.h"

namespace worldtest {

// The same textures on the running device: 16-bit texture surfaces of the device lent to the 2D layer.
class SurfaceTextures : public FakeWorldTextures {
protected:
    std::unique_ptr<FakeTexture> MakeTexture(std::int32_t width, std::int32_t height,
                                             std::vector<std::uint16_t> pixels) override;
};

} // namespace worldtest
