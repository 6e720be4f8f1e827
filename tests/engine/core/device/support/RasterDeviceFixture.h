/*
 * Gives raster tests a headless driver for the length of each test, and an owning pointer for the
 * rasters they make.
 */
#pragma once

#include "engine/core/base/EngineError.h"
#include "engine/core/raster/Raster.h"
#include "tests/engine/core/device/support/HeadlessDriver.h"
#include "tests/engine/core/support/ImageSamples.h"

#include <gtest/gtest.h>

#include <memory>

namespace enginetest {

struct RasterDeleter {
    void operator()(engine::Raster* raster) const { engine::RasterDestroy(raster); }
};
using RasterPtr = std::unique_ptr<engine::Raster, RasterDeleter>;

// The result is null when the raster is refused. Held in a test body, it is destroyed before
// TearDown stops the driver.
inline RasterPtr MakeRaster(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t flags) {
    return RasterPtr(engine::RasterCreate(width, height, depth, flags));
}

// Every test runs on the headless driver, set up as `DriverSetup()` says, and fetches errors with PendingError.
class RasterDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartHeadlessDriver(DriverSetup())); }
    void TearDown() override { StopHeadlessDriver(); }
    // Override to change the formats or abilities; SetUp makes the call, so the override is
    // reached.
    virtual HeadlessDriverSetup DriverSetup() const { return {}; }

    static std::int32_t PendingError() {
        engine::EngineError error{};
        return engine::ErrorGet(error).code;
    }
};

} // namespace enginetest
