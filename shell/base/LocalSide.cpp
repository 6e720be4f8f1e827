/*
 * Answers which side is local, falling back to single play's side.
 */
#include "shell/base/LocalSide.h"

namespace shell {

std::int32_t GetLocalSide() {
    const LocalSide* players = localSide.Get();
    return players != nullptr ? players->GetLocalSide() : kSinglePlaySide;
}

} // namespace shell
