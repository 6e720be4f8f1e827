#pragma once

#include <cstdint>

namespace engine {

struct Pipeline;

// Runs the pipeline on a sector or an atomic with the pipeline heap emptied first: the object, or null when the
// pipeline fails. Without a pipeline (the world module is not open) nothing is drawn and the object is the answer.
void* WorldExecutePipeline(Pipeline* pipeline, void* object);

// The current default pipelines: of atomics and sectors without one of their own, and of materials without one.
// Null while the world module is not open.
Pipeline* AtomicDefaultPipeline();
Pipeline* WorldSectorDefaultPipeline();
Pipeline* MaterialDefaultPipeline();

// Null makes the device's pipeline of the kind current, or the software-lit one when there is no device one. The
// pipeline now current.
Pipeline* SetDefaultAtomicPipeline(Pipeline* pipeline);
Pipeline* SetDefaultWorldSectorPipeline(Pipeline* pipeline);
Pipeline* SetDefaultMaterialPipeline(Pipeline* pipeline);

// The six default pipelines: the software-lit material, atomic and sector ones, then the device's; the device's
// are current afterwards. When one cannot be built all go and the answer is 0.
std::int32_t WorldPipelinesCreate();
// The device's sector, atomic and material pipelines, then the software-lit ones; every slot is null afterwards.
void WorldPipelinesDestroy();

// Each builds its pipeline, keeps it and makes it current: 1, or 0 with nothing kept.
std::int32_t SoftwareMaterialPipelineCreate();
std::int32_t SoftwareAtomicPipelineCreate();
std::int32_t SoftwareWorldSectorPipelineCreate();
std::int32_t D3D7MaterialPipelineCreate();
std::int32_t D3D7AtomicPipelineCreate();
std::int32_t D3D7WorldSectorPipelineCreate();
// A software-lit pipeline leaves no current pipeline of its kind; a device one leaves the software-lit one current.
void SoftwareMaterialPipelineDestroy();
void SoftwareAtomicPipelineDestroy();
void SoftwareWorldSectorPipelineDestroy();
void D3D7MaterialPipelineDestroy();
void D3D7AtomicPipelineDestroy();
void D3D7WorldSectorPipelineDestroy();

} // namespace engine
