#pragma once

#include "engine/core/base/ScreenVertex.h"
#include "engine/world/toolkits/Charset.h"

#include <cstdint>

namespace engine {

// The state the character-set functions share: the batch of buffered printing and the skip character.
struct CharsetBatch {
    bool open = false;
    Charset* raster = nullptr; // whose characters are pending
    std::int32_t count = 0;    // characters pending
    ScreenVertex* vertices = nullptr;
    std::uint16_t* indices = nullptr;
};

CharsetBatch& TheCharsetBatch();
// Characters equal to it are not drawn by a print that asks to skip.
char& CharsetSkipCharacter();

// Draws the quads with the charset as texture: no z test or write, nearest filtering, alpha blending, no culling. The
// states changed are put back. 1 when drawn.
std::int32_t CharsetDrawQuads(Charset* charset, ScreenVertex* vertices, std::int32_t quads, std::uint16_t* indices);
// What the batch holds of this charset is drawn before the charset changes or goes.
void CharsetFlushIfHolding(const Charset* charset);

} // namespace engine
