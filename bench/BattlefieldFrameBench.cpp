// One battlefield frame at 1024x768 as the battle screen draws it: Hill 108 from the default data set (its land,
// buildings, trees and grass, under the sky), posed soldiers and tanks as placed models, a rain globe, and the effect
// sprites a full set of effect pools would hold, each drawn as its own textured quad through the device's immediate
// primitives (the effects themselves are not built yet). The same frame is then drawn straight through OpenGL: its
// draws, recorded as OpenGL received them (vertices, indices, programs, uniforms, textures and switches), replayed
// from one static buffer without the device. Each iteration is one frame, finished on the GPU. Needs a display (run
// under xvfb-run without one); prints the ratio of the two frame times at the end.
#include "bench/FoggedFrame.h"
#include "bench/GlFrameCapture.h"
#include "bench/RatioReporter.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/sectors/World.h"
#include "engine/world/toolkits/Bmp.h"
#include "engine/world/toolkits/Png.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "gamedata/AIOptionsC.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/window/GlContextState.h"
#include "shell/EnginePlugins.h"
#include "shell/base/Renderable.h"
#include "shell/base/Updateable.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tools/datakit/DefaultDataSet.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/painting/Picture.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/world/WeatherModels.h"
#include "util/Installed.h"
#include "util/RefPtr.h"
#include "util/VectorAngles.h"
#include "world/Environment.h"
#include "world/EnvironmentSystem.h"
#include "world/ViewerPosition.h"
#include "world/buildings/Buildings.h"
#include "world/models/ClumpWrapper.h"
#include "world/models/TranslucentAtomics.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/textures/TextureFolders.h"
#include "world/trees/TreeModels.h"
#include "world/trees/TreeSettings.h"
#include "world/weather/WeatherGlobeClass.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace d3d = platform::d3d;
using engine::Vector3;

// Low over the map's south edge, looking north towards the hill with the house and the meadow's grass in view, as a
// player's camera would.
constexpr Vector3 kEye{200.0f, 20.0f, 0.0f};
constexpr Vector3 kLook{0.2f, -0.2f, 1.0f};

// Quads a full set of effect pools would draw: dirt kick-ups 200; explosions 20 (flash and smoke); muzzle flashes
// 200 (flash and front quad); tracers 64 (a streak of two quads); thrown grenades 200.
constexpr std::int32_t kEffectQuads = 200 + 20 * 2 + 200 * 2 + 64 * 2 + 200;
constexpr std::int32_t kSoldierRows = 6;
constexpr std::int32_t kSoldierColumns = 10;
constexpr std::int32_t kTanks = 4;

struct EffectVertex {
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};
constexpr std::uint32_t kEffectFormat = d3d::Fvf::Xyz | d3d::Fvf::Diffuse | d3d::Fvf::Tex1;

// No world lights exist yet: lighting on under a grey ambient light, so lit models draw as they will.
class GreyAmbient : public FrameLighting {
public:
    void PrepareFrame() override {
        EnvironmentDevice()->SetRenderState(d3d::RenderState::Lighting, 1);
        EnvironmentDevice()->SetRenderState(d3d::RenderState::Ambient, 0xFFA0A0A0);
    }
    void ApplyLights() override {}
};

float Ground(float x, float z) {
    return datakit::Hill108Height(x, z);
}

struct Battlefield {
    enginetest::CameraRig rig;
    std::filesystem::path folder;
    engine::EngineWorld* world = nullptr;
    GreyAmbient lights;
    QN_Util::RefPtr<QN_AI::AIOptionsC> options{new QN_AI::AIOptionsC};
    std::unique_ptr<QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)>> useOptions;
    std::vector<engine::Light*> worldLights;
    std::vector<ClumpWrapperClass*> models;
    std::unique_ptr<WeatherGlobeClass> globe;
    engine::EngineTexture* effectTexture = nullptr;
    std::vector<EffectVertex> effects;
    glcapture::Frame straight;

    bool WriteData(std::string& error) {
        folder = std::filesystem::temp_directory_path() / "tavo-battlefield-frame-bench";
        std::filesystem::remove_all(folder);
        if (!datakit::WriteDefaultDataSet(folder.string(), error)) {
            return false;
        }
        const auto write = [&](const std::string& name, const std::string& bytes) {
            std::filesystem::create_directories((folder / name).parent_path());
            std::ofstream(folder / name, std::ios::binary) << bytes;
        };
        // The model kit starts and stops an engine of its own, so its models are written before the bench's starts.
        const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
        std::vector<modelkit::ModelFile> files = modelkit::KitModelFiles(skeleton);
        for (modelkit::ModelFile& file : modelkit::WeatherModelFiles()) {
            files.push_back(std::move(file));
        }
        for (const modelkit::ModelFile& file : files) {
            write(file.name, file.bytes);
        }
        write("textures/effects/effect.bmp", datakit::Bmp24File(datakit::Picture(32, 32, 0xC08040)));
        std::filesystem::current_path(folder);
        return true;
    }

    bool Open(std::string& error) {
        if (!WriteData(error)) {
            return false;
        }
        // As the game's start-up: the engine with its plugins and both picture formats.
        if (!rig.Start(enginetest::CameraRig::Mode::FullScreen, 0, benchframe::AttachGamePlugins) ||
            engine::BmpRegisterFileFormat() == 0 || engine::PngRegisterFileFormat() == 0) {
            error = "the engine did not start";
            return false;
        }
        useOptions = std::make_unique<QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)>>(QN_AI::TheOptions, *options);
        world = CreateBattleWorld();
        AddCameraToWorld(world, rig.Camera());
        EnvironmentInitParams params;
        params.camera = rig.Camera();
        params.world = world;
        if (world == nullptr || !InitEnvironmentSystem(params)) {
            error = "the environment did not start";
            return false;
        }
        TheEnvironment.lights = &lights;
        for (const auto& [type, colour] :
             {std::pair{engine::LightAmbient, engine::LightColor{0.4f, 0.4f, 0.4f, 1.0f}},
              std::pair{engine::LightDirectional, engine::LightColor{0.7f, 0.7f, 0.6f, 1.0f}}}) {
            engine::Light* light = engine::LightCreate(type);
            engine::LightSetFrame(light, engine::FrameCreate());
            engine::LightSetColor(light, &colour);
            engine::WorldAddLight(world, light);
            worldLights.push_back(light);
        }
        // The full-size texture set, which the data set holds.
        SetTextureFolders(1);
        LoadMiniData();
        if (!LoadEnvironment("models\\world\\Hill 108.wld")) {
            error = "Hill 108 did not load";
            return false;
        }
        PlaceModels();
        globe = std::make_unique<WeatherGlobeClass>(WeatherGlobeClass::kBattleRain, 30.0f);
        effectTexture = engine::TextureRead("effect", nullptr);
        if (effectTexture == nullptr) {
            error = "the effect picture did not load";
            return false;
        }
        MakeEffects();
        engine::Matrix view = engine::kMatrixIdentity;
        QN_Util::OrientationFromDirection(&view, kLook);
        view.position = kEye;
        engine::FrameTransform(rig.Frame(), &view, engine::MatrixCombineReplace);
        SetViewerPosition(kEye.x, kEye.y, kEye.z);
        // One step places the models; a frame then brings the camera up to date, so that the next step's land and
        // trees choose what they show from where it looks.
        Step();
        DrawThroughDevice();
        Step();
        return true;
    }

    // A battle step's two passes: the early one, which places the models, then the full one; the figures are posed
    // where they now stand.
    void Step() {
        shell::Updateable::UpdateAll(0.035f, 0);
        shell::Updateable::UpdateAll(0.035f, 1);
        for (ClumpWrapperClass* model : models) {
            if (model->GetHierarchy() != nullptr) {
                engine::HierarchyUpdateMatrices(model->GetHierarchy());
            }
        }
    }

    // Squads of soldiers in rows on the slope ahead, tanks behind them.
    void PlaceModels() {
        const auto place = [&](const char* file, const char* animation, float x, float z) {
            auto* model = new ClumpWrapperClass();
            if (model->LoadClump(file, ClumpWrapperClass::kPartsAtomics) == 1) {
                model->SetPosition({x, Ground(x, z), z});
                // A figure's skin follows its skeleton, which stands in the first pose of the animation.
                if (animation != nullptr && model->LoadAnimation(animation) && model->GetHierarchy() != nullptr) {
                    engine::HierarchySetAnimationTime(model->GetHierarchy(), 0.0f);
                }
                models.push_back(model);
            } else {
                delete model;
            }
        };
        for (std::int32_t row = 0; row < kSoldierRows; ++row) {
            for (std::int32_t column = 0; column < kSoldierColumns; ++column) {
                place("models\\units\\soldier.dff", "models\\units\\soldier_idle.anm",
                      190.0f + 3.0f * static_cast<float>(column), 40.0f + 3.0f * static_cast<float>(row));
            }
        }
        for (std::int32_t tank = 0; tank < kTanks; ++tank) {
            place("models\\units\\tank.dff", nullptr, 195.0f + 12.0f * static_cast<float>(tank), 62.0f);
        }
    }

    // Upright sprites scattered over the ground ahead, each its own draw, as each pooled effect is.
    void MakeEffects() {
        for (std::int32_t quad = 0; quad < kEffectQuads; ++quad) {
            const float x = 180.0f + static_cast<float>(quad % 40) * 2.0f;
            const float z = 70.0f + static_cast<float>(quad / 40) * 3.0f;
            const float y = Ground(x, z);
            const std::uint32_t colour = 0xA0FFFFFF;
            effects.insert(effects.end(), {{x - 1.0f, y, z, colour, 0.0f, 1.0f},
                                           {x - 1.0f, y + 2.0f, z, colour, 0.0f, 0.0f},
                                           {x + 1.0f, y + 2.0f, z, colour, 1.0f, 0.0f},
                                           {x + 1.0f, y, z, colour, 1.0f, 1.0f}});
        }
    }

    void DrawEffects() {
        d3d::Device& device = rig.Device();
        static constexpr std::uint16_t kIndices[] = {0, 1, 2, 0, 2, 3};
        engine::RenderStateSet(engine::RenderStateTextureRaster,
                               reinterpret_cast<std::uintptr_t>(effectTexture->raster));
        engine::RenderStateSet(engine::RenderStateVertexAlphaEnable, 1);
        engine::RenderStateSet(engine::RenderStateZWriteEnable, 0);
        device.SetRenderState(d3d::RenderState::Lighting, 0);
        for (std::size_t quad = 0; quad < effects.size(); quad += 4) {
            device.DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, kEffectFormat, &effects[quad], 4, kIndices, 6,
                                        0);
        }
        engine::RenderStateSet(engine::RenderStateZWriteEnable, 1);
        engine::RenderStateSet(engine::RenderStateVertexAlphaEnable, 0);
    }

    // As the battle screen's render: fog, what comes before the world (land, sky), the world's models, what comes
    // after it (the globe), then the effects.
    void DrawThroughDevice() {
        const std::uint32_t sky = TheEnvironment.settings->FogColourArgb();
        benchframe::BeginFoggedFrame(rig, sky);
        engine::WorldRender(world);
        if (TreeAlphaSort != 0) {
            FreeTranslucentAtomics();
        }
        shell::Renderable::RenderAfterWorld();
        DrawEffects();
        rig.End();
        glFinish();
    }

    void DrawStraight() {
        rig.Begin(TheEnvironment.settings->FogColourArgb());
        straight.Replay();
        glFinish();
        // Set behind the back of the layer's state store, which must not trust what it holds any more.
        platform::window::GlContextState::Current().Forget();
        rig.End();
    }

    void Close() {
        straight.Release();
        if (effectTexture != nullptr) {
            engine::TextureDestroy(effectTexture);
        }
        globe.reset();
        for (ClumpWrapperClass* model : models) {
            engine::Animation* animation = model->GetAnimation();
            delete model;
            if (animation != nullptr) {
                engine::AnimationDestroy(animation);
            }
        }
        TheEnvironment.lights = nullptr;
        ClearTrees();
        // In the program's order: the battle map, then the environment, then whatever models are left.
        ResetEnvironment();
        FreeBuildings();
        ShutdownEnvironmentSystem();
        CleanupAllClumps();
        for (engine::Light* light : worldLights) {
            engine::WorldRemoveLight(world, light);
            engine::EngineFrame* frame = engine::LightGetFrame(light);
            engine::LightDestroy(light);
            engine::FrameDestroy(frame);
        }
        if (world != nullptr) {
            RemoveCameraFromWorld(world, rig.Camera());
            engine::WorldDestroy(world);
        }
        useOptions.reset();
        rig.Stop();
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(folder);
    }
};

Battlefield* gField = nullptr;

void BM_BattlefieldFrameThroughDevice(benchmark::State& state) {
    for (auto _ : state) {
        gField->DrawThroughDevice();
    }
    state.counters["draws"] = static_cast<double>(gField->straight.DrawCount());
    state.counters["triangles"] = static_cast<double>(gField->straight.TriangleCount());
}
BENCHMARK(BM_BattlefieldFrameThroughDevice)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_BattlefieldFrameStraightThroughOpenGl(benchmark::State& state) {
    for (auto _ : state) {
        gField->DrawStraight();
    }
}
BENCHMARK(BM_BattlefieldFrameStraightThroughOpenGl)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Battlefield field;
    std::string error;
    if (!field.Open(error)) {
        std::fprintf(stderr, "battlefield frame bench: %s\n", error.c_str());
        field.Close();
        return 1;
    }
    gField = &field;
    // The first frame loads what the land and models draw with; the second is the one recorded.
    field.DrawThroughDevice();
    field.straight.StartRecording();
    field.DrawThroughDevice();
    field.straight.StopRecording();
    field.straight.Prepare();
    platform::window::GlContextState::Current().Forget();
    const std::vector<std::uint32_t> throughDevice = field.rig.Pixels();
    field.DrawStraight();
    const std::vector<std::uint32_t> replayed = field.rig.Pixels();
    std::printf("one frame: %zu draws, %zu triangles, %zu placed models; pixels that differ between the two: %zu\n",
                field.straight.DrawCount(), field.straight.TriangleCount(), field.models.size(),
                static_cast<std::size_t>(
                    std::count_if(throughDevice.begin(), throughDevice.end(),
                                  [&, i = std::size_t{0}](std::uint32_t p) mutable { return p != replayed[i++]; })));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double device = reporter.times["BM_BattlefieldFrameThroughDevice"];
    const double plain = reporter.times["BM_BattlefieldFrameStraightThroughOpenGl"];
    if (device > 0.0 && plain > 0.0) {
        std::printf("device / straight OpenGL frame time: %.3f\n", device / plain);
    }
    benchmark::Shutdown();
    field.Close();
    return 0;
}
