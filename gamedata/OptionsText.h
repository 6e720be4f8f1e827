#pragma once

#include "util/ObjectStream.h"
#include "util/String.h"

namespace QN_AI {

// Reads a name of the options record or its companion, cut to the longest name the record keeps.
void ReadName(QN_Util::ObjectStream& stream, QN_Util::String& name);

} // namespace QN_AI
