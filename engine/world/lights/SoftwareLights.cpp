/*
 * Lights the vertices of a mesh in software, in two pipeline nodes. The light node runs through
 * the packet's light list and adds each light's share to the floating-point colours of the
 * camera-space vertices, where 255 is full strength. The post-light node then scales those colours
 * by the mesh colour where asked, clamps them and packs them into the screen-space vertices, so it
 * has to come after the lights. Both nodes leave a mesh alone when its clipFlagsAnd is not 0, yet
 * still pass its packet on.
 */
#include "engine/world/lights/SoftwareLights.h"

#include "engine/core/pipeline/Cluster.h"
#include "engine/core/pipeline/PipelineExecute.h"
#include "engine/core/pipeline/StandardClusters.h"
#include "engine/core/pipeline/nodes/BodyOnlyNode.h"
#include "engine/world/geometry/Geometry.h"
#include "engine/world/lights/Light.h"
#include "engine/world/lights/LightList.h"
#include "engine/world/lights/LocalLight.h"
#include "engine/world/lights/MeshLighting.h"
#include "engine/world/lights/VertexSteps.h"

#include <cstddef>

namespace engine {
namespace {

// LocalLight.cpp scales by the same value; the two must agree, because the shares of all light
// types are summed in the same channels.
constexpr float kChannelScale = 255.0f;

// The values index the cluster, requirement and validity arrays below and are also the numbers by
// which the node body asks for its clusters, so the order must match everywhere.
enum LightInterest : std::uint32_t { kLightMesh, kObjects, kCameraVertices, kLights, kLightSteps, kLightInterests };

const ClusterOfInterest kLightClusters[kLightInterests] = {{&ClusterMeshState, 0, 0},
                                                           {&ClusterObjSpace3DVertices, 0, 0},
                                                           {&ClusterCamSpace3DVertices, 0, 0},
                                                           {&ClusterLights, 0, 0},
                                                           {&ClusterVSteps, 0, 0}};
const ClusterRequirement kLightRequirements[kLightInterests] = {ClusterRequired, ClusterRequired, ClusterRequired,
                                                                ClusterOptional, ClusterOptional};
// The camera-space vertices are the one cluster this node writes, hence the one it declares valid.
const ClusterValidity kLightProduced[kLightInterests] = {ClusterNoChange, ClusterNoChange, ClusterValid,
                                                         ClusterNoChange, ClusterNoChange};
const NodeOutput kLightOutputs[] = {{"Output", kLightProduced, ClusterNoChange}};

const MeshState* MeshOf(PipelinePacket* packet, std::uint32_t index) {
    const Cluster* cluster = PacketGetCluster(packet, index);
    return cluster != nullptr && cluster->data != nullptr ? static_cast<const MeshState*>(cluster->data) : nullptr;
}

// Adds what `shine` gives each covered vertex (object-space vertex in, red/green/blue increments out) to its
// camera-space colour.
template <typename Shine>
void ShineOnVertices(PipelinePacket* packet, Shine shine) {
    const Cluster* objects = PacketGetCluster(packet, kObjects);
    Cluster* cameraVertices = ClusterLockWrite(packet, kCameraVertices);
    if (objects == nullptr || objects->data == nullptr || cameraVertices == nullptr ||
        cameraVertices->data == nullptr) {
        return;
    }
    // The two clusters may hold different numbers of vertices, and the smaller one bounds the loop
    // so that neither is overrun.
    const std::uint32_t count = objects->used < cameraVertices->used ? objects->used : cameraVertices->used;
    const auto* source = static_cast<const std::byte*>(objects->data);
    auto* colors = static_cast<CameraSpaceVertex*>(cameraVertices->data);
    ForEachSteppedVertex(PacketGetCluster(packet, kLightSteps), count, [&](std::uint32_t i) {
        // Source vertices are stepped by the cluster's own stride, while the colours are indexed
        // as an array of CameraSpaceVertex and so rely on that exact element size.
        const auto& vertex = *reinterpret_cast<const ObjectSpaceVertex*>(source + std::size_t{i} * objects->stride);
        CameraSpaceVertex& lit = colors[i];
        float add[3] = {};
        if (shine(vertex, add)) {
            // Shares are added to what is there, so the order of the lights does not matter apart
            // from rounding. A sum may pass 255 here, as ToByte does the clamping, and alpha is
            // left as it was.
            lit.red += add[0];
            lit.green += add[1];
            lit.blue += add[2];
        }
    });
}

// A channel increment for each colour channel, or the same one for a grey light.
void Spread(const Light* light, float grey, float coloured, float add[3]) {
    // For a grey light the caller has already multiplied red into the grey value, so it goes to
    // all three channels as it is. Otherwise each channel takes its own part: a strength of 102
    // and a colour of (0.5, 0, 1) add 51, 0 and 102.
    if ((light->object.privateFlags & LightGrey) != 0) {
        add[0] = add[1] = add[2] = grey;
        return;
    }
    add[0] = light->color.red * coloured;
    add[1] = light->color.green * coloured;
    add[2] = light->color.blue * coloured;
}

void ApplyLocal(const Light* light, PipelinePacket* packet, const Matrix* inverse, float scale,
                const SurfaceProperties* surface) {
    const LocalLight local(light, inverse, scale, *surface);
    ShineOnVertices(packet, [&local, light](const ObjectSpaceVertex& vertex, float add[3]) {
        const float intensity = local.Intensity(vertex.position, vertex.normal);
        if (intensity == 0.0f) {
            return false;
        }
        // The same number serves both cases because LocalLight has already put red into its scale
        // if the light is grey.
        Spread(light, intensity, intensity, add);
        return true;
    });
}

void ApplyAmbient(const Light* light, PipelinePacket* packet, const SurfaceProperties* surface) {
    const float strength = surface->ambient * kChannelScale;
    float add[3] = {};
    // Ambient light depends on neither position nor normal, so the increment is worked out once
    // and reused for each vertex. It also needs no frame.
    Spread(light, light->color.red * strength, strength, add);
    ShineOnVertices(packet, [&add](const ObjectSpaceVertex&, float out[3]) {
        out[0] = add[0];
        out[1] = add[1];
        out[2] = add[2];
        return true;
    });
}

NodeDefinition lightDefinition =
    BodyOnlyNode("Light.csl", LightNodeBody, kLightClusters, kLightRequirements, kLightOutputs, 1);

enum PostInterest : std::uint32_t { kPostMesh, kPostCamera, kPostScreen, kPostSteps, kPostInterests };

const ClusterOfInterest kPostClusters[kPostInterests] = {{&ClusterMeshState, 0, 0},
                                                         {&ClusterCamSpace3DVertices, 0, 0},
                                                         {&ClusterScrSpace2DVertices, 0, 0},
                                                         {&ClusterVSteps, 0, 0}};
const ClusterRequirement kPostRequirements[kPostInterests] = {ClusterRequired, ClusterRequired, ClusterRequired,
                                                              ClusterOptional};
// Both vertex clusters are locked for writing, so both are declared valid, although PackColors
// changes only the screen-space one.
const ClusterValidity kPostProduced[kPostInterests] = {ClusterNoChange, ClusterValid, ClusterValid, ClusterNoChange};
const NodeOutput kPostOutputs[] = {{"Output", kPostProduced, ClusterNoChange}};

constexpr std::uint8_t kOpaque = 255;

std::uint32_t ToByte(float channel) {
    // Written as a negated comparison so that a NaN also gives 0. Testing both ends before the
    // conversion matters, since casting a float outside the integer's range is undefined.
    if (!(channel > 0.0f)) {
        return 0;
    }
    // Rounds to the nearest: 100.4 gives 100 and 100.6 gives 101. A value just under 255 gives 255
    // at most, so a packed channel cannot spill into its neighbour.
    return channel >= kChannelScale ? kOpaque : static_cast<std::uint32_t>(channel + 0.5f);
}

void PackColors(const MeshState& mesh, Cluster* cameraVertices, Cluster* screenVertices, const Cluster* steps) {
    std::uint32_t first = 0;
    std::uint32_t count = mesh.vertexCount;
    if (steps != nullptr && steps->data != nullptr && steps->used > 0) {
        first = *static_cast<const std::uint8_t*>(steps->data);
        count = steps->used;
    }
    const std::uint32_t available =
        cameraVertices->used < screenVertices->used ? cameraVertices->used : screenVertices->used;
    // Cut to the vertices both clusters hold: 100 wanted with 80 available stops at 80. A start
    // beyond the end leaves the loop with nothing to do.
    const std::uint32_t end = first + count < available ? first + count : available;
    const std::uint8_t* m = mesh.meshColor;
    // An opaque white mesh colour would multiply everything by 1, so that work is skipped.
    const bool modulate = (mesh.flags & GeometryModulateMaterialColor) != 0 &&
                          !(m[0] == kOpaque && m[1] == kOpaque && m[2] == kOpaque && m[3] == kOpaque);
    const float factor[4] = {m[0] / kChannelScale, m[1] / kChannelScale, m[2] / kChannelScale, m[3] / kChannelScale};
    const auto* camera = static_cast<const CameraSpaceVertex*>(cameraVertices->data);
    auto* screen = static_cast<ScreenSpaceVertex*>(screenVertices->data);
    for (std::uint32_t i = first; i < end; ++i) {
        float rgba[4] = {camera[i].red, camera[i].green, camera[i].blue, camera[i].alpha};
        if (modulate) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                // Alpha is scaled along with the colours. A channel of 200 under a mesh value of
                // 128 becomes 200 * 128 / 255, about 100.4, and is stored as 100.
                rgba[c] *= factor[c];
            }
        }
        // Alpha goes in the top byte, then red, green and blue: red 255, green 128, blue 0 and
        // alpha 255 pack to 0xFFFF8000.
        screen[i].diffuse =
            (ToByte(rgba[3]) << 24) | (ToByte(rgba[0]) << 16) | (ToByte(rgba[1]) << 8) | ToByte(rgba[2]);
    }
}

NodeDefinition postLightDefinition =
    BodyOnlyNode("PostLight.csl", PostLightNodeBody, kPostClusters, kPostRequirements, kPostOutputs, 1);

} // namespace

std::int32_t LightNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    PipelinePacket* packet = PacketFetch();
    const MeshState* mesh = MeshOf(packet, kLightMesh);
    const Cluster* lights = PacketGetCluster(packet, kLights);
    // The light list is an optional cluster, so a packet without one, or with an empty one, simply
    // keeps the colours it came with.
    if (mesh != nullptr && mesh->clipFlagsAnd == 0 && lights != nullptr && lights->data != nullptr &&
        lights->used > 0) {
        Matrix inverse;
        float scale = 1.0f;
        // The inverse is computed once and shared by all lights of the mesh. The result is null or
        // points at the local matrix above, which therefore has to outlive the loop.
        const Matrix* toObject = InverseOfObjectToWorld(mesh->objectToWorld, inverse, scale);
        const SurfaceProperties surface = MeshSurface(*mesh);
        Light* const* list = static_cast<Light* const*>(lights->data);
        const std::uint32_t count = lights->used;
        for (std::uint32_t i = 0; i < count; ++i) {
            LightApply(list[i], packet, toObject, scale, &surface);
        }
    }
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

std::int32_t PostLightNodeBody(PipelineNode* node, const PipelineNodeParameters* parameters) {
    PipelinePacket* packet = PacketFetch();
    const MeshState* mesh = MeshOf(packet, kPostMesh);
    // The same test as in LightNodeBody, so a mesh that was not lit is not packed either.
    if (mesh != nullptr && mesh->clipFlagsAnd == 0) {
        Cluster* cameraVertices = ClusterLockWrite(packet, kPostCamera);
        Cluster* screenVertices = ClusterLockWrite(packet, kPostScreen);
        if (cameraVertices != nullptr && screenVertices != nullptr && cameraVertices->data != nullptr &&
            screenVertices->data != nullptr) {
            PackColors(*mesh, cameraVertices, screenVertices, PacketGetCluster(packet, kPostSteps));
        }
    }
    PacketDispatchAndRun(node, parameters, 0);
    return 1;
}

void LightApply(const Light* light, PipelinePacket* packet, const Matrix* inverse, float scale,
                const SurfaceProperties* surface) {
    // A type outside the five listed adds nothing. Ambient lights are not given the matrix and
    // scale, as they have no place or direction.
    switch (LightGetType(light)) {
        case LightAmbient:
            ApplyAmbient(light, packet, surface);
            break;
        case LightDirectional:
            LightApplyDirectional(light, packet, inverse, scale, surface);
            break;
        case LightPoint:
            LightApplyPoint(light, packet, inverse, scale, surface);
            break;
        case LightSpot:
            LightApplySpot(light, packet, inverse, scale, surface);
            break;
        case LightSoftSpot:
            LightApplySoftSpot(light, packet, inverse, scale, surface);
            break;
        default:
            break;
    }
}

void LightApplyDirectional(const Light* light, PipelinePacket* packet, const Matrix* inverse, float,
                           const SurfaceProperties* surface) {
    EngineFrame* frame = LightGetFrame(light);
    if (frame == nullptr) {
        return;
    }
    // The frame's at axis is the way the light travels. It is brought into the vertices' space,
    // made unit length again in case the matrix scales, and then negated to point back at the
    // light for the dot product with the normal.
    Vector3 toward = FrameGetWorldMatrix(frame)->at;
    if (inverse != nullptr) {
        Vector3TransformVectors(&toward, &toward, 1, inverse);
        Vector3NormalizeFast(&toward, &toward);
    }
    toward = Vector3Negate(toward);
    const float strength = surface->diffuse * kChannelScale;
    ShineOnVertices(packet, [&](const ObjectSpaceVertex& vertex, float add[3]) {
        const float facing = Vector3Dot(vertex.normal, toward);
        // Surfaces turned away or edge-on get nothing. At 60 degrees facing is 0.5, so a diffuse
        // value of 0.8 gives 0.8 * 255 * 0.5 = 102 before the light's colour.
        if (!(facing > 0.0f)) {
            return false;
        }
        Spread(light, light->color.red * strength * facing, strength * facing, add);
        return true;
    });
}

void LightApplyPoint(const Light* light, PipelinePacket* packet, const Matrix* inverse, float scale,
                     const SurfaceProperties* surface) {
    // This and the two functions below share one path, because LocalLight takes the type from the
    // light itself. The cone test therefore follows the light's type and not the function called.
    ApplyLocal(light, packet, inverse, scale, surface);
}

void LightApplySpot(const Light* light, PipelinePacket* packet, const Matrix* inverse, float scale,
                    const SurfaceProperties* surface) {
    ApplyLocal(light, packet, inverse, scale, surface);
}

void LightApplySoftSpot(const Light* light, PipelinePacket* packet, const Matrix* inverse, float scale,
                        const SurfaceProperties* surface) {
    ApplyLocal(light, packet, inverse, scale, surface);
}

NodeDefinition* NodeDefinitionGetLight() {
    return &lightDefinition;
}

NodeDefinition* NodeDefinitionGetPostLight() {
    return &postLightDefinition;
}

} // namespace engine
