#pragma once

#include "engine/core/base/EngineLink.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/plugin/PluginForwarders.h"
#include "engine/core/plugin/PluginRegistry.h"

#include <cstddef>
#include <cstdint>

namespace engine {

struct Stream;

// A light's type code. Codes from LightLocal on are positioned and reach as far as their radius; the lower ones
// light everything.
enum LightType : std::uint8_t {
    LightDirectional = 0x01,
    LightAmbient = 0x02,
    LightPoint = 0x80,
    LightSpot = 0x81,
    LightSoftSpot = 0x82,
    LightDevicePoint = 0x83, // lit by the device, which attenuates it
    LightDeviceSpot = 0x84,
    LightDeviceSoftSpot = 0x85,
};

constexpr std::uint8_t LightLocal = 0x80;

enum LightFlags : std::uint8_t {
    LightLightsAtomics = 0x01,
    LightLightsWorld = 0x02,
};

// The light's private flag: red, green and blue are equal, so one intensity serves all three.
constexpr std::uint8_t LightGrey = 0x01;

struct LightColor {
    float red;
    float green;
    float blue;
    float alpha;
};

// A light placed by a frame. The plugins' blocks follow the record.
struct Light {
    FramedObject object; // type 3; sub-type: the type code; parent: its frame
    float radius;
    LightColor color;
    float coneValue;         // minus the cosine of the cone angle
    EngineLink ties;         // its WorldSectorTie records
    EngineLink inWorld;      // in its world's local or global list
    std::uint16_t frameMark; // the light frame number when it was last enumerated
};

inline std::uint8_t LightGetType(const Light* light) {
    return light->object.subType;
}

inline bool LightIsLocal(const Light* light) {
    return LightGetType(light) >= LightLocal;
}

inline EngineFrame* LightGetFrame(const Light* light) {
    return light->object.parent;
}

inline Light* LightOfWorldLink(EngineLink* link) {
    return reinterpret_cast<Light*>(reinterpret_cast<std::byte*>(link) - offsetof(Light, inWorld));
}

// Null when the light module is not open or its free list gives nothing.
Light* LightCreate(std::uint8_t type);
// The light must be out of its world first.
std::int32_t LightDestroy(Light* light);
Light* LightSetFrame(Light* light, EngineFrame* frame);
// Marks the frame dirty, so that the light's ties follow the new reach.
Light* LightSetRadius(Light* light, float radius);
Light* LightSetColor(Light* light, const LightColor* color);
// The frame is not marked: the ties do not depend on the cone.
Light* LightSetConeAngle(Light* light, float radians);
float LightGetConeAngle(const Light* light);
// The light's own synchronisation: nothing to do.
FramedObject* LightDefaultSync(FramedObject* object);

// The light chunk (0x12): a struct of 24 bytes and the plugins' extension.
constexpr std::uint32_t ChunkTypeLight = 0x12;
constexpr std::uint32_t kLightStructSize = 24;

// The struct as it is stored.
struct LightStruct {
    float radius;
    float red;
    float green;
    float blue;
    float coneValue;            // older chunks store the tangent of the angle
    std::uint32_t flagsAndType; // flags in the low 16 bits, the type code in the high 16
};

const Light* LightStreamWrite(const Light* light, Stream* stream);
// Positioned after the light chunk's header. Null for a bad version, a short or over-long struct, or extension
// data that does not read.
Light* LightStreamRead(Stream* stream);
std::int32_t LightStreamGetSize(const Light* light);
// The struct into a caller's record (zero-filled first); `size` receives the struct chunk's size with its header.
Stream* LightStreamReadStruct(Stream* stream, LightStruct* record, std::int32_t* size);

PluginRegistry* LightRegistry();
inline constexpr auto LightRegisterPlugin = PluginForwarders<LightRegistry>::Register;
inline constexpr auto LightRegisterPluginStream = PluginForwarders<LightRegistry>::RegisterStream;
inline constexpr auto LightSetStreamAlwaysCallback = PluginForwarders<LightRegistry>::SetStreamAlways;
inline constexpr auto LightGetPluginOffset = PluginForwarders<LightRegistry>::GetOffset;

// The light module (engine module 0x505).
bool LightModuleAttach();

} // namespace engine
