#include "world/dividers/DividerChunk.h"

#include "world/dividers/DividerClass.h"

#include <memory>

bool DividerChunk::ReadPayload(WorldStream& stream, std::int32_t payloadEnd) {
    auto divider = std::make_unique<DividerClass>();
    if (!divider->Read(stream, payloadEnd)) {
        return false;
    }
    // The divider list owns it from here.
    divider.release();
    return true;
}
