#pragma once

#include "engine/core/base/EngineLink.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/plugin/PluginForwarders.h"
#include "engine/core/plugin/PluginRegistry.h"
#include "engine/world/geometry/Geometry.h"

#include <cstddef>
#include <cstdint>

namespace engine {

struct Atomic;
struct Clump;
struct Pipeline;
struct ResourceEntry;

enum AtomicFlags : std::uint8_t {
    AtomicCollisionTest = 0x01, // listed in its sectors' collision lists
    AtomicRender = 0x04,
};

// The atomic's private flag: the world bounding sphere must be recomputed.
constexpr std::uint8_t AtomicWorldSphereStale = 0x01;

enum AtomicInterpolationFlags : std::uint32_t {
    AtomicInterpolateVertices = 0x01,
    AtomicRecomputeSphere = 0x02,
};

// The blend between two morph targets: position x reciprocal time.
struct AtomicInterpolation {
    std::uint32_t flags;
    std::int16_t startMorphTarget;
    std::int16_t endMorphTarget;
    float time;
    float recipTime;
    float position;
};

using AtomicCallback = Atomic* (*)(Atomic* atomic);
using AtomicDataCallback = Atomic* (*)(Atomic* atomic, void* data);

// One drawable instance: a geometry placed by a frame. The plugins' blocks follow the record.
struct Atomic {
    FramedObject object; // type 1; parent: its frame
    ResourceEntry* instanceData;
    Geometry* geometry; // holds one reference
    Sphere modelSphere;
    Sphere worldSphere;
    Clump* clump;
    EngineLink inClump;
    AtomicCallback render;
    AtomicInterpolation interpolation;
    std::uint16_t renderFrame; // the render frame it was last handled in
    EngineLink ties;           // its WorldSectorTie records
    Pipeline* pipeline;
};

using ClumpCallback = Clump* (*)(Clump* clump, void* data);

// A model: a frame hierarchy with atomics on its frames. The plugins' blocks follow the record.
struct Clump {
    EngineObject header; // type 2; parent: the model's root frame
    EngineLink atomics;  // newest first
    EngineLink inWorld;
    ClumpCallback callback;
    std::uint16_t frameMark;
};

inline EngineFrame* AtomicGetFrame(const Atomic* atomic) {
    return atomic->object.parent;
}

inline EngineFrame* ClumpGetFrame(const Clump* clump) {
    return static_cast<EngineFrame*>(clump->header.parent);
}

Atomic* AtomicCreate();
std::int32_t AtomicDestroy(Atomic* atomic);
Atomic* AtomicClone(Atomic* atomic);
// Flags bit 0 keeps the model sphere.
Atomic* AtomicSetGeometry(Atomic* atomic, Geometry* geometry, std::uint32_t flags);
Atomic* AtomicSetFrame(Atomic* atomic, EngineFrame* frame);
Atomic* AtomicUpdateBoundingSphere(Atomic* atomic);
const Sphere* AtomicGetWorldBoundingSphere(Atomic* atomic);
FramedObject* AtomicDefaultSync(FramedObject* object);
Atomic* AtomicDefaultRender(Atomic* atomic);

Clump* ClumpCreate();
std::int32_t ClumpDestroy(Clump* clump);
Clump* ClumpClone(Clump* clump);
Clump* ClumpAddAtomic(Clump* clump, Atomic* atomic);
Clump* ClumpRemoveAtomic(Clump* clump, Atomic* atomic);
// The callback may remove or destroy the atomic it is given.
Clump* ClumpForAllAtomics(Clump* clump, AtomicDataCallback callback, void* data);
std::int32_t ClumpGetNumAtomics(const Clump* clump);
Clump* ClumpRender(Clump* clump);
Clump* ClumpSetCallback(Clump* clump, ClumpCallback callback);
ClumpCallback ClumpGetCallback(const Clump* clump);
Clump* ClumpCreateMarker(const Vector3* position, float radius);
Clump* ClumpSetFrame(Clump* clump, EngineFrame* frame);

inline Atomic* AtomicOfClumpLink(EngineLink* link) {
    return reinterpret_cast<Atomic*>(reinterpret_cast<std::byte*>(link) - offsetof(Atomic, inClump));
}

inline Clump* ClumpOfWorldLink(EngineLink* link) {
    return reinterpret_cast<Clump*>(reinterpret_cast<std::byte*>(link) - offsetof(Clump, inWorld));
}

PluginRegistry* AtomicRegistry();
inline constexpr auto AtomicRegisterPlugin = PluginForwarders<AtomicRegistry>::Register;
inline constexpr auto AtomicRegisterPluginStream = PluginForwarders<AtomicRegistry>::RegisterStream;
inline constexpr auto AtomicSetStreamAlwaysCallback = PluginForwarders<AtomicRegistry>::SetStreamAlways;
inline constexpr auto AtomicSetStreamRightsCallback = PluginForwarders<AtomicRegistry>::SetStreamRights;
inline constexpr auto AtomicGetPluginOffset = PluginForwarders<AtomicRegistry>::GetOffset;

PluginRegistry* ClumpRegistry();
inline constexpr auto ClumpRegisterPlugin = PluginForwarders<ClumpRegistry>::Register;
inline constexpr auto ClumpRegisterPluginStream = PluginForwarders<ClumpRegistry>::RegisterStream;
inline constexpr auto ClumpSetStreamAlwaysCallback = PluginForwarders<ClumpRegistry>::SetStreamAlways;
inline constexpr auto ClumpGetPluginOffset = PluginForwarders<ClumpRegistry>::GetOffset;

// The atomic and clump module (engine module 0x504).
bool AtomicModuleAttach();

} // namespace engine
