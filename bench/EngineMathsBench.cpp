// The engine's arithmetic that runs every frame, or for every draw of a lock-step game: matrix products, the
// synchronisation of a model's frame hierarchy, and the random generator.
#include "engine/core/frame/Frame.h"
#include "engine/core/math/Matrix.h"
#include "engine/world/toolkits/Random.h"
#include "tests/engine/core/support/ScriptedDevice.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

// The engine started on the scripted device for the length of one benchmark.
class StartedEngine {
public:
    StartedEngine() { started_ = enginetest::StartEngineOnScriptedDevice(RandomPluginAttach); }
    ~StartedEngine() { enginetest::ShutDownEngine(); }
    StartedEngine(const StartedEngine&) = delete;
    StartedEngine& operator=(const StartedEngine&) = delete;
    bool Started() const { return started_; }

private:
    bool started_ = false;
};

void BM_MatrixMultiply(benchmark::State& state) {
    const StartedEngine engine;
    const Vector3 axis{0.3f, 1.0f, -0.2f};
    const Vector3 offset{1.0f, 2.0f, 3.0f};
    Matrix a = kMatrixIdentity;
    MatrixRotate(&a, &axis, 30.0f, MatrixCombineReplace);
    MatrixTranslate(&a, &offset, MatrixCombinePostConcat);
    Matrix b = a;
    MatrixRotate(&b, &axis, 45.0f, MatrixCombinePreConcat);
    Matrix product{};
    for (auto _ : state) {
        MatrixMultiply(&product, &a, &b);
        benchmark::DoNotOptimize(product);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixMultiply);

FramedObject* Moved(FramedObject* object) {
    benchmark::DoNotOptimize(object);
    return object;
}

// A soldier-sized model: a root with limbs of several joints, 100 frames, each carrying one object. Each pass
// turns the root and brings the whole hierarchy up to date, as a camera's begin update does.
void BM_FrameSyncHierarchyOf100(benchmark::State& state) {
    const StartedEngine engine;
    EngineFrame* root = FrameCreate();
    std::vector<EngineFrame*> frames{root};
    const Vector3 offset{0.0f, 0.1f, 0.2f};
    const Vector3 axis{1.0f, 0.0f, 0.0f};
    for (std::int32_t limb = 0; limb < 9; ++limb) {
        EngineFrame* parent = root;
        for (std::int32_t joint = 0; joint < 11; ++joint) {
            EngineFrame* frame = FrameCreate();
            FrameTranslate(frame, &offset, MatrixCombineReplace);
            FrameRotate(frame, &axis, 5.0f, MatrixCombinePostConcat);
            FrameAddChild(parent, frame);
            frames.push_back(frame);
            parent = frame;
        }
    }
    std::vector<FramedObject> objects(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        objects[i] = {};
        objects[i].sync = Moved;
        ObjectSetFrame(&objects[i], frames[i]);
    }
    const Vector3 up{0.0f, 1.0f, 0.0f};
    for (auto _ : state) {
        FrameRotate(root, &up, 1.0f, MatrixCombinePostConcat);
        FrameSyncDirty();
    }
    state.counters["frames"] = static_cast<double>(FrameCount(root));
    for (FramedObject& object : objects) {
        ObjectRemoveFromFrame(&object);
    }
    FrameDestroyHierarchy(root);
}
BENCHMARK(BM_FrameSyncHierarchyOf100);

void BM_RandomNext(benchmark::State& state) {
    const StartedEngine engine;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RandomNext());
    }
}
BENCHMARK(BM_RandomNext);

} // namespace

BENCHMARK_MAIN();
