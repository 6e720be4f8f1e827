#pragma once

#include "engine/world/toolkits/keyframe/Sequence.h"

#include <cstdint>

namespace engine {

struct Stream;

// The longest stored name length (characters and terminator) a reader takes.
constexpr std::int32_t kSequenceMaxNameLength = 63;

// Bytes of the sequence's stream form.
std::int32_t SequenceStreamGetSize(const Sequence* sequence);
bool SequenceStreamWrite(const Sequence* sequence, Stream* stream);
// A new sequence (one reference, the reader's) from at most `budget` bytes, which it lowers by what it read. Null
// when the stream runs short, the form would need more than the budget, the name length is not 0 to 63, the type is
// unknown, or an interpolator names a key the sequence does not have.
Sequence* SequenceStreamRead(Stream* stream, std::uint32_t& budget);

} // namespace engine
