#pragma once

#include "util/String.h"

namespace QN_Net {

// Text from the other machine as it may be stored and shown: control characters dropped, then cut to `maxBytes`
// characters (one byte each on the wire). Both machines clean alike, so their chat logs and names agree.
QN_Util::String CleanPeerText(const QN_Util::String& text, int maxBytes);

} // namespace QN_Net
