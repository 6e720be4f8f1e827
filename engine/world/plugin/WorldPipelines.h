#pragma once

namespace engine {

struct Pipeline;

// Runs the pipeline on a sector or an atomic with the pipeline heap emptied first: the object, or null when the
// pipeline fails. Without a pipeline (the default world pipelines are not built yet) nothing is drawn and the
// object is the answer.
void* WorldExecutePipeline(Pipeline* pipeline, void* object);

// The current default pipelines of sectors and atomics without one of their own; null until they exist.
Pipeline*& WorldSectorDefaultPipeline();
Pipeline*& AtomicDefaultPipeline();

} // namespace engine
