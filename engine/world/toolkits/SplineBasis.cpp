/*
 * Owns the constant tables behind the splines: sampled basis functions for evaluation and one
 * interpolation matrix per window size for solving open curves. The plugin's Open builds them when
 * the first engine starts, and Close frees them when the last one stops, with openCount tracking
 * the engines in between. The two accessors hand out pointers straight into this shared memory, so
 * those pointers are valid only while an engine is started.
 */
#include "engine/world/toolkits/SplineBasis.h"

#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/toolkits/Spline.h"

#include <array>

namespace engine {
namespace {

constexpr std::int32_t kTableCount = 12;
// One entry more than the segments' samples, so that interpolating from sample 255 still has a
// neighbour at 256.
constexpr std::int32_t kTableLength = kSplineSamples + 1;
constexpr std::int32_t kMatrixCount = kSplineWindow - kSplineSmallestWindow + 1;

struct SplineModule {
    float* tables;
    std::array<float*, kMatrixCount> matrices;
};

// Shared by every engine instance that is started.
SplineModule module{};
std::int32_t openCount = 0;

double Cube(double x) {
    return x * x * x;
}

bool BuildTables() {
    module.tables = static_cast<float*>(EngineMalloc(kTableCount * kTableLength * sizeof(float)));
    if (module.tables == nullptr) {
        return false;
    }
    for (std::int32_t i = 0; i < kTableLength; ++i) {
        const double t = static_cast<double>(i) / kSplineSamples;
        // The order must match SplineBasisGroup: position, tangent, then second derivative, four
        // each. At t = 0 the position weights are 1/6, 4/6, 1/6 and 0.
        const double values[kTableCount] = {
            Cube(1.0 - t) / 6.0,
            (3.0 * Cube(t) - 6.0 * t * t + 4.0) / 6.0,
            (-3.0 * Cube(t) + 3.0 * t * t + 3.0 * t + 1.0) / 6.0,
            Cube(t) / 6.0,
            -(1.0 - t) * (1.0 - t) / 2.0,
            (3.0 * t * t - 4.0 * t) / 2.0,
            (-3.0 * t * t + 2.0 * t + 1.0) / 2.0,
            t * t / 2.0,
            1.0 - t,
            3.0 * t - 2.0,
            1.0 - 3.0 * t,
            t,
        };
        for (std::int32_t table = 0; table < kTableCount; ++table) {
            module.tables[table * kTableLength + i] = static_cast<float>(values[table]);
        }
    }
    return true;
}

// 6 A^-1 for A with rows (1, 4, 1) around the diagonal and end rows (4, 2, 0, ...) and (..., 0, 2, 4), built
// exactly from integers: the lower triangle from two recurrences, the rest by point symmetry.
float* BuildMatrix(std::int32_t k) {
    auto* m = static_cast<float*>(EngineMalloc(static_cast<std::size_t>(k * k) * sizeof(float)));
    if (m == nullptr) {
        return nullptr;
    }
    std::int64_t a[kSplineWindow] = {1, 4};
    for (std::int32_t j = 2; j <= k - 2; ++j) {
        a[j] = 4 * a[j - 1] - a[j - 2];
    }
    const auto d = static_cast<double>(a[k - 2]);
    std::int64_t b[kSplineWindow] = {1, 2};
    for (std::int32_t j = 2; j < k; ++j) {
        b[j] = 4 * b[j - 1] - b[j - 2];
    }
    // Signs alternate downward from b[k - 1], which stays positive. For k = 4, b becomes -1, 2,
    // -7, 26 and d is 15, so the first column is 26/15, -7/15, 2/15, -1/15.
    for (std::int32_t j = k - 2; j >= 0; j -= 2) {
        b[j] = -b[j];
    }
    const std::int64_t s = k % 2 != 0 ? 2 : -2;
    const auto at = [m, k](std::int32_t i, std::int32_t j) -> float& { return m[i * k + j]; };
    for (std::int32_t i = 0; i < k; ++i) {
        at(i, 0) = static_cast<float>(static_cast<double>(b[k - 1 - i]) / d);
        for (std::int32_t j = 1; j <= i; ++j) {
            at(i, j) = static_cast<float>(static_cast<double>(b[j] * b[k - 1 - i] * s) / d);
        }
    }
    // The general formula gives twice the right value in this corner, 52/15 instead of 26/15 for k
    // = 4. It must be replaced after the loop above has written it.
    at(k - 1, k - 1) = at(0, 0);
    // Each source entry lies in the lower triangle or on its mirror below the diagonal, which is
    // already filled.
    for (std::int32_t i = 0; i < k; ++i) {
        for (std::int32_t j = i + 1; j < k; ++j) {
            at(i, j) = at(k - 1 - i, k - 1 - j);
        }
    }
    return m;
}

void FreeAll() {
    for (auto matrix = module.matrices.rbegin(); matrix != module.matrices.rend(); ++matrix) {
        EngineFree(*matrix);
        *matrix = nullptr;
    }
    EngineFree(module.tables);
    module.tables = nullptr;
}

bool Build() {
    if (!BuildTables()) {
        return false;
    }
    for (std::int32_t k = kSplineSmallestWindow; k <= kSplineWindow; ++k) {
        module.matrices[k - kSplineSmallestWindow] = BuildMatrix(k);
        if (module.matrices[k - kSplineSmallestWindow] == nullptr) {
            // Releases the tables and the smaller matrices, so a failed build leaves nothing
            // allocated.
            FreeAll();
            return false;
        }
    }
    return true;
}

// A failed build leaves the count at 0, so the next start tries again. A Close must pair with an
// Open that succeeded.
void* Open(void* instance, std::int32_t, std::int32_t) {
    if (openCount == 0 && !Build()) {
        return nullptr;
    }
    ++openCount;
    return instance;
}

void* Close(void* instance, std::int32_t, std::int32_t) {
    if (--openCount == 0) {
        FreeAll();
    }
    return instance;
}

} // namespace

bool SplinePluginAttach() {
    return EngineRegisterPlugin(0, kSplinePluginId, Open, Close) >= 0;
}

const float* SplineBasisTable(std::int32_t table) {
    return module.tables + table * kTableLength;
}

// No range check: k must be 4 to 10. SolveOpen keeps to this because an open spline has at least 4
// points and its window is capped at 10.
const float* SplineInterpolationMatrix(std::int32_t k) {
    return module.matrices[k - kSplineSmallestWindow];
}

} // namespace engine
