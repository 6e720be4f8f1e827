#include "program/testmodes/WorldTestMode.h"

#include "battleview/CameraControllerClass.h"
#include "battleview/WorldBounds.h"
#include "program/testmodes/ShownBattleScreen.h"
#include "shell/Application.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace {

// Over the map's south edge, looking north (a yaw of half a turn) and down at the hill.
constexpr engine::Vector3 kEye{180.0f, 90.0f, 20.0f};
const engine::Vector3 kYawAndPitch{std::numbers::pi_v<float>, std::atan2(0.6f, 1.0f), 0.0f};

class WorldTestEnvironment : public ShellEnvironment {
public:
    explicit WorldTestEnvironment(std::string path) : path_(std::move(path)) {}
    // The world loads once the vegetation is read, as a battle's does: its trees need the species.
    void LoadMiniData() override;

private:
    std::string path_;
};

void WorldTestEnvironment::LoadMiniData() {
    ShellEnvironment::LoadMiniData();
    shell::LoadWorld(path_);
    WorldBounds::Initialize();
    PlaceTestCamera();
}

} // namespace

void PlaceTestCamera() {
    // Through the controller, so its step on the battle screen keeps the view instead of its own defaults.
    TheCameraController.SetPosition(kEye);
    TheCameraController.SetOrientation(kYawAndPitch);
}

void EnterWorldTestMode(ProgramSetup& setup, const char* name) {
    setup.environment = std::make_unique<WorldTestEnvironment>(std::string("models\\world\\") + name + ".wld");
    // The intro's pictures and the main menu would cover the world; the battle screen draws only its toolbar over it.
    setup.firstScreen = &shownBattleScreen;
}
