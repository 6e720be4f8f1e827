#include "ai/LocalSide.h"

namespace RVI {

std::int32_t GetLocalSide() {
    return QN_Util::InstalledOrStandIn(localSide).GetLocalSide();
}

} // namespace RVI
