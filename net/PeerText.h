#pragma once

#include "util/String.h"

namespace QN_Net {

// Text of a peer message as it may be stored and shown: control characters dropped, then cut to `maxBytes`
// characters (one byte each on the wire). The poster cleans as the receiver does, so both machines hold the same.
QN_Util::String CleanPeerText(const QN_Util::String& text, int maxBytes);

} // namespace QN_Net
