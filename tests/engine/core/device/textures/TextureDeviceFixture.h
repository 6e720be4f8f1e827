#pragma once

#include "engine/core/device/driver/D3D7Driver.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/texture/Texture.h"
#include "tests/engine/core/device/support/RasterDeviceFixture.h"
#include "tests/engine/core/support/ImageChunkFile.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/datakit/formats/ImageChunkWriter.h"

#include <string>

namespace enginetest {

// Textures on the headless driver of a device that filters mip levels and takes textures of 1 to 2048 texels a
// side, read from image chunk files (extension "img") in a folder of their own.
class TextureDeviceTest : public RasterDeviceTest {
protected:
    void SetUp() override {
        RasterDeviceTest::SetUp();
        platform::d3d::DeviceDesc& caps = engine::Driver().caps;
        caps.minTextureWidth = 1;
        caps.minTextureHeight = 1;
        caps.maxTextureWidth = 2048;
        caps.maxTextureHeight = 2048;
        caps.triangleCaps.textureFilterCaps = kAllFilters;
        caps.triangleCaps.textureCaps = 0;
        ASSERT_EQ(engine::ImageRegisterFileFormat("img", ReadImageChunkFile, nullptr), 1);
    }

    // A 32-bit picture of one colour (red, green, blue, alpha bytes).
    void WriteSolid(const std::string& name, std::int32_t width, std::int32_t height, std::uint32_t rgba) const {
        std::string rows;
        for (std::int32_t i = 0; i < width * height; ++i) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                rows.push_back(static_cast<char>(rgba >> shift));
            }
        }
        folder_.WriteFile(name, datakit::ImageChunk({width, height, 32, width * 4}, rows));
    }

    static constexpr std::uint32_t kAllFilters = 0x3F;

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
};

} // namespace enginetest
