/*
 * Takes a snapshot of which holders are filled and turns the gaps into one line of text. Each
 * holder is listed by hand with its name and the party that has to fill it; the list is built
 * afresh on each call, so the answer holds only for the moment of asking. The second function
 * filters that list by the kind of program running, so the table is the single place that decides
 * whether an empty holder counts as a gap. Nothing here fills or empties a holder.
 */
#include "program/BattleHolders.h"

#include "ai/TaskForceOwner.h"
#include "battle/PlayerForces.h"
#include "battle/SupportFireSignals.h"
#include "battle/records/BattleLog.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/BattleNeighbours.h"
#include "battle/records/BattleTables.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/SupportImpacts.h"
#include "battleview/BottomPanelView.h"
#include "battleview/CameraFollowTargets.h"
#include "battleview/CameraInput.h"
#include "battleview/CameraSurroundings.h"
#include "battleview/InGameWindows.h"
#include "battleview/markers/FrameMarkerElements.h"
#include "battleview/markers/MarkerElementController.h"
#include "battleview/markers/MarkerFactory.h"
#include "battleview/markers/OrderLineSituation.h"
#include "battleview/markers/OrderMarkersClass.h"
#include "battleview/markers/OverlayMapView.h"
#include "battleview/markers/SoldierDataGraphicsController.h"
#include "battleview/orders/OrderPlacementClass.h"
#include "combat/CombatDraws.h"
#include "combat/CombatGrids.h"
#include "combat/FireEffects.h"
#include "combat/UnitAnimation.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/GameSystemLog.h"
#include "net/NetNeighbours.h"
#include "screens/TextureSettings.h"
#include "shell/MainCamera.h"
#include "shell/audio/Audio.h"
#include "shell/audio/SoundScene.h"
#include "shell/audio/SoundSystem.h"
#include "shell/base/LocalSide.h"
#include "shell/base/Neighbours.h"
#include "shell/console/ConsoleServices.h"
#include "shell/input/BattlefieldPicking.h"
#include "shell/input/ConsoleInput.h"
#include "shell/input/DirectInputClass.h"
#include "shell/input/InputClass.h"
#include "shell/input/MouseCursorClass.h"
#include "shell/input/MouseState.h"
#include "shell/input/UnitSelection.h"
#include "shell/widgets/GadgetSound.h"
#include "shell/windows/InputControllerClass.h"
#include "shell/windows/InterfaceControllerClass.h"
#include "util/2d/FilmMixer.h"
#include "util/2d/LentDevice.h"
#include "util/2d/TextureFolderChoice.h"
#include "util/DebugLog.h"
#include "util/GameClock.h"
#include "util/NetLog.h"
#include "util/PlatformClock.h"
#include "util/StateHash.h"
#include "world/FireAreaEffects.h"
#include "world/buildings/BuildingGrid.h"
#include "world/buildings/BuildingViewers.h"
#include "world/cover/CoverGrid.h"
#include "world/effects/ExplosionAftermath.h"
#include "world/effects/ShellHole.h"
#include "world/effects/TracerLinks.h"
#include "world/effects/VictoryFlagLinks.h"
#include "world/models/ModelManager.h"
#include "world/terrain/GroundCells.h"

#include <utility>

namespace {

using Filler = BattleHolder::Filler;

// A template because the holders have different types: all it needs of one is a Get() whose result
// compares with null. The holder is taken by reference and only read, so listing it changes
// nothing.
template <class Holder>
BattleHolder Entry(std::string name, Filler filler, const Holder& holder) {
    // Only the fact of being filled is kept, not the pointer, so an entry stays usable after the
    // installed object is gone but does not follow later installs or removals.
    return {std::move(name), filler, holder.Get() != nullptr};
}

} // namespace

// A new holder has to be added here by hand, or an empty one goes unreported. The filler given
// with it matters as much: marked as the simulation's, it is reported for every program; as the
// game's, only when the caller asks for the game; as a test's, never, since an empty one is then
// the normal state. The order of the entries is the order in which the names are reported.
std::vector<BattleHolder> BattleHolders() {
    // Short names for the three fillers, so that each entry of the table fits on one line.
    constexpr Filler kSimulation = Filler::Simulation;
    constexpr Filler kGame = Filler::Game;
    constexpr Filler kTest = Filler::Test;
    std::vector<BattleHolder> holders{
        Entry("gameSystemLogSink", kTest, RV_GameSystem::gameSystemLogSink),
        Entry("TheOptions", kSimulation, QN_AI::TheOptions),
        Entry("taskForcePlayers", kSimulation, RVI::taskForcePlayers),
        Entry("localSide", kSimulation, shell::localSide),
        Entry("netLogSink", kTest, QN_Util::netLogSink),
        Entry("debugLogSink", kTest, QN_Util::debugLogSink),
        Entry("platformClock", kGame, QN_Util::platformClock),
        Entry("textureFolderChoice", kGame, QN_Util::textureFolderChoice),
        Entry("filmMixer", kGame, QN_Util::filmMixer),
        Entry("gameClock", kSimulation, QN_Util::gameClock),
        Entry("fireEffects", kSimulation, combat::fireEffects),
        Entry("battleGrids", kSimulation, combat::battleGrids),
        Entry("unitAnimation", kTest, combat::unitAnimation),
        Entry("drawLog", kTest, combat::drawLog),
        Entry("playerRoles", kSimulation, QN_Net::playerRoles),
        Entry("netBattle", kSimulation, QN_Net::netBattle),
        Entry("netScreens", kGame, QN_Net::netScreens),
        Entry("netCamera", kGame, QN_Net::netCamera),
        Entry("sessionMessages", kTest, QN_Net::sessionMessages),
        Entry("tracerLinks", kSimulation, tracerLinks),
        Entry("explosionDebris", kSimulation, explosionDebris),
        Entry("shellHoles", kSimulation, shellHoles),
        Entry("victoryFlagLinks", kSimulation, victoryFlagLinks),
        Entry("fireAreaEffects", kSimulation, fireAreaEffects),
        Entry("buildingViewers", kGame, buildingViewers),
        Entry("buildingGrid", kSimulation, buildingGrid),
        Entry("waterModelTaker", kSimulation, waterModelTaker),
        Entry("coverGrid", kSimulation, coverGrid),
        Entry("groundCells", kSimulation, groundCells),
        Entry("TheSoundSystem", kGame, shell::TheSoundSystem),
        Entry("soundScene", kGame, shell::soundScene),
        Entry("audioLogSink", kTest, shell::audioLogSink),
        Entry("directInputClass", kGame, shell::directInputClass),
        Entry("mouseCursor", kGame, shell::mouseCursor),
        Entry("mouseState", kGame, shell::mouseState),
        Entry("unitSelection", kGame, shell::unitSelection),
        Entry("inputClass", kGame, shell::inputClass),
        Entry("consoleInput", kGame, shell::consoleInput),
        Entry("battlefieldPicking", kGame, shell::battlefieldPicking),
        Entry("mainCamera", kGame, shell::mainCamera),
        Entry("inputController", kGame, shell::inputController),
        Entry("interfaceController", kGame, shell::interfaceController),
        Entry("environmentServices", kSimulation, shell::environmentServices),
        Entry("battleServices", kSimulation, shell::battleServices),
        Entry("combatServices", kSimulation, shell::combatServices),
        Entry("netServices", kSimulation, shell::netServices),
        Entry("opponentServices", kSimulation, shell::opponentServices),
        Entry("battleViewServices", kGame, shell::battleViewServices),
        Entry("screenServices", kGame, shell::screenServices),
        Entry("gadgetSoundPlayer", kGame, QN_UI::gadgetSoundPlayer),
        Entry("consoleWorldServices", kGame, shell::consoleWorldServices),
        Entry("consoleBattleServices", kGame, shell::consoleBattleServices),
        Entry("consoleNetServices", kGame, shell::consoleNetServices),
        Entry("overlayMapView", kGame, overlayMapView),
        Entry("frameMarkerElements", kGame, frameMarkerElements),
        Entry("soldierDataGraphics", kGame, soldierDataGraphics),
        Entry("markerFactory", kGame, markerFactory),
        Entry("orderLineSituation", kGame, orderLineSituation),
        Entry("markerElementController", kGame, markerElementController),
        Entry("orderMarkers", kGame, orderMarkers),
        Entry("orderPlacement", kGame, orderPlacement),
        Entry("cameraFollowTargets", kGame, cameraFollowTargets),
        Entry("inGameWindows", kGame, inGameWindows),
        Entry("bottomPanelView", kGame, bottomPanelView),
        Entry("cameraInputSource", kTest, cameraInputSource),
        Entry("cameraSurroundings", kGame, cameraSurroundings),
        Entry("forceManagers", kSimulation, battle::forceManagers),
        Entry("supportImpacts", kSimulation, battle::supportImpacts),
        Entry("battleNeighbours", kSimulation, battle::battleNeighbours),
        Entry("battleLogSink", kTest, battle::battleLogSink),
        Entry("voiceCues", kTest, battle::voiceCues),
        Entry("battleObjectMaker", kSimulation, battle::battleObjectMaker),
        Entry("supportFireSignals", kSimulation, battle::supportFireSignals),
        Entry("playerForces", kSimulation, battle::playerForces),
        Entry("textureSettings", kGame, screens::textureSettings),
    };
    // These holders form an array, so each slot gets an entry of its own, named by its index: the
    // first is "stateHashContributors[0]". The loop follows the array's size, so a slot added
    // there is listed without a change here. Every slot counts as the simulation's, so a single
    // empty one is reported even when the others are filled.
    for (std::size_t slot = 0; slot < QN_Util::stateHashContributors.size(); ++slot) {
        holders.push_back(Entry("stateHashContributors[" + std::to_string(slot) + "]", kSimulation,
                                QN_Util::stateHashContributors[slot]));
    }
    // The lent device is reached through a function that gives the pointer itself, not through an
    // object with Get(), so its entry is written out instead of going through Entry.
    holders.push_back({"lentDevice", kGame, QN_Util::LentDevice() != nullptr});
    return holders;
}

// With gameClock and filmMixer empty and the rest filled, the headless runner (`game` false) gets
// "gameClock" and the game gets "filmMixer gameClock", in the table's order. An empty test holder
// adds nothing to either answer.
std::string UnfilledBattleHolders(bool game) {
    std::string names;
    // The temporary list lives until the loop ends, so the references into it stay valid
    // throughout.
    for (const BattleHolder& holder : BattleHolders()) {
        // The simulation's holders are needed whatever `game` says; the flag only adds the game's
        // own to them and never takes any away.
        if (!holder.filled && (holder.filler == Filler::Simulation || (game && holder.filler == Filler::Game))) {
            // The space goes before each name but the first, so the text neither starts nor ends
            // with one and stays empty when nothing is missing.
            names += (names.empty() ? "" : " ") + holder.name;
        }
    }
    return names;
}
