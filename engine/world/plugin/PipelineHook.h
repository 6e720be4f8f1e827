#pragma once

#include <cstdint>

namespace engine {

// The pipelines that draw sectors, atomics and materials. Their machinery lives in the engine core; until it
// installs its executor here a pipeline runs as a step that draws nothing and succeeds.
struct Pipeline;

// The object, or null when the pipeline fails.
using PipelineExecute = void* (*)(Pipeline* pipeline, void* object);

void WorldSetPipelineExecute(PipelineExecute execute);
// The pipeline on the object, with the pipeline heap reset by the executor; the object when none is installed.
void* WorldExecutePipeline(Pipeline* pipeline, void* object);

// The current default pipelines for sectors and atomics without one of their own (null until they exist).
Pipeline*& WorldSectorDefaultPipeline();
Pipeline*& AtomicDefaultPipeline();

} // namespace engine
