/*
 * Supplies table-driven roots, vector lengths, normalisation and bulk transforms. ModuleStart
 * allocates and fills two tables of float bit patterns, and a lookup picks an entry by the
 * argument's low exponent bit and top mantissa bits, then adds half the exponent back as an
 * integer. Lengths and normalisation rest on those lookups, so they work only between engine start
 * and stop. Bulk transforms go through two function pointers in the same module block, which can
 * be replaced at run time.
 */
#include "engine/core/math/Vector.h"

#include "engine/core/EngineCoreModules.h"
#include "engine/core/base/Engine.h"
#include "engine/core/base/EngineError.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/math/Matrix.h"

#include <bit>
#include <cmath>

namespace engine {
namespace {

constexpr std::int32_t kTableEntries = 4096;
constexpr std::int32_t kHalfTable = kTableEntries / 2;
constexpr std::uint32_t kTableStep = 4096; // one step of the top 11 mantissa bits
constexpr std::uint32_t kOne = 0x3F800000;
constexpr std::uint32_t kTwo = 0x40000000;
constexpr std::uint32_t kExponentMask = 0x7F800000;
// What the lookup adds back: half the argument's exponent, less or more the bias that the half loses.
constexpr std::uint32_t kBiasBelow = 0x1FC00000;
// For the reciprocal root the two swap places, because the lookup then halves the inverted
// exponent field.
constexpr std::uint32_t kBiasAbove = 0x20000000;

// The tables hold float bits less a bias, so an entry is not a usable float until the lookup adds
// the exponent part.
struct VectorModule {
    std::uint32_t* sqrtTable;
    std::uint32_t* invSqrtTable;
    VectorTransformFunction transformPoints;
    VectorTransformFunction transformVectors;
};

std::int32_t moduleOffset = -1;

VectorModule* Module() {
    return static_cast<VectorModule*>(EnginePluginData(moduleOffset));
}

std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// The nearest floats to the root and reciprocal root of the float with these bits. A double root rounded once
// more to a float is the correctly rounded float root, as an extended one is.
std::uint32_t RootBits(std::uint32_t bits) {
    return Bits(static_cast<float>(std::sqrt(static_cast<double>(std::bit_cast<float>(bits)))));
}

std::uint32_t InverseRootBits(std::uint32_t bits) {
    return Bits(static_cast<float>(1.0 / std::sqrt(static_cast<double>(std::bit_cast<float>(bits)))));
}

// Entries 2048 + k serve [1, 2), entries k serve [2, 4): the index is the argument's lowest exponent bit and its
// top 11 mantissa bits.
void FillTables(std::uint32_t* roots, std::uint32_t* inverseRoots) {
    for (std::uint32_t k = 0; k < kHalfTable; ++k) {
        const std::uint32_t below = kOne + kTableStep * k;
        const std::uint32_t above = kTwo + kTableStep * k;
        // The subtraction cancels what the lookup will add. For 1.0 the root's bits are
        // 0x3F800000, stored as 0x1FC00000; the lookup adds half of the exponent field 0x3F800000,
        // again 0x1FC00000, and gets 1.0 back.
        roots[kHalfTable + k] = RootBits(below) - kBiasBelow;
        roots[k] = RootBits(above) - kBiasAbove;
        inverseRoots[kHalfTable + k] = InverseRootBits(below) - kBiasAbove;
        inverseRoots[k] = InverseRootBits(above) - kBiasBelow;
    }
}

Vector3* TransformPointsDefault(Vector3* destination, const Vector3* source, std::int32_t count, const Matrix* matrix) {
    const Matrix& m = *matrix;
    for (std::int32_t i = 0; i < count; ++i) {
        // The element is copied before its slot is written, which allows destination and source to
        // be the same array. A destination starting one element later would overwrite input not
        // yet read.
        const Vector3 p = source[i];
        destination[i] = {p.x * m.right.x + p.y * m.up.x + p.z * m.at.x + m.position.x,
                          p.x * m.right.y + p.y * m.up.y + p.z * m.at.y + m.position.y,
                          p.x * m.right.z + p.y * m.up.z + p.z * m.at.z + m.position.z};
    }
    return destination;
}

// Same as the point version without the position, so directions and offsets turn and scale but do
// not move.
Vector3* TransformVectorsDefault(Vector3* destination, const Vector3* source, std::int32_t count,
                                 const Matrix* matrix) {
    const Matrix& m = *matrix;
    for (std::int32_t i = 0; i < count; ++i) {
        const Vector3 v = source[i];
        destination[i] = {v.x * m.right.x + v.y * m.up.x + v.z * m.at.x, v.x * m.right.y + v.y * m.up.y + v.z * m.at.y,
                          v.x * m.right.z + v.y * m.up.z + v.z * m.at.z};
    }
    return destination;
}

void* ModuleStart(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<VectorModule*>(static_cast<std::byte*>(instance) + offset);
    module->transformPoints = TransformPointsDefault;
    module->transformVectors = TransformVectorsDefault;
    module->sqrtTable = static_cast<std::uint32_t*>(EngineMalloc(kTableEntries * sizeof(std::uint32_t)));
    if (module->sqrtTable == nullptr) {
        return nullptr;
    }
    module->invSqrtTable = static_cast<std::uint32_t*>(EngineMalloc(kTableEntries * sizeof(std::uint32_t)));
    if (module->invSqrtTable == nullptr) {
        // A failed start gives back the first table and leaves no stale pointer to it.
        EngineFree(module->sqrtTable);
        module->sqrtTable = nullptr;
        return nullptr;
    }
    FillTables(module->sqrtTable, module->invSqrtTable);
    return instance;
}

void* ModuleStop(void* instance, std::int32_t offset, std::int32_t) {
    auto* module = reinterpret_cast<VectorModule*>(static_cast<std::byte*>(instance) + offset);
    EngineFree(module->sqrtTable);
    EngineFree(module->invSqrtTable);
    module->sqrtTable = nullptr;
    module->invSqrtTable = nullptr;
    return instance;
}

// The argument taken to the nearest table step.
std::uint32_t Rounded(float x) {
    // Adding half a step may carry from the mantissa into the exponent. That is why callers take
    // both the index and the exponent from this one value: an argument just under 2 becomes entry
    // 0 with the exponent of 2.
    return (Bits(x) & 0x7FFFFFFFu) + kTableStep / 2;
}

std::uint32_t TableIndex(std::uint32_t rounded) {
    return (rounded >> 12) & (kTableEntries - 1);
}

float Vector2LengthSquared(const Vector2& v) {
    // The square of a float fits a double exactly, so rounding is left to the sum and the final
    // conversion.
    const double x = v.x;
    const double y = v.y;
    return static_cast<float>(x * x + y * y);
}

// The factor that takes a vector of this squared length to unit length, and the length; a zero length records
// an error.
struct Normalization {
    float scale;
    float length;
};

Normalization NormalizationOf(float squared) {
    const Normalization n{InvSqrtFromTable(squared), SqrtFromTable(squared)};
    // The lookup returns exactly 0 only for a zero argument. The scale is 0 as well then, so the
    // caller still writes a zero vector after the error is recorded.
    if (n.length == 0.0f) {
        RaiseCoreError(ErrorZeroLengthVector);
    }
    return n;
}

} // namespace

float SqrtFromTable(float x) {
    // Masking the sign catches -0 too. Without this test the table would return a tiny nonzero
    // root, and the zero-length check in NormalizationOf would miss it.
    if ((Bits(x) & 0x7FFFFFFFu) == 0) {
        return 0.0f;
    }
    const std::uint32_t rounded = Rounded(x);
    // For 4.0 the rounded bits are 0x40800800, which select entry 2048, holding 0x1FC00000. Half
    // the exponent field is 0x20400000, and the sum 0x40000000 is 2.0.
    return std::bit_cast<float>(Module()->sqrtTable[TableIndex(rounded)] + ((rounded & kExponentMask) >> 1));
}

float InvSqrtFromTable(float x) {
    if ((Bits(x) & 0x7FFFFFFFu) == 0) {
        return 0.0f;
    }
    const std::uint32_t rounded = Rounded(x);
    // Inverting the exponent field negates the power of two before it is halved. For 4.0 this adds
    // 0x1F800000 to an entry of 0x1F800000, giving 0x3F000000, which is 0.5.
    return std::bit_cast<float>(Module()->invSqrtTable[TableIndex(rounded)] + ((~rounded & kExponentMask) >> 1));
}

float Vector3LengthSquared(const Vector3& v) {
    const double x = v.x;
    const double y = v.y;
    const double z = v.z;
    return static_cast<float>(x * x + y * y + z * z);
}

float Vector3Length(const Vector3& v) {
    return SqrtFromTable(Vector3LengthSquared(v));
}

float Vector2Length(const Vector2& v) {
    return SqrtFromTable(Vector2LengthSquared(v));
}

float Vector3Normalize(Vector3* destination, const Vector3* source) {
    // One squared length feeds both lookups, and the new components are all computed before the
    // store, so source and destination may coincide.
    const Normalization n = NormalizationOf(Vector3LengthSquared(*source));
    *destination = {source->x * n.scale, source->y * n.scale, source->z * n.scale};
    return n.length;
}

float Vector2Normalize(Vector2* destination, const Vector2* source) {
    const Normalization n = NormalizationOf(Vector2LengthSquared(*source));
    *destination = {source->x * n.scale, source->y * n.scale};
    return n.length;
}

// Needs a single lookup because the length itself is not produced.
float Vector3NormalizeFast(Vector3* destination, const Vector3* source) {
    const float scale = InvSqrtFromTable(Vector3LengthSquared(*source));
    *destination = {source->x * scale, source->y * scale, source->z * scale};
    return scale;
}

Vector3* Vector3TransformPoints(Vector3* destination, const Vector3* source, std::int32_t count, const Matrix* matrix) {
    return Module()->transformPoints(destination, source, count, matrix);
}

Vector3* Vector3TransformVectors(Vector3* destination, const Vector3* source, std::int32_t count,
                                 const Matrix* matrix) {
    return Module()->transformVectors(destination, source, count, matrix);
}

std::int32_t VectorSetTransformFunctions(VectorTransformFunction points, VectorTransformFunction vectors) {
    VectorModule* module = Module();
    // Both pointers are set on every call, so passing null for one resets it even when only the
    // other was meant to change.
    module->transformPoints = points != nullptr ? points : TransformPointsDefault;
    module->transformVectors = vectors != nullptr ? vectors : TransformVectorsDefault;
    return 1;
}

bool VectorModuleAttach() {
    moduleOffset = EngineRegisterPlugin(sizeof(VectorModule), CoreModuleVectors, ModuleStart, ModuleStop);
    return moduleOffset >= 0;
}

} // namespace engine
