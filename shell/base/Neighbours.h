#pragma once

#include "util/Installed.h"

#include <cstdint>
#include <string>

namespace engine {
struct Camera;
struct EngineWorld;
} // namespace engine

namespace QN_Util {
class GameTimer;
}

namespace shell {

// A soldier of the battle state; the shell only hands it on.
struct Soldier;

// What the shell asks of the subsystems above it. Each folder that serves one of these installs its own object when
// the program starts. Without it (the shell alone, as its tests run it) the base class answers that nothing runs: it
// does the least the shell needs and reports that nothing exists (no battle, no shots, no network phase); the
// environment's makes the empty engine world the camera renders.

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
    // Before the camera's update of a frame: the placed models put where the latest early pass left them.
    virtual void PlaceModels() {}
    // A battle world: the water animation and the world file; and their undoing.
    virtual void LoadEnvironment(const std::string& /*path*/) {}
    virtual void ResetEnvironment() {}
    virtual void SetViewerPosition(float /*x*/, float /*y*/, float /*z*/) {}
    // Building visibility, debris and victory flags of a loaded battle.
    virtual void UpdateBattleWorld() {}
    virtual Colour SkyColour() const { return kDefaultSkyColour; }
    // Clamps the screen's brightness into its range and sets it; stores it in GammaLevel only when the screen has a
    // gamma control (the base class has none).
    virtual void SetGamma(float /*value*/) {}
    // Around each render pass: the lights and the fog.
    virtual void PrepareFrame() {}
    virtual void FinishFrame() {}
    // Writes the frame drawn so far as a picture file.
    virtual void CaptureFrame(const std::string& /*fileName*/) {}
};

// The battle state (battle/) and the game tables it loads at start-up.
class BattleServices {
public:
    // The battle's developer cycling through its soldiers, teams and groups: an index is -2 while inactive, -1 while
    // it names none. The order markers highlight the unit it names. Its mode, what it cycles through (0 soldiers,
    // 1 teams, 2 groups), is also the battle's selection mode: orders are given in the group mode only.
    struct DebugCycling {
        static constexpr std::int32_t kInactive = -2;
        static constexpr std::int32_t kNone = -1;
        static constexpr std::int32_t kGroupMode = 2;
        std::int32_t mode = 0;
        std::int32_t soldierIndex = kInactive;
        std::int32_t teamIndex = kInactive;
        std::int32_t groupIndex = kInactive;
    };
    // A soldier's unit kind: 2 is a vehicle.
    static constexpr std::int32_t kInfantry = 0;
    static constexpr std::int32_t kVehicle = 2;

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
    // Each group's engaged and exposed status, right after a spotting pass.
    virtual void UpdateGroupStatus() {}
    // When the step's spotting and region passes are due: the battle's own timers, null without a battle.
    virtual QN_Util::GameTimer* SpottingTimer() { return nullptr; }
    virtual QN_Util::GameTimer* RegionTimer() { return nullptr; }
    virtual void UpdateSoldiers() {}
    virtual void TickActionTimers(float /*stepSeconds*/) {}
    virtual void UpdateAi() {}
    // The battle's cycling fields; null while there is no battle.
    virtual DebugCycling* Cycling() { return nullptr; }
    virtual std::int32_t SoldierCount() const { return 0; }
    virtual std::int32_t TeamCount() const { return 0; }
    virtual std::int32_t GroupCount() const { return 0; }
    // Null when there is none.
    virtual Soldier* SoldierAt(std::int32_t /*index*/) { return nullptr; }
    // The first soldier of the battle's soldier list with that team index, or of that group.
    virtual Soldier* FirstSoldierOfTeam(std::int32_t /*team*/) { return nullptr; }
    virtual Soldier* FirstSoldierOfGroup(std::int32_t /*group*/) { return nullptr; }
    virtual std::int32_t UnitKind(const Soldier& /*soldier*/) const { return kInfantry; }
    // Ends the soldier's group, releasing its teams and soldiers.
    virtual void DisbandGroup(Soldier& /*soldier*/) {}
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
    // The developer clicks on a soldier: its vehicle record's flag byte toggled, the vehicle destroyed or
    // immobilised with their battle consequences, the soldier fallen as a casualty.
    virtual void ToggleVehicleFlag(Soldier& /*soldier*/) {}
    virtual void SetVehicleDestroyed(Soldier& /*soldier*/) {}
    virtual bool VehicleImmobilised(const Soldier& /*soldier*/) const { return false; }
    virtual void SetVehicleImmobilised(Soldier& /*soldier*/) {}
    virtual void FallCasualty(Soldier& /*soldier*/) {}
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
    // The lock-step turns advance: a battle plays only in steps that take a turn, so that it plays the same steps on
    // every machine and in every run, however long it waited for its screen.
    virtual bool TurnsRun() const { return true; }
    // Two machines share the battle: nothing local to one of them may change it.
    virtual bool NetworkGame() const { return false; }
    // The turn now, and the turn at which the next frame executes (the battle stamps the orders it plans itself).
    virtual std::int64_t PresentTurn() const { return 0; }
    virtual std::int64_t NextFrameTurn() const { return 0; }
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
    // The marker element controller, marker factory, soldier markers, order placement and order markers, and what
    // the order placement finds. The battle view (battleview/BattleViewLink) installs them; without it there are no
    // overlays and no order placement.
    virtual void CreateBattleOverlays() {}
    virtual void DestroyBattleOverlays() {}
    virtual bool OrderPlacementExists() const { return false; }
    virtual PointerProbe ProbeUnderPointer() const { return {}; }
    // The camera controller's step: without a battle view the camera stays where it is.
    virtual void UpdateCamera(float /*stepSeconds*/) {}
};

// The screens (screens/), the window stack that carries them and the input devices, routing and cursor that serve
// them (shell/input, shell/windows), which start-up makes and shut-down deletes through these calls.
class ScreenServices {
public:
    virtual ~ScreenServices() = default;
    virtual void SetAutoHost(const std::string& /*name*/, const std::string& /*address*/) {}
    virtual void SetAutoJoin(const std::string& /*name*/, const std::string& /*address*/) {}
    // The input devices (started on the main window) and the input tables.
    virtual void CreateInput() {}
    // The window stack, the input routing and the mouse cursor.
    virtual void CreateWindowStack() {}
    // The window stack's start (fade picture, intro screen) and shut-down.
    virtual void StartUp() {}
    virtual void ShutDown() {}
    virtual void DeleteCursor() {}
    // The input devices, the input routing and the input tables, in that order.
    virtual void DeleteInput() {}
    virtual void DeleteWindowStack() {}
    // The chat panel is visible and its entry line holds the keyboard.
    virtual bool ChatTyping() const { return false; }
    // The battle screen or the map screen is loaded (the camera drags with the second button there).
    virtual bool BattleOrMapScreenLoaded() const { return false; }
    virtual void OpenOrdersMenu() {}
    // A window covers the screen with its black fade, so that nothing drawn before the windows shows.
    virtual bool WorldHidden() const { return false; }
};

inline QN_Util::Installed<EnvironmentServices> environmentServices;
inline QN_Util::Installed<BattleServices> battleServices;
inline QN_Util::Installed<CombatServices> combatServices;
inline QN_Util::Installed<NetServices> netServices;
inline QN_Util::Installed<OpponentServices> opponentServices;
inline QN_Util::Installed<BattleViewServices> battleViewServices;
inline QN_Util::Installed<ScreenServices> screenServices;

// The installed object, or the base class's answer that nothing runs.
EnvironmentServices& Environment();
BattleServices& Battle();
CombatServices& Combat();
NetServices& Net();
OpponentServices& Opponent();
BattleViewServices& BattleView();
ScreenServices& Screens();

// The developer's switches as the battle may read them. Each is one machine's own, so in a network game thinking
// counts as on and spotting every step as off: the two machines must decide alike.
bool ThinkingSwitchedOn();
bool SpottingEveryStepOn();

} // namespace shell
