#pragma once

#include "engine/world/atomic/Atomic.h"

#include <string>

namespace modelkit {

// The plugins the models need: the world, hierarchical animation, skinning and the frames' user data (building
// tags). True when all attached.
bool AttachModelPlugins();

// The engine started for writing models only: the model plugins attached, on a device that draws nothing (the writers
// need a started engine, not a screen). One at a time; the engine stops when it goes. Tools that run the game's
// simulation without a screen attach the game's own plugins instead.
class ModelEngine {
public:
    ModelEngine() : ModelEngine(AttachModelPlugins) {}
    explicit ModelEngine(bool (*attachPlugins)());
    ~ModelEngine();
    ModelEngine(const ModelEngine&) = delete;
    ModelEngine& operator=(const ModelEngine&) = delete;

    bool Started() const { return started_; }

private:
    bool started_ = false;
};

// The clump chunk the engine's writer makes of the clump; empty when it fails.
std::string ClumpFile(engine::Clump* clump);

} // namespace modelkit
