#pragma once

#include <cstdint>

namespace engine {

struct Pipeline;
struct Stream;

// The rights extension (0x1F) of an object with a pipeline of its own: the pipeline's owner id and data word, so
// that the owning plugin can give a read object its pipeline back.
struct PipelineRights {
    std::uint32_t pluginId;
    std::uint32_t data;
};

// 8 for a pipeline a plugin owns, else 0: nothing is written.
std::int32_t PipelineRightsStreamGetSize(const Pipeline* pipeline);
Stream* PipelineRightsStreamWrite(Stream* stream, const Pipeline* pipeline);
// The owner id, and the data word only from a body of 8 bytes (else 0).
Stream* PipelineRightsStreamRead(Stream* stream, std::uint32_t length, PipelineRights* rights);

} // namespace engine
