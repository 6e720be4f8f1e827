#pragma once

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/sectors/World.h"
#include "tests/engine/core/support/EngineTestFixture.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/support/GamePlugins.h"
#include "tools/modelkit/ModelEngine.h"
#include "world/Environment.h"
#include "world/EnvironmentSystem.h"
#include "world/models/ClumpWrapper.h"

#include <cstring>
#include <string>

namespace worldtest {

// A started engine with the game's plugins and an empty battle world; the test runs in a folder of its own, as the
// game runs in its install folder, and names its model files relative to it. Wrappers left alive at the end are cleaned
// up as at shut-down, before the world goes.
class ModelTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice(AttachGamePlugins));
        TheEnvironment.world = CreateBattleWorld();
        ASSERT_NE(TheEnvironment.world, nullptr);
    }
    void TearDown() override {
        CleanupAllClumps();
        if (TheEnvironment.world != nullptr) {
            engine::WorldDestroy(TheEnvironment.world);
            TheEnvironment.world = nullptr;
        }
    }

    // The clump's file, the clump destroyed.
    static std::string FileOf(engine::Clump* clump) {
        EXPECT_NE(clump, nullptr);
        if (clump == nullptr) {
            return {};
        }
        std::string bytes = modelkit::ClumpFile(clump);
        engine::ClumpDestroy(clump);
        return bytes;
    }

    std::string Write(const std::string& name, const std::string& bytes) const {
        folder_.WriteFile(name, bytes);
        return name;
    }

    // A copy of the bytes in engine memory, as model images in memory are held.
    static engine::StreamMemory EngineCopy(const std::string& bytes) {
        auto* start = static_cast<std::byte*>(engine::EngineMalloc(bytes.size()));
        std::memcpy(start, bytes.data(), bytes.size());
        return {start, static_cast<std::uint32_t>(bytes.size())};
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
};

} // namespace worldtest
