/*
 * Sizes, writes and reads a pipeline's owner id and data word as two 32-bit integers. A size of 0
 * covers the null pipeline, so the writer uses its pipeline without a test.
 */
#include "engine/world/plugin/PipelineRights.h"

#include "engine/core/pipeline/PipelineRecords.h"
#include "engine/core/stream/StreamArrays.h"
#include "engine/world/plugin/StructReader.h"

namespace engine {
namespace {

constexpr std::uint32_t kRightsSize = 8;

} // namespace

std::int32_t PipelineRightsStreamGetSize(const Pipeline* pipeline) {
    return pipeline != nullptr && pipeline->ownerId != 0 ? static_cast<std::int32_t>(kRightsSize) : 0;
}

Stream* PipelineRightsStreamWrite(Stream* stream, const Pipeline* pipeline) {
    const std::int32_t words[2] = {static_cast<std::int32_t>(pipeline->ownerId),
                                   static_cast<std::int32_t>(pipeline->ownerData)};
    return StreamWriteInt32s(stream, words, sizeof words);
}

Stream* PipelineRightsStreamRead(Stream* stream, std::uint32_t length, PipelineRights* rights) {
    StructReader reader(stream, length);
    std::int32_t words[2] = {};
    // A body of 4 bytes gives the id and a data word of 0, one of 8 gives both, and one of 12
    // gives the id and skips the rest; under 4 bytes the read fails and leaves the rights
    // untouched.
    if (!reader.Int32(words[0]) || (length == kRightsSize && !reader.Int32(words[1])) || !reader.SkipRest()) {
        return nullptr;
    }
    *rights = {static_cast<std::uint32_t>(words[0]), length == kRightsSize ? static_cast<std::uint32_t>(words[1]) : 0};
    return stream;
}

} // namespace engine
