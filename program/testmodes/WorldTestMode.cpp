#include "program/testmodes/WorldTestMode.h"

#include "battleview/CameraControllerClass.h"
#include "battleview/WorldBounds.h"
#include "engine/core/math/Matrix.h"
#include "shell/Application.h"
#include "util/VectorAngles.h"

#include <string>
#include <utility>

namespace {

// Over the map's south edge, looking north and down at the hill.
constexpr engine::Vector3 kEye{180.0f, 90.0f, 20.0f};
constexpr engine::Vector3 kView{0.0f, -0.6f, 1.0f};

class WorldTestEnvironment : public ShellEnvironment {
public:
    explicit WorldTestEnvironment(std::string path) : path_(std::move(path)) {}
    bool InitEnvironmentSystem(engine::Camera* camera, engine::EngineWorld* world) override;

private:
    std::string path_;
};

bool WorldTestEnvironment::InitEnvironmentSystem(engine::Camera* camera, engine::EngineWorld* world) {
    if (!ShellEnvironment::InitEnvironmentSystem(camera, world)) {
        return false;
    }
    shell::LoadWorld(path_);
    engine::Matrix matrix = engine::kMatrixIdentity;
    QN_Util::OrientationFromDirection(&matrix, kView);
    matrix.position = kEye;
    WorldBounds::Initialize();
    TheCameraController.SetMatrix(matrix);
    TheCameraController.StorePosition(kEye);
    return true;
}

} // namespace

void EnterWorldTestMode(ProgramSetup& setup, const char* name) {
    setup.environment = std::make_unique<WorldTestEnvironment>(std::string("models\\world\\") + name + ".wld");
    // The intro's pictures and the main menu would cover the world; the battle screen's stand-in draws nothing.
    setup.firstScreen = &screens::inGameScreen;
}
