/*
 * Advances the game by one step and draws one frame. RunStep updates the game and then the
 * network; inside the update, the network's state decides whether the simulation and the camera
 * move, while the updateable objects run regardless. Render is separate and reads what the steps
 * left behind: the world, the camera and the measured rate. StepSeconds is set at the start of a
 * step and used by the passes after it.
 */
#include "shell/Step.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/device/states/RenderStates.h"
#include "gamedata/AIOptionsC.h"
#include "platform/debug/DebugOutput.h"
#include "shell/Application.h"
#include "shell/MainCamera.h"
#include "shell/MainLoop.h"
#include "shell/base/MainWindow.h"
#include "shell/base/Neighbours.h"
#include "shell/base/Renderable.h"
#include "shell/base/SharedState.h"
#include "shell/base/Updateable.h"
#include "shell/console/Console.h"
#include "util/GameTimer.h"

#include <cstdio>

namespace shell {
namespace {

constexpr float kSecondsPerMs = 0.001f;
constexpr float kMsPerSecond = 1000.0f;
constexpr std::int32_t kEarlyPass = 0;
constexpr std::int32_t kFullPass = 1;
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr std::uintptr_t kOn = 1;

constexpr std::int32_t kShowImmediately = 0;
// The line is cut here, whatever an element's name holds.
constexpr std::size_t kFrameRateLineSize = 128;

bool Expired(const QN_Util::GameTimer& timer) {
    return timer.GetElapsed() >= timer.period;
}

void Restart(QN_Util::GameTimer& timer, std::uint32_t period) {
    timer.period = period;
    timer.Reset();
}

// Expects a created battle with its world loaded, which UpdateStep checks. A timer restarts only
// when its pass runs, so one that expires before the battle starts stays due and its pass comes
// with the first step after the start.
void RunBattlePasses() {
    BattleServices& battle = Battle();
    if (QN_Util::GameTimer* spotting = battle.SpottingTimer();
        spotting != nullptr && ((Expired(*spotting) && battle.BattleStarted()) || SpottingEveryStepOn())) {
        battle.SpottingPass();
        battle.UpdateGroupStatus();
        Restart(*spotting, kSpottingPeriodMs);
    }
    if (QN_Util::GameTimer* region = battle.RegionTimer();
        region != nullptr && Expired(*region) && battle.BattleStarted()) {
        Combat().MarkAllOccupancy();
        Restart(*region, kRegionPeriodMs);
    }
    battle.UpdateSoldiers();
    Environment().UpdateBattleWorld();
    battle.TickActionTimers(StepSeconds);
    battle.UpdateAi();
}

// Packs the colour as opaque ARGB: 64, 96, 160 becomes 0xFF4060A0. The masks keep a component
// beyond 255 from spilling into its neighbour.
std::uint32_t SkyColour() {
    const EnvironmentServices::Colour colour = Environment().SkyColour();
    return kOpaque | (static_cast<std::uint32_t>(colour.red & 0xFF) << kRedShift) |
           (static_cast<std::uint32_t>(colour.green & 0xFF) << kGreenShift) |
           static_cast<std::uint32_t>(colour.blue & 0xFF);
}

} // namespace

bool OrdersWhilePaused() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr && options->ordersWhilePaused;
}

void RunStep(std::int32_t stepMs) {
    UpdateStep(stepMs);
    // Outside UpdateStep's conditions, so the network is served in stalled and paused steps too.
    Net().UpdateNet();
}

std::int32_t UpdateStep(std::int32_t stepMs) {
    StepMs = stepMs;
    // 35 ms becomes 0.035 s. Both values must be set before the passes below, which read
    // StepSeconds.
    StepSeconds = static_cast<float>(stepMs) * kSecondsPerMs;
    const NetServices& net = Net();
    if (!net.Stalled() && !net.Paused() && net.TurnsRun()) {
        BattleServices& battle = Battle();
        battle.ClearDebugPoints();
        MeasureFrameRate(stepMs);
        Opponent().UpdateManagers();
        // Without a scenario, shots and grid decay still run; an existing scenario stops them once
        // its battle has finished.
        if (!battle.ScenarioExists() || !battle.BattleFinished()) {
            Combat().UpdateShots();
            Combat().DecayGrid();
            if (BattleCreated && BattleWorldLoaded) {
                RunBattlePasses();
            }
        }
    }
    Updateable::UpdateAll(StepSeconds, kEarlyPass);
    // Unlike the simulation above, the camera may move during a pause when orders are allowed
    // then, and it does not wait for TurnsRun. A stall holds it in either case.
    if (!net.Stalled() && (OrdersWhilePaused() || !net.Paused())) {
        BattleView().UpdateCamera(StepSeconds);
        const engine::Vector3 viewer = TheCamera().GetPosition();
        Environment().SetViewerPosition(viewer.x, viewer.y, viewer.z);
    }
    // Comes after the camera's move, so objects updated in this pass find the new eye point, while
    // the early pass still saw the old one.
    Updateable::UpdateAll(StepSeconds, kFullPass);
    return 1;
}

// Measures real time between calls, not the step length passed in: 40 ms apart gives 25.
// UpdateStep calls it only when the simulation runs, so the figure is a rate of steps and stands
// still during a pause. The unsigned difference stays right when the millisecond clock wraps.
void MeasureFrameRate(std::int32_t) {
    static bool measured = false;
    static std::uint32_t previous = 0;
    const std::uint32_t now = GetTimeMilliseconds();
    const std::uint32_t elapsed = now - previous;
    // Two calls within one millisecond would give an infinite rate: the last rate stands.
    if (measured && elapsed != 0) {
        MeasuredFrameRate = kMsPerSecond / static_cast<float>(elapsed);
    }
    // After a call within the same millisecond the old stamp is kept, so the next interval is
    // counted from there.
    if (!measured || elapsed != 0) {
        previous = now;
    }
    measured = true;
}

namespace {

// Centred on the top row of the camera's frame buffer.
void PrintFrameRateLine(const std::string& line) {
    engine::Camera* camera = TheCamera().GetEngineCamera();
    engine::CharsetDesc desc{};
    if (camera == nullptr || engine::CharsetGetDesc(FrameRateCharset, &desc) == nullptr) {
        return;
    }
    const auto characters = static_cast<std::int32_t>(line.size());
    // Counts every character as `desc.width` wide: 20 characters of 10 on an 800 wide buffer start
    // at (800 - 200) / 2 = 300. A line wider than the buffer gets a negative start.
    engine::CharsetPrint(FrameRateCharset, line.c_str(), (camera->frameBuffer->width - characters * desc.width) / 2, 0);
}

} // namespace

// Returns the line even when there is no charset to print it with, and an empty string when there
// is nothing to show.
std::string ShowFPS() {
    std::string line;
    if (ShowFrameRate == 0) {
        return line;
    }
    if (BattleSeconds != 0 && BattleView().OrderPlacementExists()) {
        const BattleViewServices::PointerProbe probe = BattleView().ProbeUnderPointer();
        char text[kFrameRateLineSize];
        std::snprintf(text, sizeof text, "FPS: %3f %2f  %d %d %s  ", static_cast<double>(MeasuredFrameRate),
                      static_cast<double>(probe.groundHeight), probe.elementValue, probe.cellByte,
                      probe.elementName.c_str());
        line = text;
    }
    // Whole seconds, so 2500 ms gives 2. It is set after the test above, so the line first appears
    // one call after the battle clock reaches a second, and it is not updated while the line is
    // switched off.
    BattleSeconds = BattleClockMs / static_cast<std::int32_t>(kMsPerSecond);
    if (!line.empty() && FrameRateCharset != nullptr) {
        PrintFrameRateLine(line);
    }
    return line;
}

// Pads to four digits: 7 gives Frame0007. From 10000 on the first figure takes two or more digits,
// so 12345 gives Frame12345 and names stay distinct.
std::string FrameCaptureName(std::int32_t index) {
    char name[64];
    std::snprintf(name, sizeof name, "Frames\\Frame%d%d%d%d.bmp", index / 1000, (index % 1000) / 100,
                  (index % 100) / 10, index % 10);
    return name;
}

void Render() {
    Environment().PlaceModels();
    const std::uint32_t sky = SkyColour();
    // A failed clear is reported and the frame goes on.
    if (!TheCamera().Clear(sky)) {
        platform::debug::DebugOutput("Render() - CameraClear failed!\n");
    }
    if (TheCamera().BeginUpdate()) {
        engine::RenderStateSet(engine::RenderStateFogEnable, kOn);
        // Fog takes the same colour as the cleared background, so that distant ground fades into
        // the sky without an edge.
        engine::RenderStateSet(engine::RenderStateFogColor, sky);
        engine::RenderStateSet(engine::RenderStateFogType, engine::FogTypeLinear);
        // Behind a window's black fade (the battle screen until its battle fades in) the world is not drawn: on a
        // software rasteriser it is most of a battlefield's frame. Drawing changes nothing of the battle (the
        // headless runner never draws and plays the same battle), and the next frame shown draws it anew.
        const bool worldHidden = Screens().WorldHidden();
        if (!worldHidden) {
            Renderable::RenderBeforeWorld();
            // Set after the renderables before the world, so the world is depth-tested whatever
            // state they left.
            engine::RenderStateSet(engine::RenderStateZTestEnable, kOn);
            if (MainWorld != nullptr) {
                Environment().RenderWorld(MainWorld);
            }
        }
        Renderable::RenderAfterWorld(worldHidden ? kWindowsRenderPriority : 0);
        TheCamera().DrawConsole();
        TheCamera().DrawFPS();
        // Taken after the console and frame-rate line and before the update ends; the index moves
        // on with each capture.
        if (FrameCaptureEnabled) {
            Environment().CaptureFrame(FrameCaptureName(FrameCaptureIndex++));
        }
        TheCamera().EndUpdate();
    }
    // Runs even when BeginUpdate failed, whereas EndUpdate is called only after a successful
    // begin.
    TheCamera().ShowRaster(MainWindowHandle(), kShowImmediately);
}

} // namespace shell
