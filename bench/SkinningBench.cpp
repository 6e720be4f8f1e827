// What skinning costs a frame of the battle: 280 models of 600 vertices on 20 bones, each posed by its own hierarchy,
// their palettes made and their positions and normals blended into 44-byte device vertices, once through the skinning
// plugin (the palette, the check that the hierarchy can pose the skin, the blend) and once by a plain weighted-blend
// loop over the same arrays. Prints the ratio of the two times and the load of the machine at the end.
#include "bench/RatioReporter.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/world/plugin/WorldPlugin.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace engine;

constexpr std::int32_t kModels = 280;
constexpr std::int32_t kVertices = 600;
constexpr std::int32_t kBones = 20;

// The && fixes the order, world plugin first, and attaches nothing further once one of them fails.
bool AttachSkinning() {
    return WorldPluginAttach() != 0 && HierarchicalAnimationPluginAttach() != 0 && SkinPluginAttach() != 0;
}

// A turn about the z axis followed by a move to position. The flags copied from the identity
// matrix are cleared, since they need not hold for a turned or moved one.
Matrix Turned(float angle, const Vector3& position) {
    Matrix m = kMatrixIdentity;
    m.right = {std::cos(angle), std::sin(angle), 0.0f};
    m.up = {-std::sin(angle), std::cos(angle), 0.0f};
    m.position = position;
    m.flags = 0;
    return m;
}

// The soldiers' shared geometry data and each one's pose.
struct Scene {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<SkinVertexWeights> weights;
    std::vector<std::uint32_t> bones;
    Skin* skin = nullptr;
    std::vector<Atomic*> atomics;
    std::vector<EngineFrame*> frames;
    std::vector<Hierarchy*> hierarchies;
    // One output buffer for all models: each model overwrites the vertices of the one before.
    std::vector<ObjectSpaceVertex> out = std::vector<ObjectSpaceVertex>(kVertices);

    Scene() {
        for (std::int32_t v = 0; v < kVertices; ++v) {
            const float f = static_cast<float>(v);
            // The vertices wind round the y axis at radius 1, rising from 0 to about 1.8. Each
            // normal points straight out from that axis, so it has unit length.
            positions.push_back({std::sin(f), f * 0.003f, std::cos(f)});
            normals.push_back({std::sin(f), 0.0f, std::cos(f)});
            // One to four bones a vertex, in turn.
            const std::int32_t used = v % 4 + 1;
            SkinVertexWeights w{{0, 0, 0, 0}};
            std::uint32_t b = 0;
            for (std::int32_t k = 0; k < used; ++k) {
                // Equal shares, so the weights of a vertex add up to 1. Slots past used keep
                // weight 0 and bone 0, which lets a blend run over all four without testing.
                w.weight[k] = 1.0f / static_cast<float>(used);
                // One bone index a byte, lowest byte first. Vertex 3 uses four bones, 3, 10, 17
                // and 24 % 20 = 4, packed as 0x04110A03.
                b |= static_cast<std::uint32_t>((v + k * 7) % kBones) << (8 * k);
            }
            weights.push_back(w);
            bones.push_back(b);
        }
        std::vector<Matrix> modelled;
        for (std::int32_t b = 0; b < kBones; ++b) {
            // Skin-to-bone matrices: bone b sits at height 0.1 * b in the model, and its matrix
            // moves that point to the origin. Bone 19 moves vertices down by 1.9.
            modelled.push_back(Turned(0.0f, {0.0f, -0.1f * static_cast<float>(b), 0.0f}));
        }
        skin = SkinCreate(kVertices, kBones, true, weights.data(), bones.data(), modelled.data());
        for (std::int32_t m = 0; m < kModels; ++m) {
            EngineFrame* frame = FrameCreate();
            const Vector3 at{static_cast<float>(m), 0.0f, 10.0f};
            FrameTranslate(frame, &at, MatrixCombineReplace);
            Atomic* atomic = AtomicCreate();
            AtomicSetFrame(atomic, frame);
            std::vector<std::int32_t> flags(kBones, 0);
            flags.back() = HierarchyPopParentMatrix;
            Hierarchy* hierarchy = HierarchyCreate(kBones, flags.data(), nullptr, 0, 0);
            for (std::int32_t b = 0; b < kBones; ++b) {
                // The pose is written straight into the node matrices, so no animation has to run.
                // They are in world space, placed at the model's own frame position. The angle
                // differs by model and bone: model 100, bone 5 turns by 1.05 radians.
                hierarchy->matrixArray[b] = Turned(0.01f * static_cast<float>(m + b), at);
            }
            frames.push_back(frame);
            atomics.push_back(atomic);
            hierarchies.push_back(hierarchy);
        }
    }

    // Needs the engine still running, so both benchmarks close the scene's block before they call
    // ShutDownEngine. Each atomic goes before the frame it is attached to, and the skin they all
    // share goes last.
    ~Scene() {
        for (std::size_t m = 0; m < atomics.size(); ++m) {
            AtomicDestroy(atomics[m]);
            FrameDestroy(frames[m]);
            HierarchyDestroy(hierarchies[m]);
        }
        SkinDestroy(skin);
    }
};

void BM_SkinThroughThePlugin(benchmark::State& state) {
    if (!enginetest::StartEngineOnScriptedDevice(AttachSkinning)) {
        state.SkipWithError("the engine did not start");
        return;
    }
    {
        // Built inside the block but before the loop, so neither making nor destroying the scene
        // is timed.
        Scene scene;
        for (auto _ : state) {
            for (std::int32_t m = 0; m < kModels; ++m) {
                Hierarchy* hierarchy = scene.hierarchies[static_cast<std::size_t>(m)];
                if (!SkinCanBeDrawn(scene.skin, kVertices, hierarchy)) {
                    state.SkipWithError("the hierarchy cannot pose the skin");
                    break;
                }
                const Matrix* palette =
                    SkinMatricesUpdate(scene.atomics[static_cast<std::size_t>(m)], scene.skin, hierarchy);
                // Both output pointers start in the first vertex and advance by the whole vertex
                // size, so positions and normals land interleaved in out.
                SkinVerticesBlend(kVertices, scene.skin->vertexWeights, scene.skin->vertexBoneIndices, palette,
                                  &scene.out[0].position, scene.positions.data(), scene.normals.data(),
                                  &scene.out[0].normal, sizeof(ObjectSpaceVertex));
                benchmark::DoNotOptimize(scene.out.data());
            }
            // Makes the compiler treat the blended vertices as read, so it cannot drop the writes.
            benchmark::ClobberMemory();
        }
    }
    // An item is one vertex: 280 * 600 = 168,000 an iteration. The plain loop counts the same way,
    // so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kModels * kVertices);
    enginetest::ShutDownEngine();
}
// The unit matters beyond the printout: main divides this time by 1000 to show milliseconds.
BENCHMARK(BM_SkinThroughThePlugin)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// a x b for 4x3 matrices in row-vector order.
Matrix Product(const Matrix& a, const Matrix& b) {
    // Transforms one row of a by b. With w = 0 an axis is only turned; with w = 1 the position
    // also picks up b's translation.
    const auto row = [&b](const Vector3& r, float w) {
        return Vector3{r.x * b.right.x + r.y * b.up.x + r.z * b.at.x + w * b.position.x,
                       r.x * b.right.y + r.y * b.up.y + r.z * b.at.y + w * b.position.y,
                       r.x * b.right.z + r.y * b.up.z + r.z * b.at.z + w * b.position.z};
    };
    Matrix m = kMatrixIdentity;
    m.right = row(a.right, 0.0f);
    m.up = row(a.up, 0.0f);
    m.at = row(a.at, 0.0f);
    m.position = row(a.position, 1.0f);
    return m;
}

// Starts the same engine and builds the same scene as the plugin's benchmark, so that only the way
// of skinning differs.
void BM_SkinInAPlainLoop(benchmark::State& state) {
    if (!enginetest::StartEngineOnScriptedDevice(AttachSkinning)) {
        state.SkipWithError("the engine did not start");
        return;
    }
    {
        Scene scene;
        std::vector<Matrix> palette(kBones);
        for (auto _ : state) {
            for (std::int32_t m = 0; m < kModels; ++m) {
                Matrix inverse;
                // The node matrices are in world space, while the blended vertices are wanted in
                // the model's own space. The inverse of the frame's matrix takes them back: for
                // model 7 it moves (7, 0, 10) to the origin.
                MatrixInvert(&inverse, FrameGetWorldMatrix(scene.frames[static_cast<std::size_t>(m)]));
                const Matrix* nodes = scene.hierarchies[static_cast<std::size_t>(m)]->matrixArray;
                for (std::int32_t b = 0; b < kBones; ++b) {
                    // Read left to right: from the skin to the bone, by the bone's pose into the
                    // world, then back into the model. Another order would give other matrices, as
                    // the product does not commute.
                    palette[static_cast<std::size_t>(b)] =
                        Product(Product(scene.skin->skinToBoneMatrices[b], nodes[b]), inverse);
                }
                for (std::int32_t v = 0; v < kVertices; ++v) {
                    const Vector3& p = scene.positions[static_cast<std::size_t>(v)];
                    const Vector3& n = scene.normals[static_cast<std::size_t>(v)];
                    Vector3 position{0, 0, 0};
                    Vector3 normal{0, 0, 0};
                    // Unused slots are blended too, with weight 0 on palette entry 0, and add
                    // nothing.
                    for (std::int32_t k = 0; k < 4; ++k) {
                        const float w = scene.weights[static_cast<std::size_t>(v)].weight[k];
                        // Undoes the packing of the scene: for vertex 3 and k = 2, 0x04110A03
                        // shifted right by 16 and masked gives 0x11, bone 17.
                        const Matrix& t = palette[(scene.bones[static_cast<std::size_t>(v)] >> (8 * k)) & 0xFF];
                        position.x += w * (p.x * t.right.x + p.y * t.up.x + p.z * t.at.x + t.position.x);
                        position.y += w * (p.x * t.right.y + p.y * t.up.y + p.z * t.at.y + t.position.y);
                        position.z += w * (p.x * t.right.z + p.y * t.up.z + p.z * t.at.z + t.position.z);
                        // Normals are directions, so the palette's translation is left out.
                        normal.x += w * (n.x * t.right.x + n.y * t.up.x + n.z * t.at.x);
                        normal.y += w * (n.x * t.right.y + n.y * t.up.y + n.z * t.at.y);
                        normal.z += w * (n.x * t.right.z + n.y * t.up.z + n.z * t.at.z);
                    }
                    scene.out[static_cast<std::size_t>(v)].position = position;
                    scene.out[static_cast<std::size_t>(v)].normal = normal;
                }
                benchmark::DoNotOptimize(scene.out.data());
            }
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kModels * kVertices);
    enginetest::ShutDownEngine();
}
BENCHMARK(BM_SkinInAPlainLoop)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The keys must equal the benchmark functions' names. A benchmark left out by a filter has no
    // entry, so the lookup creates one with 0.0 and the test below skips the ratio.
    const double plugin = reporter.times["BM_SkinThroughThePlugin"];
    const double plain = reporter.times["BM_SkinInAPlainLoop"];
    if (plugin > 0.0 && plain > 0.0) {
        // Times of 3,000 and 2,000 microseconds print as 3.000 ms and a ratio of 1.500; above 1
        // the plugin is the slower one.
        std::printf("skinning a frame of %d models: %.3f ms; plugin / plain loop time: %.3f\n", kModels,
                    plugin / 1000.0, plugin / plain);
    }
    double load[3] = {};
    // getloadavg returns how many averages it filled in, so the line is printed only when all
    // three are there. A high load warns that other work may have disturbed the times.
    if (getloadavg(load, 3) == 3) {
        std::printf("machine load (1, 5, 15 min): %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    }
    benchmark::Shutdown();
    return 0;
}
