/*
 * Collects the characters of several prints so that they reach the device in one draw call. A
 * single shared batch holds quads for one charset at a time; printing appends to it and draws it
 * when another charset comes or the space runs out. CharsetOpen must succeed before buffered
 * printing does anything. Between calls, raster is set only while characters are pending.
 */
#include "engine/world/toolkits/CharsetBatch.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/world/toolkits/CharsetFont.h"

#include <cstring>

namespace engine {
namespace {

constexpr char kDefaultSkip = ' ';

CharsetBatch batch;
char skipCharacter = kDefaultSkip;

void DrawBatch() {
    if (batch.count > 0 && batch.raster != nullptr) {
        CharsetDrawQuads(batch.raster, batch.vertices, batch.count, batch.indices);
    }
}

} // namespace

CharsetBatch& TheCharsetBatch() {
    return batch;
}

char& CharsetSkipCharacter() {
    return skipCharacter;
}

void CharsetFlushIfHolding(const Charset* charset) {
    if (batch.open && batch.raster == charset && charset != nullptr) {
        CharsetFlush();
    }
}

std::int32_t CharsetOpen() {
    batch.vertices =
        static_cast<ScreenVertex*>(EngineMalloc(sizeof(ScreenVertex) * kCharsetQuadVertices * kCharsetBatchCharacters));
    batch.indices = static_cast<std::uint16_t*>(
        EngineMalloc(sizeof(std::uint16_t) * kCharsetQuadIndices * kCharsetBatchCharacters));
    if (batch.vertices == nullptr || batch.indices == nullptr) {
        CharsetClose();
        return 0;
    }
    batch.open = true;
    batch.raster = nullptr;
    batch.count = 0;
    return 1;
}

// Pending characters are dropped, not drawn, so flush first if they should appear. The separate
// null tests let CharsetOpen call this after only one allocation succeeded.
void CharsetClose() {
    if (batch.vertices != nullptr) {
        EngineFree(batch.vertices);
    }
    if (batch.indices != nullptr) {
        EngineFree(batch.indices);
    }
    batch = CharsetBatch{};
}

std::int32_t CharsetFlush() {
    DrawBatch();
    batch.raster = nullptr;
    batch.count = 0;
    return 1;
}

Charset* CharsetPrintBuffered(Charset* charset, const char* text, std::int32_t x, std::int32_t y, bool skip) {
    if (charset == nullptr || text == nullptr || text[0] == '\0' || !batch.open) {
        return nullptr;
    }
    if (batch.raster != nullptr && batch.raster != charset) {
        CharsetFlush();
    }
    batch.raster = charset;
    auto rest = static_cast<std::int32_t>(std::strlen(text));
    const char* next = text;
    for (;;) {
        // With 1000 characters pending and 50 to print, room is 24: those 24 are built, the batch
        // is drawn, x moves on by 192 pixels and the other 26 start a new batch. A batch left
        // exactly full gives room 0 and is simply drawn first.
        const std::int32_t room = kCharsetBatchCharacters - batch.count;
        ScreenVertex* vertices = batch.vertices + static_cast<std::ptrdiff_t>(batch.count) * kCharsetQuadVertices;
        std::uint16_t* indices = batch.indices + static_cast<std::ptrdiff_t>(batch.count) * kCharsetQuadIndices;
        const std::int32_t baseIndex = batch.count * kCharsetQuadVertices;
        if (rest <= room) {
            batch.count += CharsetBuildQuads(next, rest, charset, x, y, vertices, indices, baseIndex, skip);
            break;
        }
        batch.count += CharsetBuildQuads(next, room, charset, x, y, vertices, indices, baseIndex, skip);
        // DrawBatch and not CharsetFlush, which would clear the raster that the rest of the text
        // still needs.
        DrawBatch();
        x += room * kCharsetGlyphWidth;
        next += room;
        rest -= room;
        batch.count = 0;
    }
    if (batch.count == 0) {
        batch.raster = nullptr;
    }
    return charset;
}

} // namespace engine
