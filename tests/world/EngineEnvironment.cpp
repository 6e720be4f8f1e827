/*
 * Starts the engine and then the environment system once for the whole test program, ends them in
 * reverse order, and shares the one rig through Rig().
 */
#include "tests/world/EngineEnvironment.h"

#include "world/EnvironmentSystem.h"

#include <gtest/gtest.h>

namespace worldtest {
namespace {

using enginetest::CameraRig;

class EngineEnvironment : public testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(rig.Start(CameraRig::Mode::FullScreen));
        EnvironmentInitParams params;
        params.camera = rig.Camera();
        ASSERT_TRUE(InitEnvironmentSystem(params));
    }
    void TearDown() override {
        ShutdownEnvironmentSystem();
        rig.Stop();
    }

    CameraRig rig;
};

// Registered during static initialisation, before main runs the tests; googletest owns and deletes
// the object.
EngineEnvironment* const engineEnvironment =
    static_cast<EngineEnvironment*>(testing::AddGlobalTestEnvironment(new EngineEnvironment));

} // namespace

CameraRig& Rig() {
    return engineEnvironment->rig;
}

} // namespace worldtest
