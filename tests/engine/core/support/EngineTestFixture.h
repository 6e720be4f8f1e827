#pragma once

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <gtest/gtest.h>

namespace enginetest {

// Every engine test starts from a terminated engine on a fresh scripted device with no pending error, and
// leaves the engine terminated whatever it did to it.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        ResetScriptedDevice();
        engine::EngineSetDevice(ScriptedDeviceRecord());
        PendingError();
    }
    ~EngineTest() override {
        ShutDownEngine();
        engine::EngineSetDevice(nullptr);
    }

    // Fetches (and so clears) the pending error's code.
    static std::int32_t PendingError() {
        engine::EngineError error{};
        return engine::ErrorGet(error).code;
    }
};

// The engine started on a fresh scripted device for the object's life, for fixtures that derive from another test
// class yet need the engine's lengths and headings.
class ScopedScriptedEngine {
public:
    ScopedScriptedEngine() {
        ResetScriptedDevice();
        engine::EngineSetDevice(ScriptedDeviceRecord());
        EXPECT_TRUE(StartEngineOnScriptedDevice());
    }
    ~ScopedScriptedEngine() {
        ShutDownEngine();
        engine::EngineSetDevice(nullptr);
    }
    ScopedScriptedEngine(const ScopedScriptedEngine&) = delete;
    ScopedScriptedEngine& operator=(const ScopedScriptedEngine&) = delete;
};

// The same, with the engine started before the test.
class StartedEngineTest : public EngineTest {
protected:
    void SetUp() override { ASSERT_TRUE(StartEngineOnScriptedDevice()); }
};

} // namespace enginetest
