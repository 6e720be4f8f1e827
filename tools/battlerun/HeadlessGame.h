#pragma once

#include "program/SimulationLinks.h"
#include "tools/battlerun/OrderScript.h"
#include "tools/modelkit/ModelEngine.h"
#include "world/ShellEnvironment.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
struct Camera;
}

namespace battlerun {

// The game without a window, sound or screens: the engine on a device that draws nothing with the game's own
// plugins, the environment, the game tables and the lock-step manager, and the same simulation links the game
// installs, in the install folder given. Everything stops again in reverse order when it goes.
class HeadlessGame {
public:
    // With a camera, on the engine the caller started with the game's plugins and keeps running, the environment
    // drawing through the camera's device (the benchmarks that draw the battle); else on an engine of its own.
    explicit HeadlessGame(engine::Camera* camera = nullptr);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // False with a message when a part cannot start; what did start stops with this object.
    bool Start(const std::string& installFolder, std::string& message);
    // Creates the battle of "game\battles\<name>.btl" (see SingleBattle.h); false with a message, too, when the
    // data set lacks the models of the battle's forces (see UnitModelCheck.h).
    bool CreateBattle(const std::string& name, std::string& message, const std::vector<ScriptedForce>& bought = {});
    // One step of the game's loop, without its frame (see shell/Step.h).
    void Step();
    // The manager's update alone: what follows the creation of a battle in the step of the game's loop that made it.
    void FinishStep();

private:
    static bool AttachGamePlugins();

    std::optional<modelkit::ModelEngine> engine_;
    engine::Camera* camera_ = nullptr;
    ShellEnvironment environment_;
    SimulationLinks links_{environment_};
    bool environmentStarted_ = false;
    bool tablesLoaded_ = false;
    bool netStarted_ = false;
    bool utilStarted_ = false;
};

} // namespace battlerun
