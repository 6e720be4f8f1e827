#pragma once

#include "shell/base/Neighbours.h"

// The environment as the shell reaches it: the world's singletons, the world file, the look settings and the screen
// gamma, the buildings, the trees and the mini data.
class ShellEnvironment : public shell::EnvironmentServices {
public:
    bool InitEnvironmentSystem(engine::Camera* camera, engine::EngineWorld* world) override;
    void ShutdownEnvironmentSystem() override;
    void ClearTrees() override;
    void FreeBuildings() override;
    void CleanupAllClumps() override;
    void LoadMiniData() override;
    void SetImageSearchPath() override;
    engine::EngineWorld* CreateBattleWorld() override;
    void AddCameraToWorld(engine::EngineWorld* world, engine::Camera* camera) override;
    void RemoveCameraFromWorld(engine::EngineWorld* world, engine::Camera* camera) override;
    void RenderWorld(engine::EngineWorld* world) override;
    void PlaceModels() override;
    void LoadEnvironment(const std::string& path) override;
    void ResetEnvironment() override;
    void SetViewerPosition(float x, float y, float z) override;
    void UpdateBattleWorld() override;
    Colour SkyColour() const override;
    void SetGamma(float value) override;
    void PrepareFrame() override;
    void FinishFrame() override;
    void CaptureFrame(const std::string& fileName) override;
};
