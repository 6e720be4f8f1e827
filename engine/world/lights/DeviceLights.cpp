/*
 * Turns the lights of a mesh into ambient colour, Direct3D 7 device lights or changed vertex
 * colours. DX7SetUpLights walks the list and DX7SetUpLight picks the route by type code, advancing
 * the caller's device light count. The device setters refill one static record per kind before
 * sending it, so fields that a setter leaves alone carry over from light to light. Setting a light
 * does not turn it on: DX7EnableLights does that separately, against a count kept here.
 */
#include "engine/world/lights/DeviceLights.h"

#include "engine/core/device/driver/D3D7Device.h"
#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineNode.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightAttenuation.h"
#include "engine/world/lights/LocalLight.h"
#include "engine/world/lights/MeshLighting.h"
#include "engine/world/material/Material.h"

#include <cstddef>

namespace engine {
namespace {

namespace d3d = platform::d3d;

constexpr float kMaxChannel = 255.0f;
constexpr d3d::Color kNoColor{0.0f, 0.0f, 0.0f, 1.0f};

// Specular and ambient stay black in each record, so a device light contributes through its
// diffuse colour alone. Diffuse alpha is fixed here because SetDiffuse writes only red, green and
// blue.
d3d::Light MakeRecord(std::uint32_t type) {
    d3d::Light record;
    record.type = type;
    record.diffuse.a = 1.0f;
    record.specular = kNoColor;
    record.ambient = kNoColor;
    record.falloff = 1.0f;
    return record;
}

// One record per kind; the device keeps its own copy once a light is set.
d3d::Light directionalRecord = MakeRecord(d3d::LightType::Directional);
d3d::Light pointRecord = MakeRecord(d3d::LightType::Point);
d3d::Light spotRecord = MakeRecord(d3d::LightType::Spot);

// Device lights 0 to enabledLights - 1 count as on; DX7EnableLights moves this boundary one light
// at a time.
std::int32_t enabledLights = 0;

d3d::Vector ToDevice(const Vector3& v) {
    return {v.x, v.y, v.z};
}

void SetDiffuse(d3d::Light& record, const Light* light) {
    record.diffuse.r = light->color.red;
    record.diffuse.g = light->color.green;
    record.diffuse.b = light->color.blue;
}

// The frame's world matrix, or the identity for a light without a frame.
const Matrix& Placement(const Light* light) {
    EngineFrame* frame = LightGetFrame(light);
    return frame != nullptr ? *FrameGetWorldMatrix(frame) : kMatrixIdentity;
}

// Shared by point and spot lights. The coefficients come from the attenuation extension, which
// answers for the device point, spot and soft spot types that DX7SetUpLight sends this way.
void SetRange(d3d::Light& record, const Light* light) {
    const Matrix& placement = Placement(light);
    SetDiffuse(record, light);
    record.position = ToDevice(placement.position);
    record.direction = ToDevice(placement.at);
    record.range = light->radius;
    if (const float* attenuation = LightGetAttenuation(light)) {
        record.attenuation0 = attenuation[0];
        record.attenuation1 = attenuation[1];
        record.attenuation2 = attenuation[2];
    }
}

void Send(std::int32_t index, const d3d::Light& record) {
    if (d3d::Device* device = D3D7GetDevice()) {
        device->SetLight(static_cast<std::uint32_t>(index), record);
    }
}

void Enable(std::int32_t index, bool on) {
    if (d3d::Device* device = D3D7GetDevice()) {
        device->LightEnable(static_cast<std::uint32_t>(index), on);
    }
}

// The clamp comes before the conversion because casting a float that does not fit a byte is
// undefined. Fractions are cut off: 100 plus 20.7 gives 120, 200 plus 80 gives 255, and 10 plus
// -20 gives 0.
std::uint8_t AddToChannel(std::uint8_t channel, float light) {
    const float sum = static_cast<float>(channel) + light;
    if (sum > kMaxChannel) {
        return static_cast<std::uint8_t>(kMaxChannel);
    }
    return sum > 0.0f ? static_cast<std::uint8_t>(sum) : 0;
}

// The packet's vertices, copied out of the instance data into the packet's own before they change.
void ApplyLocalLight(const Light* light, PipelinePacket* packet, PipelineNode* node, const Matrix* inverse, float scale,
                     const SurfaceProperties* surface) {
    const std::int32_t index = NodeDefinitionFindCluster(node->definition, &ClusterObjSpace3DVertices);
    Cluster* vertices = index >= 0 ? ClusterLockWrite(packet, static_cast<std::uint32_t>(index)) : nullptr;
    if (vertices == nullptr || vertices->data == nullptr) {
        return;
    }
    const LocalLight local(light, inverse, scale, *surface);
    const LightColor& color = local.Color();
    auto* bytes = static_cast<std::byte*>(vertices->data);
    for (std::uint32_t i = 0; i < vertices->used; ++i) {
        auto& vertex = *reinterpret_cast<ObjectSpaceVertex*>(bytes + std::size_t{i} * vertices->stride);
        const float intensity = local.Intensity(vertex.position, vertex.normal);
        if (intensity == 0.0f) {
            continue;
        }
        // A grey light adds its intensity to all three channels without the colour product. With
        // intensity 16, a vertex colour of 0xFF102030 becomes 0xFF203040; the mask keeps alpha as
        // it was.
        const float red = local.Grey() ? intensity : color.red * intensity;
        const float green = local.Grey() ? intensity : color.green * intensity;
        const float blue = local.Grey() ? intensity : color.blue * intensity;
        const std::uint32_t c = vertex.color;
        vertex.color = (c & 0xFF000000u) |
                       (std::uint32_t{AddToChannel(static_cast<std::uint8_t>(c >> 16), red)} << 16) |
                       (std::uint32_t{AddToChannel(static_cast<std::uint8_t>(c >> 8), green)} << 8) |
                       AddToChannel(static_cast<std::uint8_t>(c), blue);
    }
}

// A software light of a mesh that modulates by its material colour shines in colour x material colour for the
// duration of its step.
std::int32_t SetUpSoftwareLight(Light* light, PipelineNode* node, PipelinePacket* packet, const MeshState* mesh) {
    Matrix inverse;
    float scale = 1.0f;
    const Matrix* toObject = InverseOfObjectToWorld(mesh->objectToWorld, inverse, scale);
    const SurfaceProperties surface = MeshSurface(*mesh);
    // LightSetColor changes both the colour and the LightGrey flag, so both are saved. A white
    // light on a material of 255, 0, 0 becomes 1, 0, 0 and loses LightGrey; putting back the
    // colour alone would leave a white light marked as coloured.
    const LightColor saved = light->color;
    const std::uint8_t savedFlags = light->object.privateFlags;
    if ((mesh->flags & GeometryModulateMaterialColor) != 0) {
        const std::uint8_t* m = mesh->meshColor;
        const LightColor modulated{saved.red * m[0] / kMaxChannel, saved.green * m[1] / kMaxChannel,
                                   saved.blue * m[2] / kMaxChannel, saved.alpha * m[3] / kMaxChannel};
        LightSetColor(light, &modulated);
    }
    switch (LightGetType(light)) {
        case LightPoint:
            DX7ApplyPointLight(light, packet, node, toObject, scale, &surface);
            break;
        case LightSpot:
            DX7ApplySpotLight(light, packet, node, toObject, scale, &surface);
            break;
        default:
            DX7ApplySoftSpotLight(light, packet, node, toObject, scale, &surface);
            break;
    }
    light->color = saved;
    light->object.privateFlags = savedFlags;
    return DX7LightSoftware;
}

} // namespace

// Only device lights break out of the switch, to share the increment that moves *deviceLights to
// the next free index. The index is not checked against a limit here; the loop in DX7SetUpLights
// does that.
std::int32_t DX7SetUpLight(Light* light, PipelineNode* node, PipelinePacket* packet, const MeshState* mesh,
                           std::int32_t* deviceLights, float* ambient) {
    switch (LightGetType(light)) {
        case LightAmbient:
            DX7AccumulateAmbientLight(light, ambient);
            return DX7LightAmbient;
        case LightDirectional:
            DX7SetDirectionalLight(light, *deviceLights);
            break;
        case LightDevicePoint:
            DX7SetPointLight(light, *deviceLights);
            break;
        case LightDeviceSpot:
        case LightDeviceSoftSpot:
            DX7SetSpotLight(light, *deviceLights);
            break;
        case LightPoint:
        case LightSpot:
        case LightSoftSpot:
            return SetUpSoftwareLight(light, node, packet, mesh);
        default:
            return DX7LightIgnored;
    }
    ++*deviceLights;
    return DX7LightDevice;
}

// *deviceLights is not reset, so lights set before the call use up part of the limit. Starting
// from 0 with a limit of 2, a directional and an ambient light give 4 | 1 = 5; with a limit of 1
// the loop ends after the directional light and gives 4.
std::int32_t DX7SetUpLights(const Cluster* lights, PipelineNode* node, PipelinePacket* packet, const MeshState* mesh,
                            std::int32_t maxDeviceLights, std::int32_t* deviceLights, float* ambient) {
    std::int32_t results = DX7LightIgnored;
    if (lights == nullptr || lights->data == nullptr) {
        return results;
    }
    Light* const* list = static_cast<Light* const*>(lights->data);
    for (std::uint32_t i = 0; i < lights->used && *deviceLights < maxDeviceLights; ++i) {
        results |= DX7SetUpLight(list[i], node, packet, mesh, deviceLights, ambient);
    }
    return results;
}

// Adds onto what the array holds without clamping, so the caller has to initialise the three
// floats, and two lights of 0.75 red add up to 1.5.
void DX7AccumulateAmbientLight(const Light* light, float* ambient) {
    ambient[0] += light->color.red;
    ambient[1] += light->color.green;
    ambient[2] += light->color.blue;
}

void DX7SetDirectionalLight(const Light* light, std::int32_t index) {
    SetDiffuse(directionalRecord, light);
    directionalRecord.direction = ToDevice(Placement(light).at);
    Send(index, directionalRecord);
}

void DX7SetPointLight(const Light* light, std::int32_t index) {
    SetRange(pointRecord, light);
    Send(index, pointRecord);
}

void DX7SetSpotLight(const Light* light, std::int32_t index) {
    SetRange(spotRecord, light);
    // The cone angle runs from the axis to the edge, while Direct3D's phi spans the whole cone, so
    // 0.5 radians gives phi 1.0. Theta equal to phi leaves no fading band; theta 0 lets the light
    // fade from the axis outwards.
    spotRecord.phi = 2.0f * LightGetConeAngle(light);
    spotRecord.theta = LightGetType(light) == LightDeviceSpot ? spotRecord.phi : 0.0f;
    Send(index, spotRecord);
}

void DX7ApplyPointLight(const Light* light, PipelinePacket* packet, PipelineNode* node, const Matrix* inverse,
                        float scale, const SurfaceProperties* surface) {
    ApplyLocalLight(light, packet, node, inverse, scale, surface);
}

void DX7ApplySpotLight(const Light* light, PipelinePacket* packet, PipelineNode* node, const Matrix* inverse,
                       float scale, const SurfaceProperties* surface) {
    ApplyLocalLight(light, packet, node, inverse, scale, surface);
}

void DX7ApplySoftSpotLight(const Light* light, PipelinePacket* packet, PipelineNode* node, const Matrix* inverse,
                           float scale, const SurfaceProperties* surface) {
    ApplyLocalLight(light, packet, node, inverse, scale, surface);
}

// Going from 1 to 3 turns on lights 1 and 2; going back to 1 turns off 2, then 1. An unchanged
// count sends nothing.
void DX7EnableLights(std::int32_t count) {
    while (enabledLights < count) {
        Enable(enabledLights++, true);
    }
    while (enabledLights > count) {
        Enable(--enabledLights, false);
    }
}

// Sends nothing to the device, so the next DX7EnableLights turns lights on from index 0 again.
void DX7ResetEnabledLightCount() {
    enabledLights = 0;
}

std::int32_t DX7GetEnabledLightCount() {
    return enabledLights;
}

// A failed capability query also gives 0, and that value as the limit of DX7SetUpLights skips the
// whole list.
std::int32_t DX7MaxActiveLights() {
    d3d::DeviceDesc caps;
    d3d::Device* device = D3D7GetDevice();
    if (device == nullptr || !d3d::Succeeded(device->GetCaps(caps))) {
        return 0;
    }
    return static_cast<std::int32_t>(caps.maxActiveLights);
}

} // namespace engine
