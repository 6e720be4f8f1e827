// What the pipeline machinery costs: a batch of 10,000 vertices transformed into camera and screen space with
// clip flags, once through a pipeline of the standard transform shape (an instance node that makes the packet, a
// transform node, a stash node that keeps the arrays) and once by a plain loop over the same arrays doing the
// same per-vertex work. Prints the ratio of the two times at the end.
#include "bench/RatioReporter.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/Pipeline.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/RenderStateRecord.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

using namespace engine;

// Used by both benchmarks, so their times compare directly.
constexpr std::uint32_t kVertices = 10000;

// The near and far limits and the depth constants belong together: depth is zScale / z + zShift,
// which gives 0 at z = 0.5 and about 0.9996 at z = 1200.
struct Projection {
    float nearClip = 0.5f;
    float farClip = 1200.0f;
    float width = 1024.0f;
    float height = 768.0f;
    float zScale = -0.5f;
    float zShift = 1.0f;
};

// The work both sides do for one vertex: the transform's perspective case.
inline std::uint8_t TransformVertex(const ObjectSpaceVertex& in, const Matrix& m, const Projection& p,
                                    CameraSpaceVertex& camera, ScreenSpaceVertex& screen) {
    const Vector3& o = in.position;
    // A row vector times the matrix: each axis is scaled by one coordinate and the translation is
    // added last.
    const Vector3 c{o.x * m.right.x + o.y * m.up.x + o.z * m.at.x + m.position.x,
                    o.x * m.right.y + o.y * m.up.y + o.z * m.at.y + m.position.y,
                    o.x * m.right.z + o.y * m.up.z + o.z * m.at.z + m.position.z};
    std::uint8_t flags = 0;
    // The visible volume runs from 0 to z in both x and y, not from -z to z. At z = 10, an x of 5
    // is inside, while -1 and 11 each set a flag.
    flags |= c.x < 0.0f ? ClipXBelow : 0;
    flags |= c.x > c.z ? ClipXAbove : 0;
    flags |= c.y < 0.0f ? ClipYBelow : 0;
    flags |= c.y > c.z ? ClipYAbove : 0;
    flags |= c.z < p.nearClip ? ClipNear : 0;
    flags |= c.z > p.farClip ? ClipFar : 0;
    camera.position = c;
    camera.clipFlags = flags;
    camera.red = static_cast<float>((in.color >> 16) & 0xFF);
    camera.green = static_cast<float>((in.color >> 8) & 0xFF);
    camera.blue = static_cast<float>(in.color & 0xFF);
    camera.alpha = static_cast<float>(in.color >> 24);
    camera.u = in.u;
    camera.v = in.v;
    screen.diffuse = in.color;
    // A vertex outside any limit gets no projected position; zero depth and reciprocal are stored
    // in its place. The early return also keeps the division below from meeting z = 0, because
    // anything nearer than nearClip is flagged.
    if (flags != 0) {
        screen.z = 0.0f;
        screen.recipW = 0.0f;
        return flags;
    }
    const float r = 1.0f / c.z;
    // Dividing by z turns the 0 to z range into 0 to 1, then scales it to pixels: x = 5 at z = 10
    // lands at 512 of 1024.
    screen.x = c.x * r * p.width;
    screen.y = c.y * r * p.height;
    screen.z = r * p.zScale + p.zShift;
    screen.recipW = r;
    screen.specular = 0;
    screen.u = in.u;
    screen.v = in.v;
    return flags;
}

// Starts from the neutral values of OR and AND, so the first vertex decides both. Flags 0x01 and
// 0x05 give any = 0x05 and all = 0x01; with no vertices, all keeps every bit set.
struct ClipFlags {
    std::uint32_t any = 0;
    std::uint32_t all = 0xFFFFFFFF;
};

// The per-vertex loop of both sides, out of line so that both run the same machine code and the ratio shows only
// what the machinery adds. The matrix and the projection come by value: read through a pointer, they could alias
// the vertices written, and the compiler would read them again for every vertex.
[[gnu::noinline]] ClipFlags TransformVertices(const ObjectSpaceVertex* in, std::uint32_t count, const Matrix m,
                                              const Projection p, CameraSpaceVertex* camera,
                                              ScreenSpaceVertex* screen) {
    ClipFlags clip;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t flags = TransformVertex(in[i], m, p, camera[i], screen[i]);
        clip.any |= flags;
        clip.all &= flags;
    }
    return clip;
}

// What a run transforms and where the results end up.
struct Batch {
    std::vector<ObjectSpaceVertex> vertices;
    // An identity until MakeBatch moves it.
    Matrix objectToCamera = kMatrixIdentity;
    Projection projection;
    // Set by the stash node at the end of a pipeline run; they point into the arrays of that run's
    // clusters and are not owned here. The plain loop leaves them null.
    const CameraSpaceVertex* cameraVertices = nullptr;
    const ScreenSpaceVertex* screenVertices = nullptr;
    std::uint32_t clipOr = 0;
};

// Builds the same input for both sides. The vertices run along a line from x = -8 to 8 and, moved
// 10 units away, from z = 10 to nearly 30.
Batch MakeBatch() {
    Batch batch;
    batch.objectToCamera.position = {0.0f, 0.0f, 10.0f};
    for (std::uint32_t i = 0; i < kVertices; ++i) {
        const float f = static_cast<float>(i) / kVertices;
        // The first 5000 vertices have a negative x and are flagged; the rest are projected, so
        // both branches of TransformVertex get equal use. Vertex 5000 has f = 0.5 and camera
        // position (0, 2, 20).
        batch.vertices.push_back({{f * 16.0f - 8.0f, f * 4.0f, f * 20.0f}, {}, 0xFF000000u | i, f, 1.0f - f, 0, 0});
    }
    return batch;
}

// The clusters of interest of the instance node, and those of the transform and stash nodes.
enum InstanceInterest : std::uint32_t { InstanceObjects, InstanceMesh, InstanceRender };
// The values are positions in the nodes' cluster tables below, so their order has to match. The
// stash table repeats the transform table's first four entries, which lets one enum serve both
// nodes.
enum Interest : std::uint32_t { Objects, Cameras, Screens, Mesh };

// Starts a run: makes the packet, gives it the batch's vertices and mesh state, and sends it on.
// If a cluster cannot be had it returns 0 before anything is dispatched.
std::int32_t InstanceBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* batch = static_cast<Batch*>(parameters->data);
    PipelinePacket* packet = PacketCreate(node);
    Cluster* mesh = ClusterInitializeData(ClusterLockWrite(packet, InstanceMesh), 1, sizeof(MeshState));
    Cluster* render = ClusterInitializeData(ClusterLockWrite(packet, InstanceRender), 1, sizeof(RenderStateRecord));
    Cluster* objects = ClusterLockWrite(packet, InstanceObjects);
    if (mesh == nullptr || render == nullptr || objects == nullptr) {
        return 0;
    }
    // The cluster is given the batch's own array, so the vertices must stay in place while the
    // pipeline runs.
    ClusterSetExternalData(objects, batch->vertices.data(), sizeof(ObjectSpaceVertex), kVertices);
    auto* state = static_cast<MeshState*>(mesh->data);
    *state = {};
    // The next node takes its matrix and its vertex count from this state and not from the batch.
    state->objectToCamera = batch->objectToCamera;
    state->vertexCount = kVertices;
    mesh->used = render->used = 1;
    // Output 0 is the only one this node has.
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

// Does the measured work on the packet the instance node sent. Input and count come from the
// packet, while the projection comes from the batch.
std::int32_t TransformBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    auto* batch = static_cast<Batch*>(parameters->data);
    PipelinePacket* packet = PacketFetch();
    const Cluster* objects = PacketGetCluster(packet, Objects);
    Cluster* mesh = ClusterLockWrite(packet, Mesh);
    Cluster* cameras = ClusterLockWrite(packet, Cameras);
    Cluster* screens = ClusterLockWrite(packet, Screens);
    if (objects == nullptr || mesh == nullptr || cameras == nullptr || screens == nullptr) {
        return 0;
    }
    auto* state = static_cast<MeshState*>(mesh->data);
    const std::uint32_t count = state->vertexCount;
    // Room for the results is requested on every run, inside the timed loop, so it is part of the
    // cost being measured. The plain loop writes to arrays allocated beforehand.
    if (ClusterInitializeData(cameras, count, sizeof(CameraSpaceVertex)) == nullptr ||
        ClusterInitializeData(screens, count, sizeof(ScreenSpaceVertex)) == nullptr) {
        return 0;
    }
    const ClipFlags clip = TransformVertices(
        static_cast<const ObjectSpaceVertex*>(objects->data), count, state->objectToCamera, batch->projection,
        static_cast<CameraSpaceVertex*>(cameras->data), static_cast<ScreenSpaceVertex*>(screens->data));
    cameras->used = screens->used = count;
    state->clipFlagsOr = clip.any;
    state->clipFlagsAnd = clip.all;
    // A flag common to all vertices means the whole batch lies beyond one limit, and it leaves by
    // the second output. In this batch only half the vertices are flagged, so all is 0 and the
    // first output is taken.
    PacketDispatchAndRun(node, parameters, clip.all != 0 ? 1 : 0);
    return 1;
}

// Ends the pipeline by handing the results to the batch. It reads the clusters without checking
// them, so it relies on the transform node having filled them.
std::int32_t StashBody(PipelineNode*, const PipelineNodeParameters* parameters) {
    auto* batch = static_cast<Batch*>(parameters->data);
    PipelinePacket* packet = PacketFetch();
    Cluster* cameras = PacketGetCluster(packet, Cameras);
    Cluster* screens = PacketGetCluster(packet, Screens);
    Cluster* mesh = PacketGetCluster(packet, Mesh);
    for (Cluster* kept : {cameras, screens, mesh}) {
        // The benchmark looks at the arrays after the run is over, so the clusters are marked
        // before the batch takes their pointers.
        kept->flags |= ClusterExternal;
    }
    batch->cameraVertices = static_cast<const CameraSpaceVertex*>(cameras->data);
    batch->screenVertices = static_cast<const ScreenSpaceVertex*>(screens->data);
    // Copied by value, unlike the two arrays.
    batch->clipOr = static_cast<const MeshState*>(mesh->data)->clipFlagsOr;
    return 1;
}

const ClusterOfInterest kInstanceClusters[] = {
    {&ClusterObjSpace3DVertices, 0, 0}, {&ClusterMeshState, 0, 0}, {&ClusterRenderState, 0, 0}};
// Nothing is wanted on entry because this node creates the packet itself.
const ClusterRequirement kInstanceNeeds[] = {ClusterNotWanted, ClusterNotWanted, ClusterNotWanted};
const ClusterValidity kInstanceOut[] = {ClusterValid, ClusterValid, ClusterValid};
const NodeOutput kInstanceOutputs[] = {{"ImmInstanceOut", kInstanceOut, ClusterNoChange}};

const ClusterOfInterest kTransformClusters[] = {{&ClusterObjSpace3DVertices, 0, 0},
                                                {&ClusterCamSpace3DVertices, 0, 0},
                                                {&ClusterScrSpace2DVertices, 0, 0},
                                                {&ClusterMeshState, 0, 0}};
// Needs object vertices and mesh state from the node before; the camera and screen vertices are
// its own products. The entries follow the order of kTransformClusters.
const ClusterRequirement kTransformNeeds[] = {ClusterRequired, ClusterNotWanted, ClusterNotWanted, ClusterRequired};
const ClusterValidity kTransformOut[] = {ClusterNoChange, ClusterValid, ClusterValid, ClusterValid};
// Both outputs promise the same clusters, since the transform is complete before either is chosen.
const NodeOutput kTransformOutputs[] = {{"TransformOut", kTransformOut, ClusterNoChange},
                                        {"TransformOut2", kTransformOut, ClusterNoChange}};

const ClusterOfInterest kStashClusters[] = {{&ClusterObjSpace3DVertices, 0, 0},
                                            {&ClusterCamSpace3DVertices, 0, 0},
                                            {&ClusterScrSpace2DVertices, 0, 0},
                                            {&ClusterMeshState, 0, 0},
                                            {&ClusterRenderState, 0, 0}};
const ClusterRequirement kStashNeeds[] = {ClusterOptional, ClusterOptional, ClusterOptional, ClusterOptional,
                                          ClusterOptional};

// The 3 is the length of the cluster and requirement tables, and the 1 that of the output table;
// they have to change together with those tables.
NodeDefinition instanceNode{
    "ImmInstance.csl", InstanceBody,   nullptr, nullptr,          nullptr, nullptr, nullptr, nullptr, 3,
    kInstanceClusters, kInstanceNeeds, 1,       kInstanceOutputs, 0,       0,       0};
NodeDefinition transformNode{
    "Transform.csl",    TransformBody,   nullptr, nullptr,           nullptr, nullptr, nullptr, nullptr, 4,
    kTransformClusters, kTransformNeeds, 2,       kTransformOutputs, 0,       0,       0};
NodeDefinition stashNode{"ImmStash.csl", StashBody,   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 5,
                         kStashClusters, kStashNeeds, 0,       nullptr, 0,       0,       0};

// The engine started on the scripted device with the transform pipeline, for the length of one benchmark.
class TransformPipeline {
public:
    // Builds the pipeline in a fixed order: create, lock, add the nodes, connect, unlock. If any
    // step fails, the half-built pipeline is destroyed and pipeline_ stays null, which the
    // benchmark tests through Get.
    TransformPipeline() {
        if (!enginetest::StartEngineOnScriptedDevice()) {
            return;
        }
        Pipeline* pipeline = PipelineCreate();
        std::int32_t first = 0;
        if (pipeline == nullptr || PipelineLock(pipeline) == nullptr ||
            LockedPipelineAddFragment(pipeline, &first, {&instanceNode, &transformNode, &stashNode}) == nullptr ||
            LockedPipelineAddPath(pipeline, &pipeline->nodes[1].outputs[1], &pipeline->nodes[2]) == nullptr ||
            LockedPipelineUnlock(pipeline) == nullptr) {
            PipelineDestroy(pipeline);
            return;
        }
        pipeline_ = pipeline;
    }
    // The pipeline goes first, while the engine it was created in is still running.
    ~TransformPipeline() {
        PipelineDestroy(pipeline_);
        enginetest::ShutDownEngine();
    }
    // A copy would destroy the same pipeline and shut the engine down a second time.
    TransformPipeline(const TransformPipeline&) = delete;
    TransformPipeline& operator=(const TransformPipeline&) = delete;
    Pipeline* Get() const { return pipeline_; }

private:
    Pipeline* pipeline_ = nullptr;
};

// Engine start, pipeline construction and the batch all come before the loop, so only the runs
// themselves are timed.
void BM_TransformThroughPipeline(benchmark::State& state) {
    const TransformPipeline pipeline;
    if (pipeline.Get() == nullptr) {
        state.SkipWithError("the pipeline could not be built");
        return;
    }
    Batch batch = MakeBatch();
    for (auto _ : state) {
        // The batch's address reaches each node body as parameters->data, where it is cast back to
        // Batch; anything passed here has to be of that type.
        if (PipelineExecute(pipeline.Get(), &batch, 1) == nullptr) {
            state.SkipWithError("the pipeline failed");
            return;
        }
        benchmark::DoNotOptimize(batch.screenVertices);
        // Makes the compiler treat the written vertices as observed, so the stores cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_TransformThroughPipeline)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The baseline: the same input and the same out-of-line loop, with neither packet nor clusters
// around it.
void BM_TransformInAPlainLoop(benchmark::State& state) {
    Batch batch = MakeBatch();
    std::vector<CameraSpaceVertex> cameras(kVertices);
    std::vector<ScreenSpaceVertex> screens(kVertices);
    for (auto _ : state) {
        const ClipFlags clip = TransformVertices(batch.vertices.data(), kVertices, batch.objectToCamera,
                                                 batch.projection, cameras.data(), screens.data());
        // Keeps the combined flags as the stash node does, so both sides deliver the same result.
        batch.clipOr = clip.any;
        benchmark::DoNotOptimize(clip.all);
        benchmark::DoNotOptimize(screens.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_TransformInAPlainLoop)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

// Written out in place of the library's macro because the ratio needs a reporter that can be asked
// for the times after the run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double pipeline = reporter.times["BM_TransformThroughPipeline"];
    const double plain = reporter.times["BM_TransformInAPlainLoop"];
    // Without a positive time from both benchmarks, as when a filter leaves one out, no ratio is
    // printed. Times of 150 and 100 would print 1.500, meaning the machinery adds half of the
    // plain loop's time.
    if (pipeline > 0.0 && plain > 0.0) {
        std::printf("pipeline / plain loop time: %.3f\n", pipeline / plain);
    }
    benchmark::Shutdown();
    return 0;
}
