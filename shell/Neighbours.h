#pragma once

#include "util/Installed.h"

#include <cstdint>
#include <string>

namespace engine {
struct Camera;
struct EngineWorld;
} // namespace engine

namespace shell {

// What the shell asks of the subsystems above it. Each folder that serves one of these installs its own object when
// the program starts; until it does, the base class answers as the stand-in: it does the least the shell needs and
// reports that nothing exists (no battle, no shots, no network phase). The environment's stand-in makes the empty
// engine world the camera renders.

// The battlefield's environment (world/).
class EnvironmentServices {
public:
    struct Colour {
        std::int32_t red, green, blue;
    };
    // The environment's sky and fog colour before any world was loaded.
    static constexpr Colour kDefaultSkyColour{64, 96, 160};

    virtual ~EnvironmentServices() = default;
    // False when the environment cannot start (it shows its own message).
    virtual bool InitEnvironmentSystem(engine::Camera* /*camera*/, engine::EngineWorld* /*world*/) { return true; }
    virtual void ShutdownEnvironmentSystem() {}
    virtual void ClearTrees() {}
    virtual void FreeBuildings() {}
    virtual void CleanupAllClumps() {}
    virtual void SetImageSearchPath() {}
    virtual void LoadMiniData() {}
    // The empty battle world, a box of 3000 on each axis; null when the engine cannot make it.
    virtual engine::EngineWorld* CreateBattleWorld();
    virtual void DestroyWorld(engine::EngineWorld* world);
    virtual void AddCameraToWorld(engine::EngineWorld* world, engine::Camera* camera);
    virtual void RemoveCameraFromWorld(engine::EngineWorld* world, engine::Camera* camera);
    // Renders the world and then the translucent atomics it deferred, when that switch is on.
    virtual void RenderWorld(engine::EngineWorld* world);
    // A battle world: the water animation and the world file; and their undoing.
    virtual void LoadEnvironment(const std::string& /*path*/) {}
    virtual void ResetEnvironment() {}
    virtual void SetViewerPosition(float /*x*/, float /*y*/, float /*z*/) {}
    // Building visibility, debris and victory flags of a loaded battle.
    virtual void UpdateBattleWorld() {}
    virtual Colour SkyColour() const { return kDefaultSkyColour; }
    // Around each render pass: the lights and the fog.
    virtual void PrepareFrame() {}
    virtual void FinishFrame() {}
};

// The battle state (battle/) and the game tables it loads at start-up.
class BattleServices {
public:
    virtual ~BattleServices() = default;
    virtual void InitGameTables() {}
    virtual void FreeGameTables() {}
    // Frees the battle; unloads its world through UnloadWorld when it is loaded.
    virtual void FreeBattle() {}
    virtual bool ScenarioExists() const { return false; }
    virtual bool BattleStarted() const { return false; }
    virtual bool BattleFinished() const { return false; }
    virtual void ClearDebugPoints() {}
    // Clears every spotted flag, lets the eligible soldiers spot and recomputes the groups' engagement.
    virtual void SpottingPass() {}
    virtual void UpdateSoldiers() {}
    virtual void TickActionTimers(float /*stepSeconds*/) {}
    virtual void UpdateAi() {}
};

// Combat and movement (combat/).
class CombatServices {
public:
    virtual ~CombatServices() = default;
    virtual void UpdateShots() {}
    virtual void FreeShots() {}
    // The battlefield grid's decay, when the grid exists.
    virtual void DecayGrid() {}
    virtual void MarkAllOccupancy() {}
};

// The lock-step network (net/).
class NetServices {
public:
    static constexpr std::int32_t kNoPhase = 0;
    static constexpr std::int32_t kTurnMs = 35;

    virtual ~NetServices() = default;
    virtual void InitNet() {}
    virtual void ShutdownNet() {}
    virtual void UpdateNet() {}
    virtual std::int32_t Phase() const { return kNoPhase; }
    virtual std::int32_t TurnLengthMs() const { return kTurnMs; }
    virtual bool Paused() const { return false; }
    virtual bool Stalled() const { return false; }
};

// The computer opponent (ai/).
class OpponentServices {
public:
    virtual ~OpponentServices() = default;
    // The map manager, then the player manager.
    virtual void UpdateManagers() {}
};

// The battle view's overlays on a loaded battle world (battleview/).
class BattleViewServices {
public:
    // What the order placement finds under the mouse pointer while the frame-rate line is on: the ground's height,
    // the battlefield cell's element value and second byte, and the element's name.
    struct PointerProbe {
        float groundHeight = 0.0f;
        std::int32_t elementValue = 0;
        std::int32_t cellByte = 0;
        std::string elementName;
    };

    virtual ~BattleViewServices() = default;
    // The marker element controller, marker factory, soldier markers, order placement and order markers.
    virtual void CreateBattleOverlays() {}
    virtual void DestroyBattleOverlays() {}
    virtual bool OrderPlacementExists() const { return false; }
    virtual PointerProbe ProbeUnderPointer() const { return {}; }
    // The camera controller's step: the stand-in camera stays where it is.
    virtual void UpdateCamera(float /*stepSeconds*/) {}
};

// The screens (screens/) and the window stack that carries them.
class ScreenServices {
public:
    virtual ~ScreenServices() = default;
    virtual void SetAutoHost(const std::string& /*name*/, const std::string& /*address*/) {}
    virtual void SetAutoJoin(const std::string& /*name*/, const std::string& /*address*/) {}
    // The window stack's start (fade picture, intro screen) and shut-down.
    virtual void StartUp() {}
    virtual void ShutDown() {}
};

inline QN_Util::Installed<EnvironmentServices> environmentServices;
inline QN_Util::Installed<BattleServices> battleServices;
inline QN_Util::Installed<CombatServices> combatServices;
inline QN_Util::Installed<NetServices> netServices;
inline QN_Util::Installed<OpponentServices> opponentServices;
inline QN_Util::Installed<BattleViewServices> battleViewServices;
inline QN_Util::Installed<ScreenServices> screenServices;

// The installed object, or the stand-in.
EnvironmentServices& Environment();
BattleServices& Battle();
CombatServices& Combat();
NetServices& Net();
OpponentServices& Opponent();
BattleViewServices& BattleView();
ScreenServices& Screens();

} // namespace shell
