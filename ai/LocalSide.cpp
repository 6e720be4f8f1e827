/*
 * Asks the installed object afresh on each call, keeping no answer here.
 */
#include "ai/LocalSide.h"

namespace RVI {

std::int32_t GetLocalSide() {
    const LocalSide* players = localSide.Get();
    return players != nullptr ? players->GetLocalSide() : kSinglePlaySide;
}

} // namespace RVI
