// Hill 108 Large with 280 soldiers in contact (the battle of tavo_battle_step_bench), played on a real device with the
// battle view attached as the game attaches it: the overlays of the loaded world, the view's readers, the battle
// camera, and the battle screen's windows (jump map, bottom panel, chat and message panels) on a window stack, the
// local side's groups selected and Space held, so that every own group shows its markers.
// - BM_BattleStepWithView: the shell's update of one step, the camera's and the windows' updates with it (goal: a
//   median of 0.35 ms or less, p99 2 ms or less, one core).
// - BM_BattleViewWork: the view's own work in one frame: the drawing list and the order markers, the soldier markers,
//   the marker element pass and the bottom panel's refresh (goal: a median of 2 ms or less, one core).
// - BM_BattleFrameThroughDevice/<map>: the whole battle frame as the game renders it (land, sky, models, every effect
//   pool at saturation, markers, windows and their texts), with the jump map or with the overlay map, against the
//   same frame's draws replayed straight through OpenGL (BM_BattleFrameStraightThroughOpenGl/<map>); the ratio of
//   the two is printed at the end (goal: 1.3 or less). Each iteration is one frame, finished on the GPU.
// Needs a display (run under xvfb-run without one); prints the OpenGL renderer, which under Xvfb is Mesa's software
// rasteriser.
#include "bench/AttachedBattleView.h"
#include "bench/FoggedFrame.h"
#include "bench/FullBattle.h"
#include "bench/GlFrameCapture.h"
#include "bench/RatioReporter.h"

#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battleview/markers/MarkerElementController.h"
#include "battleview/markers/OrderMarkersClass.h"
#include "battleview/markers/SoldierDataGraphicsController.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/device/states/RenderStates.h"
#include "engine/world/toolkits/Bmp.h"
#include "engine/world/toolkits/Png.h"
#include "platform/window/GlContextState.h"
#include "screens/StaticScreens.h"
#include "shell/EnginePlugins.h"
#include "shell/base/Neighbours.h"
#include "shell/base/Renderable.h"
#include "shell/base/SharedState.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "world/Environment.h"
#include "world/EnvironmentSystem.h"
#include "world/effects/DirtKickupController.h"
#include "world/effects/GrenadeExplosionController.h"
#include "world/effects/MuzzleFlashController.h"
#include "world/effects/ProjectileController.h"
#include "world/effects/SmokeController.h"
#include "world/effects/TracerController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStepSeconds = 0.035f;
constexpr std::uint32_t kOpaque = 0xFF000000;
// How far behind and above the middle of his men the player's camera is.
constexpr float kEyeBack = 50.0f;
constexpr float kEyeHeight = 30.0f;
constexpr int kJumpMap = 0;
constexpr int kOverlayMap = 1;

std::uint32_t SkyColour() {
    const shell::EnvironmentServices::Colour colour = shell::Environment().SkyColour();
    return kOpaque | (static_cast<std::uint32_t>(colour.red & 0xFF) << 16) |
           (static_cast<std::uint32_t>(colour.green & 0xFF) << 8) | static_cast<std::uint32_t>(colour.blue & 0xFF);
}

struct Scene {
    enginetest::CameraRig rig;
    std::unique_ptr<benchbattle::AttachedBattleView> view;
    std::unique_ptr<benchbattle::FullBattle> battle;
    engine::Vector3 middle{};
    int shownMap = kJumpMap;
    std::array<glcapture::Frame, 2> straight;

    bool Open(std::string& error) {
        if (!rig.Start(enginetest::CameraRig::Mode::FullScreen, 0, benchframe::AttachGamePlugins) ||
            engine::BmpRegisterFileFormat() == 0 || engine::PngRegisterFileFormat() == 0) {
            error = "the engine did not start";
            return false;
        }
        view = std::make_unique<benchbattle::AttachedBattleView>();
        benchbattle::WarmUp warmUp = benchbattle::OrdersContactAndSupport();
        warmUp.camera = rig.Camera();
        battle = std::make_unique<benchbattle::FullBattle>(warmUp);
        if (!battle->message.empty()) {
            error = battle->message;
            return false;
        }
        AddCameraToWorld(shell::MainWorld, rig.Camera());
        view->OpenWindows();
        // Over the local side's men, looking down past them towards the enemy, as a player watching his men would.
        middle = MiddleOf(0);
        const engine::Vector3 enemy = MiddleOf(1);
        const float dx = enemy.x - middle.x;
        const float dz = enemy.z - middle.z;
        const float length = std::max(std::hypot(dx, dz), 1.0f);
        const engine::Vector3 eye{middle.x - dx / length * kEyeBack, middle.y + kEyeHeight,
                                  middle.z - dz / length * kEyeBack};
        view->PlaceCamera(rig.Frame(), eye, {middle.x - eye.x, middle.y - eye.y, middle.z - eye.z});
        // A step brings the camera, the viewer's place and the windows up to date.
        battle->game.Step();
        return true;
    }

    void Close() {
        for (glcapture::Frame& frame : straight) {
            frame.Release();
        }
        if (view) {
            view->CloseWindows();
        }
        if (shell::MainWorld != nullptr) {
            RemoveCameraFromWorld(shell::MainWorld, rig.Camera());
        }
        battle.reset();
        view.reset();
        rig.Stop();
    }

    // The middle (each coordinate's median) of the side's soldiers in action.
    static engine::Vector3 MiddleOf(battle::Side side) {
        std::array<std::vector<float>, 3> coordinates;
        for (const battle::soldier* member = battle::scenario_instance->soldier_list; member != nullptr;
             member = member->next_in_battle) {
            if (member->identity.side == side && battle::IsActive(member->life_state)) {
                coordinates[0].push_back(member->position.x);
                coordinates[1].push_back(member->position.y);
                coordinates[2].push_back(member->position.z);
            }
        }
        std::array<float, 3> middle{};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            std::vector<float>& values = coordinates[axis];
            if (!values.empty()) {
                std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
                middle[axis] = values[values.size() / 2];
            }
        }
        return {middle[0], middle[1], middle[2]};
    }

    // Every effect pool full, its effects around the fight's middle: what a frame at the height of a battle draws.
    void SaturateEffects() const {
        const float x0 = middle.x - 40.0f;
        const float z0 = middle.z - 20.0f;
        const float y = middle.y;
        if (DirtKickupController* dirt = TheEnvironment.dirtKickups) {
            for (std::size_t k = 0; k < DirtKickupController::kPoolSize; ++k) {
                if (!dirt->Records()[k].active) {
                    dirt->Add(x0 + static_cast<float>(k % 40) * 2.0f, y, z0 + static_cast<float>(k / 40) * 8.0f, 1.0f,
                              0, DirtKickup::kDefaultFrameDuration);
                }
            }
        }
        if (GrenadeExplosionController* explosions = TheEnvironment.grenadeExplosions) {
            for (std::size_t k = 0; k < GrenadeExplosionController::kPoolSize; ++k) {
                if (!explosions->Records()[k].active) {
                    explosions->Add(1, x0 + 4.0f * static_cast<float>(k), y, z0 + 30.0f, 4.0f, 1, 1.0f, 1,
                                    GrenadeExplosion::kDefaultFrameDuration);
                }
            }
        }
        if (ProjectileController* projectiles = TheEnvironment.projectiles) {
            for (std::size_t k = 0; k < ProjectileController::kPoolSize; ++k) {
                if (!projectiles->Records()[k].active) {
                    const float x = x0 + static_cast<float>(k % 80);
                    projectiles->Launch(0, 8.0f, x, y + 1.5f, z0, x + 5.0f, y, z0 + 40.0f);
                }
            }
        }
        if (SmokeController* smoke = TheEnvironment.smoke) {
            while (smoke->ActiveCount() < SmokeController::kEmitters) {
                const auto k = static_cast<float>(smoke->ActiveCount());
                smoke->AddSmoke(20, x0 + 3.0f * k, y, z0 + 45.0f, 0.7f, 1000, 5.0f, 10.0f, 4);
            }
        }
        if (TracerControllerClass* tracers = CurrentTracerController) {
            for (std::int32_t k = 0; k < TracerControllerClass::kPoolSize; ++k) {
                const float x = x0 + static_cast<float>(k);
                tracers->AddTracer({x, y + 1.5f, z0}, {x + 10.0f, y + 1.0f, z0 + 60.0f}, 0.0f, 0, 0, false);
            }
        }
        if (MuzzleFlashController* flashes = CurrentMuzzleFlashController) {
            for (const battle::soldier* member = battle::scenario_instance->soldier_list; member != nullptr;
                 member = member->next_in_battle) {
                if (member->shown_model() != nullptr) {
                    flashes->AddFlashOnWrapper(member->shown_model(), false);
                }
            }
        }
    }

    void ShowMap(int map) {
        if (map != shownMap) {
            view->ToggleOverlayMap();
            shownMap = map;
        }
    }

    // As the game's render of a frame, on the bench's camera.
    void DrawThroughDevice() {
        shell::Environment().PlaceModels();
        const std::uint32_t sky = SkyColour();
        benchframe::BeginFoggedFrame(rig, sky);
        shell::Environment().RenderWorld(shell::MainWorld);
        shell::Renderable::RenderAfterWorld();
        rig.End();
        glFinish();
    }

    void DrawStraight(int map) {
        rig.Begin(SkyColour());
        straight[static_cast<std::size_t>(map)].Replay();
        glFinish();
        // Set behind the back of the layer's state store, which must not trust what it holds any more.
        platform::window::GlContextState::Current().Forget();
        rig.End();
    }

    // Records the frame with the map shown, and reports how far its replay's picture differs from it.
    void Record(int map) {
        ShowMap(map);
        SaturateEffects();
        // The first frame loads what the windows and models draw with; the second is the one recorded.
        DrawThroughDevice();
        glcapture::Frame& frame = straight[static_cast<std::size_t>(map)];
        frame.StartRecording();
        DrawThroughDevice();
        frame.StopRecording();
        frame.Prepare();
        platform::window::GlContextState::Current().Forget();
        const std::vector<std::uint32_t> throughDevice = rig.Pixels();
        DrawStraight(map);
        const std::vector<std::uint32_t> replayed = rig.Pixels();
        std::size_t differing = 0;
        for (std::size_t i = 0; i < throughDevice.size() && i < replayed.size(); ++i) {
            differing += throughDevice[i] != replayed[i] ? 1 : 0;
        }
        std::printf("%s frame: %zu draws, %zu triangles, %zu texture uploads of %zu texels; pixels that differ between "
                    "the two: %zu\n",
                    map == kJumpMap ? "jump map" : "overlay map", frame.DrawCount(), frame.TriangleCount(),
                    frame.UploadCount(), frame.UploadedTexels(), differing);
    }
};

Scene* gScene = nullptr;

void BM_BattleStepWithView(benchmark::State& state) {
    gScene->ShowMap(kJumpMap);
    gScene->battle->TimeSimulationSteps(state);
}
BENCHMARK(BM_BattleStepWithView)->Apply(benchbattle::SingleSteps);

// The view's work of one frame, after a step of the battle; the frame is begun and ended untimed.
void BM_BattleViewWork(benchmark::State& state) {
    Scene& scene = *gScene;
    scene.ShowMap(kJumpMap);
    OrderMarkersClass* orders = orderMarkers.Get();
    SoldierDataGraphicsController* soldiers = soldierDataGraphics.Get();
    MarkerElementController* elements = markerElementController.Get();
    if (orders == nullptr || soldiers == nullptr || elements == nullptr) {
        state.SkipWithError("the battle world made no overlays");
        return;
    }
    // Each part's time, so that the counters (means over the repetitions) say where the frame's work goes.
    using Clock = std::chrono::steady_clock;
    std::array<Clock::duration, 4> parts{};
    const auto timed = [&parts](std::size_t part, auto&& work) {
        const Clock::time_point start = Clock::now();
        work();
        parts[part] += Clock::now() - start;
    };
    std::int64_t markers = 0;
    std::int64_t soldierElements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.battle->game.Step();
        scene.rig.Begin(SkyColour());
        state.ResumeTiming();
        timed(0, [orders] { orders->Render(); });
        timed(1, [soldiers] { soldiers->Render(); });
        soldierElements += soldiers->ElementsInUse();
        timed(2, [elements] { elements->Render(); });
        timed(3, [] { screens::inGamePanel.Update(kStepSeconds); });
        state.PauseTiming();
        markers += orders->MarkerCount();
        scene.rig.End();
        glFinish();
        state.ResumeTiming();
    }
    const auto average = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["order markers"] = average(static_cast<double>(markers));
    state.counters["elements"] = average(static_cast<double>(soldierElements));
    const char* names[] = {"orders ms", "soldiers ms", "pass ms", "panel ms"};
    for (std::size_t part = 0; part < parts.size(); ++part) {
        state.counters[names[part]] = average(std::chrono::duration<double, std::milli>(parts[part]).count());
    }
}
BENCHMARK(BM_BattleViewWork)
    ->Iterations(1)
    ->Repetitions(500)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void FrameThroughDevice(benchmark::State& state, int map) {
    gScene->ShowMap(map);
    for (auto _ : state) {
        state.PauseTiming();
        gScene->SaturateEffects();
        state.ResumeTiming();
        gScene->DrawThroughDevice();
    }
    const glcapture::Frame& frame = gScene->straight[static_cast<std::size_t>(map)];
    state.counters["draws"] = static_cast<double>(frame.DrawCount());
    state.counters["triangles"] = static_cast<double>(frame.TriangleCount());
}

void FrameStraight(benchmark::State& state, int map) {
    for (auto _ : state) {
        gScene->DrawStraight(map);
    }
}

void RegisterFrames() {
    for (const auto& [map, name] : {std::pair{kJumpMap, "JumpMap"}, std::pair{kOverlayMap, "OverlayMap"}}) {
        const int shown = map;
        benchmark::RegisterBenchmark((std::string("BM_BattleFrameThroughDevice/") + name).c_str(),
                                     [shown](benchmark::State& state) { FrameThroughDevice(state, shown); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_BattleFrameStraightThroughOpenGl/") + name).c_str(),
                                     [shown](benchmark::State& state) { FrameStraight(state, shown); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(3.0)
            ->UseRealTime();
    }
}

// Runs the benchmarks on the opened scene and prints the frames' ratios.
void RunOn(Scene& scene) {
    gScene = &scene;
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    scene.Record(kJumpMap);
    scene.Record(kOverlayMap);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* map : {"JumpMap", "OverlayMap"}) {
        const double device = reporter.times[std::string("BM_BattleFrameThroughDevice/") + map];
        const double plain = reporter.times[std::string("BM_BattleFrameStraightThroughOpenGl/") + map];
        if (device > 0.0 && plain > 0.0) {
            std::printf("%s: device / straight OpenGL frame time: %.3f\n", map, device / plain);
        }
    }
    gScene = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RegisterFrames();
    Scene scene;
    std::string error;
    const bool opened = scene.Open(error);
    if (opened) {
        RunOn(scene);
    } else {
        std::fprintf(stderr, "battle view bench: %s\n", error.c_str());
    }
    benchmark::Shutdown();
    scene.Close();
    return opened ? 0 : 1;
}
