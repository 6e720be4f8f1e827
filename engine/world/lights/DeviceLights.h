#pragma once

#include "engine/core/math/Matrix.h"
#include "engine/core/pipeline/PipelineRecords.h"

#include <cstdint>

namespace engine {

struct Light;
struct MeshState;
struct SurfaceProperties;

// What one light of a mesh became on the device.
enum DX7LightResult : std::int32_t {
    DX7LightIgnored = 0,
    DX7LightAmbient = 1,  // summed into the device's ambient colour
    DX7LightSoftware = 2, // computed into the packet's vertex colours
    DX7LightDevice = 4,   // set as the device light at the running index
};

// One light for a mesh about to be drawn by `node` (the submit node: its packet's object-space vertices are what
// software lights change). `deviceLights` counts the device lights set for the mesh so far and is the index of the
// next; `ambient` sums the ambient lights' red, green and blue.
std::int32_t DX7SetUpLight(Light* light, PipelineNode* node, PipelinePacket* packet, const MeshState* mesh,
                           std::int32_t* deviceLights, float* ambient);
// Every light of the list in order, stopping before a light once `maxDeviceLights` device lights are set: the rest
// of the list, of whatever type, is skipped. The results OR-ed together.
std::int32_t DX7SetUpLights(const Cluster* lights, PipelineNode* node, PipelinePacket* packet, const MeshState* mesh,
                            std::int32_t maxDeviceLights, std::int32_t* deviceLights, float* ambient);

void DX7AccumulateAmbientLight(const Light* light, float* ambient);
void DX7SetDirectionalLight(const Light* light, std::int32_t index);
void DX7SetPointLight(const Light* light, std::int32_t index);
// Hard-edged for a spot, without an inner cone for a soft spot.
void DX7SetSpotLight(const Light* light, std::int32_t index);

// Software lights on the vertex colours of the packet that `node` holds, each channel saturating at 255. `inverse`
// (null for vertices in world space) and `scale` as for LocalLight.
void DX7ApplyPointLight(const Light* light, PipelinePacket* packet, PipelineNode* node, const Matrix* inverse,
                        float scale, const SurfaceProperties* surface);
void DX7ApplySpotLight(const Light* light, PipelinePacket* packet, PipelineNode* node, const Matrix* inverse,
                       float scale, const SurfaceProperties* surface);
void DX7ApplySoftSpotLight(const Light* light, PipelinePacket* packet, PipelineNode* node, const Matrix* inverse,
                           float scale, const SurfaceProperties* surface);

// Device lights 0 to count - 1 on and the others off. Only the difference from the last call reaches the device:
// lights switched off go highest first.
void DX7EnableLights(std::int32_t count);
// Forgets which lights are on (a new material pipeline starts from none).
void DX7ResetEnabledLightCount();
std::int32_t DX7GetEnabledLightCount();
// How many lights the current device lights at once; 0 without one.
std::int32_t DX7MaxActiveLights();

} // namespace engine
