#pragma once

#include "shell/console/ConsoleServices.h"

// The console's switches over the world's own state: the weather globe's shared record and the skirt, when one
// exists (without one the skirt switch has nothing to turn and reads off). The environment installs it while it
// runs.
class WorldConsoleServices : public shell::ConsoleWorldServices {
public:
    bool SkirtIsEnabled() const override;
    void EnableSkirt() override;
    void DisableSkirt() override;
    bool GlobeDrawn() const override;
    void SetGlobeDrawn(bool drawn) override;
    float GlobeScale() const override;
    void SetGlobeScale(float scale) override;
};

void InstallWorldConsoleServices();
void RemoveWorldConsoleServices();
