#pragma once

#include "util/String.h"

namespace screens {

// A host's address as a player types it: dotted IPv4, four decimal parts of 0-255 without leading zeros (the form
// the transport reads; anything else would only fail later as a join that found no host).
bool IsValidAddress(const QN_Util::String& address);
// The dotted address this machine is reached at, shown to a player who hosts; empty when it has none.
QN_Util::String GetLocalAddress();

} // namespace screens
