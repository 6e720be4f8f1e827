// One battlefield step of the animated soldiers: 280 hierarchies of the data kit's 20-bone soldier, read from its
// skeleton file with their frames, each walking at its own point of the cycle, advanced by one 35 ms step and
// their node matrices written into the matrix arrays and the frames (world and modelling, as models are set up).
// The goal is at most 1 % of the step; the counter StepShareOf1Percent is the processor time per step over 350 us.
#include "engine/core/frame/Frame.h"
#include "engine/core/frame/FrameList.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "engine/world/toolkits/animation/Hierarchy.h"
#include "engine/world/toolkits/animation/HierarchyPlayback.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/engine/core/support/StreamBytes.h"
#include "tools/datakit/formats/AnimationChunkWriter.h"
#include "tools/datakit/units/SoldierSkeleton.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

namespace {

using namespace engine;

constexpr std::int32_t kSoldiers = 280;
constexpr float kStepSeconds = 0.035f;
constexpr double kOnePercentOfStep = 0.01 * kStepSeconds;

// The processor time of this thread, which the other programs on a loaded machine do not inflate.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool AttachAnimation() {
    return HierarchicalAnimationPluginAttach() != 0;
}

// The frames of the skeleton file; its root carries the hierarchy.
EngineFrame* ReadSkeleton(const std::string& bytes) {
    Stream* stream = enginetest::ReadingStream(bytes);
    FrameList list{};
    EngineFrame* root = nullptr;
    if (StreamFindChunk(stream, ChunkTypeFrameList, nullptr, nullptr) != 0 &&
        FrameListStreamRead(stream, &list) != nullptr) {
        root = list.frames[0];
        FrameListDeinitialize(&list);
    }
    StreamClose(stream, nullptr);
    return root;
}

void BM_SoldiersStepAndUpdateMatrices(benchmark::State& state) {
    if (!enginetest::StartEngineOnScriptedDevice(AttachAnimation)) {
        state.SkipWithError("the engine did not start");
        return;
    }
    const std::string walkBytes =
        datakit::AnimationChunk(datakit::PlayOrderedAnimation(datakit::SoldierWalk(), datakit::kSoldierWalkDuration));
    Stream* stream = enginetest::ReadingStream(walkBytes);
    StreamFindChunk(stream, ChunkTypeAnimation, nullptr, nullptr);
    Animation* walk = AnimationStreamRead(stream);
    StreamClose(stream, nullptr);
    const std::string skeleton = datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton());
    std::vector<EngineFrame*> soldiers;
    std::vector<Hierarchy*> hierarchies;
    for (std::int32_t i = 0; i < kSoldiers; ++i) {
        soldiers.push_back(ReadSkeleton(skeleton));
        Hierarchy* hierarchy = FrameGetHierarchy(soldiers.back());
        HierarchyAttach(hierarchy);
        HierarchySetCurrentAnimation(hierarchy, walk);
        HierarchySetAnimationTime(hierarchy, walk->duration * static_cast<float>(i) / kSoldiers);
        hierarchies.push_back(hierarchy);
    }
    const double start = ThreadSeconds();
    for (auto _ : state) {
        for (Hierarchy* hierarchy : hierarchies) {
            HierarchyAddAnimationTime(hierarchy, kStepSeconds);
            HierarchyUpdateMatrices(hierarchy);
        }
        benchmark::ClobberMemory();
    }
    const double perStep = (ThreadSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["StepShareOf1Percent"] = perStep / kOnePercentOfStep;
    for (EngineFrame* soldier : soldiers) {
        FrameDestroyHierarchy(soldier);
    }
    AnimationDestroy(walk);
    enginetest::ShutDownEngine();
}
BENCHMARK(BM_SoldiersStepAndUpdateMatrices)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
