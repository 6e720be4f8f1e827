#pragma once

#include "tests/world/models/ModelFixture.h"
#include "tests/world/support/FakeWorldTextures.h"
#include "tests/world/support/LandFixture.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "world/land/LandSystem.h"

#include <gtest/gtest.h>

namespace worldtest {

// A started engine over the environment's land of 2 x 2 tiles (360 x 360 units) whose ground rises 1 unit in 10
// along x.
class SlopedLandTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        MemoryWorldStream written;
        LandFixture fixture;
        fixture.ground = [](float x, float) { return x / 10.0f; };
        const std::int32_t end = fixture.Write(written, textures_);
        MemoryWorldStream file(written.Bytes(), "land");
        ASSERT_TRUE(land_.Read(file, end));
        EnvironmentLand = &land_;
    }
    void TearDown() override {
        EnvironmentLand = nullptr;
        ModelTest::TearDown();
    }

    FakeWorldTextures textures_;
    LandSystemClass land_{&textures_};
};

} // namespace worldtest
