// What the default world pipelines cost over the device: 200 textured, lit models of 512 triangles each (about
// 100,000 triangles) at 1024x768, drawn through the world's pipelines (instance, light list, material scatter,
// submit with two device lights) and then from the same vertex buffers straight through the device with the same
// states. Each iteration is one frame, finished on the GPU. Needs a display (run under xvfb-run without one);
// prints the ratio of the two frame times at the end.
#include "bench/RatioReporter.h"
#include "engine/core/arena/ResourceArena.h"
#include "engine/core/base/EngineDevice.h"
#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/texture/Texture.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightTies.h"
#include "engine/world/mesh/Mesh.h"
#include "engine/world/pipelines/InstanceRecords.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/plugin/WorldTies.h"
#include "engine/world/sectors/World.h"
#include "engine/world/toolkits/Png.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/window/Gl.h"
#include "tests/engine/core/device/support/CameraRig.h"
#include "tools/datakit/formats/PngWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace engine;

constexpr std::int32_t kColumns = 20;
constexpr std::int32_t kRows = 10;
constexpr std::int32_t kGrid = 16; // quads a side of each model: 512 triangles
constexpr float kDepth = 24.0f;
// The models are one unit wide, so this leaves gaps of 1.2 between them and none overlaps another.
constexpr float kSpacing = 2.2f;

// A wavy square of kGrid x kGrid quads, one unit wide, facing the camera, textured and lit.
Geometry* MakeModel(Material* material) {
    // One more vertex than quads along each side: 17 * 17 = 289 vertices, well within the 16-bit
    // indices used below.
    constexpr std::int32_t side = kGrid + 1;
    Geometry* geometry = GeometryCreate(side * side, kGrid * kGrid * 2,
                                        GeometryPositions | GeometryTextured | GeometryNormals | GeometryLit);
    for (std::int32_t y = 0; y < side; ++y) {
        for (std::int32_t x = 0; x < side; ++x) {
            const std::int32_t i = y * side + x;
            const float u = static_cast<float>(x) / kGrid;
            const float v = static_cast<float>(y) / kGrid;
            const float wave = 0.1f * std::sin(u * 6.0f) * std::cos(v * 6.0f);
            geometry->morphTargets[0].positions[i] = {u - 0.5f, v - 0.5f, wave};
            const Vector3 normal{-0.6f * std::cos(u * 6.0f) * std::cos(v * 6.0f),
                                 0.6f * std::sin(u * 6.0f) * std::sin(v * 6.0f), -1.0f};
            // The z part is -1 before scaling, so the length is at least 1 and the division cannot
            // fail.
            geometry->morphTargets[0].normals[i] = Vector3Scale(normal, 1.0f / Vector3Length(normal));
            geometry->texCoords[0][i] = {u, v};
        }
    }
    std::int32_t t = 0;
    for (std::int32_t y = 0; y < kGrid; ++y) {
        for (std::int32_t x = 0; x < kGrid; ++x) {
            // Both triangles share the diagonal from corner to above + 1 and wind the same way.
            // The first quad has corner 0 and above 17, which gives 0, 17, 18 and 0, 18, 1.
            const auto corner = static_cast<std::uint16_t>(y * side + x);
            const auto above = static_cast<std::uint16_t>(corner + side);
            TriangleSetVertexIndices(geometry, &geometry->triangles[t], corner, above,
                                     static_cast<std::uint16_t>(above + 1));
            // t advances only here, after the indices are set, so both calls work on the same
            // triangle.
            TriangleSetMaterial(geometry, &geometry->triangles[t++], material);
            TriangleSetVertexIndices(geometry, &geometry->triangles[t], corner, static_cast<std::uint16_t>(above + 1),
                                     static_cast<std::uint16_t>(corner + 1));
            TriangleSetMaterial(geometry, &geometry->triangles[t++], material);
        }
    }
    // The positions were written straight into the array, so the sphere is computed from them once
    // all are in place.
    MorphTargetCalcBoundingSphere(&geometry->morphTargets[0], &geometry->morphTargets[0].sphere);
    GeometryUnlock(geometry);
    geometry->lockFlags = 0;
    return geometry;
}

// Everything both ways of drawing share. Open has to succeed before any drawing, and Close comes
// after the last frame.
struct Scene {
    enginetest::CameraRig rig;
    EngineWorld* world = nullptr;
    Material* material = nullptr;
    std::vector<Clump*> clumps;
    std::vector<Atomic*> atomics;
    std::vector<Light*> lights;
    std::filesystem::path folder;

    bool Open() {
        // The PNG format is registered only once the engine has started, and before TextureRead
        // needs it for the checker picture.
        if (!rig.Start(enginetest::CameraRig::Mode::FullScreen, 0, [] { return WorldPluginAttach() != 0; }) ||
            PngRegisterFileFormat() == 0) {
            return false;
        }
        // The image search path is relative, as the game's is.
        folder = std::filesystem::temp_directory_path() / "tavo-world-pipeline-bench";
        std::filesystem::create_directories(folder / "textures");
        // Moves the whole process, so relative paths used after this resolve inside the temporary
        // folder.
        std::filesystem::current_path(folder);
        datakit::Picture picture(64, 64, 0xC0C0C0);
        picture.Fill(0, 0, 32, 32, 0x4080FF);
        picture.Fill(32, 32, 64, 64, 0xFF8040);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before TextureRead opens it.
        std::ofstream((folder / "textures" / "checker.png").string(), std::ios::binary) << datakit::PngFile(picture);
        ImageSetPath("textures\\");
        EngineTexture* texture = TextureRead("checker", nullptr);
        if (texture == nullptr) {
            return false;
        }
        material = MaterialCreate();
        MaterialSetTexture(material, texture);
        // Gives up only this function's hold on the texture: the material goes on using it, and
        // DrawStraight reads it from there.
        TextureDestroy(texture);
        // The upper corner comes first, then the lower one. The box easily holds the models, which
        // reach about 21.4 units sideways and 10.4 up and down at depth 24.
        const BBox everywhere{{100.0f, 100.0f, 100.0f}, {-100.0f, -100.0f, -100.0f}};
        world = WorldCreate(&everywhere);
        WorldAddCamera(world, rig.Camera());
        for (std::int32_t row = 0; row < kRows; ++row) {
            for (std::int32_t column = 0; column < kColumns; ++column) {
                Geometry* geometry = MakeModel(material);
                Clump* clump = ClumpCreate();
                EngineFrame* frame = FrameCreate();
                // Centres the grid on the view axis: column 0 lies at (0 - 9.5) * 2.2 = -20.9 and
                // column 19 at 20.9, while the rows run from -9.9 to 9.9.
                const Vector3 position{(static_cast<float>(column) - (kColumns - 1) / 2.0f) * kSpacing,
                                       (static_cast<float>(row) - (kRows - 1) / 2.0f) * kSpacing, kDepth};
                FrameTranslate(frame, &position, MatrixCombineReplace);
                ClumpSetFrame(clump, frame);
                Atomic* atomic = AtomicCreate();
                AtomicSetGeometry(atomic, geometry, 0);
                // The atomic keeps the geometry in use; DrawStraight later reaches the instance
                // data through it.
                GeometryDestroy(geometry);
                // The clump and its atomic share one frame, so the position set above places both.
                AtomicSetFrame(atomic, frame);
                ClumpAddAtomic(clump, atomic);
                WorldAddClump(world, clump);
                clumps.push_back(clump);
                atomics.push_back(atomic);
            }
        }
        for (const auto& [type, color] : {std::pair{LightAmbient, LightColor{0.25f, 0.25f, 0.25f, 1.0f}},
                                          std::pair{LightDirectional, LightColor{0.7f, 0.7f, 0.6f, 1.0f}}}) {
            Light* light = LightCreate(type);
            // Each light gets a frame of its own that is not stored here; Close asks the light for
            // it.
            LightSetFrame(light, FrameCreate());
            LightSetColor(light, &color);
            WorldAddLight(world, light);
            lights.push_back(light);
        }
        // Brings the frames changed above up to date now, so the first drawn frame does not have
        // to.
        FrameSyncDirty();
        return true;
    }

    // Takes the scene apart from the inside out: lights, clumps and camera leave the world before
    // it is destroyed, and the rig stops only when no engine object is left to destroy.
    void Close() {
        for (Light* light : lights) {
            WorldRemoveLight(world, light);
            // Fetched before the light is destroyed, as the frame can no longer be reached through
            // it afterwards.
            EngineFrame* frame = LightGetFrame(light);
            LightDestroy(light);
            FrameDestroy(frame);
        }
        for (Clump* clump : clumps) {
            WorldRemoveClump(world, clump);
            ClumpDestroy(clump);
        }
        MaterialDestroy(material);
        WorldRemoveCamera(world, rig.Camera());
        WorldDestroy(world);
        rig.Stop();
        std::filesystem::remove_all(folder);
    }

    // glFinish waits until the GPU has carried out all commands. Without it an iteration would
    // mostly time the queueing of the frame, not its drawing.
    void Finish() {
        rig.End();
        glFinish();
    }

    void DrawThroughPipelines() {
        rig.Begin(0xFF202020);
        WorldRender(world);
        Finish();
    }

    // The states the pipelines leave for these meshes are set once; each model then sets its transform and draws
    // its vertex buffer, as a caller that knows the device would.
    void DrawStraight() {
        // The same clear colour and the same Finish as in DrawThroughPipelines, so the two frames
        // differ only in how the models are submitted.
        rig.Begin(0xFF202020);
        platform::d3d::Device& device = rig.Device();
        // Once is enough, because all models share one material and so one texture.
        RenderStateSet(RenderStateTextureRaster, reinterpret_cast<std::uintptr_t>(material->texture->raster));
        device.SetRenderState(platform::d3d::RenderState::Lighting, 1);
        for (Atomic* atomic : atomics) {
            // Filled when a pipeline has drawn the geometry, which is why main draws one frame
            // that way first. A model without it is skipped, and the frame would then hold less
            // work.
            ResourceEntry* entry = atomic->geometry->instanceData;
            if (entry == nullptr) {
                continue;
            }
            auto* record = static_cast<D3D7InstanceRecord*>(ResourceEntryData(entry));
            D3D7SetWorldTransform(FrameGetWorldMatrix(AtomicGetFrame(atomic)));
            // Each geometry uses a single material, so its first mesh holds all 512 triangles.
            const D3D7InstanceMesh& mesh = record->Meshes()[0];
            device.DrawIndexedPrimitiveVB(platform::d3d::PrimitiveType::TriangleList, record->vertexBuffer.Get(),
                                          mesh.firstVertex, mesh.numVertices, mesh.indices, mesh.numIndices, 0);
        }
        // Clears the last model's transform and the lighting state, so that neither carries over
        // into the next frame.
        D3D7SetWorldTransform(nullptr);
        device.SetRenderState(platform::d3d::RenderState::Lighting, 0);
        Finish();
    }
};

// Benchmark functions receive nothing but their state, so main passes the opened scene through
// this pointer. It must be set before the benchmarks run.
Scene* gScene = nullptr;

void BM_FrameThroughWorldPipelines(benchmark::State& state) {
    for (auto _ : state) {
        gScene->DrawThroughPipelines();
    }
    // 20 * 10 models of 16 * 16 * 2 triangles: 102,400 a frame.
    state.counters["triangles"] = static_cast<double>(kColumns * kRows * kGrid * kGrid * 2);
}
// Real time rather than CPU time, because waiting for the GPU in glFinish may use little CPU time
// and would otherwise hardly count.
BENCHMARK(BM_FrameThroughWorldPipelines)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_FrameStraightThroughDevice(benchmark::State& state) {
    for (auto _ : state) {
        gScene->DrawStraight();
    }
}
// Same unit, minimum time and clock as the pipelines' benchmark, so main can divide one time by
// the other.
BENCHMARK(BM_FrameStraightThroughDevice)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Scene scene;
    if (!scene.Open()) {
        std::fprintf(stderr, "world pipeline bench: the engine, its world or the texture did not start\n");
        return 1;
    }
    gScene = &scene;
    // The first frame makes the vertex buffers that both ways draw.
    scene.DrawThroughPipelines();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The reporter stores times under the bare function name, without the suffixes that MinTime
    // and UseRealTime add to the printed one.
    const double pipelines = reporter.times["BM_FrameThroughWorldPipelines"];
    const double straight = reporter.times["BM_FrameStraightThroughDevice"];
    if (pipelines > 0.0 && straight > 0.0) {
        // The unit cancels out: 6 ms through the pipelines against 4 ms straight prints 1.500,
        // half as much time again.
        std::printf("world pipelines / straight device frame time: %.3f\n", pipelines / straight);
    }
    benchmark::Shutdown();
    // Only after all benchmarks have run, since they draw this scene through gScene.
    scene.Close();
    return 0;
}
