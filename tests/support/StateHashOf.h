#pragma once

#include "util/StateHash.h"

#include <cstdint>

namespace testsupport {

// The digest of one record's share of the battle-state hash, on its own.
template <class Record>
std::uint64_t StateHashOf(const Record& record) {
    QN_Util::StateHasher hasher;
    record.AddToStateHash(hasher);
    return hasher.Value();
}

} // namespace testsupport
