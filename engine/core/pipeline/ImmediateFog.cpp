/*
 * Keeps a borrowed pointer to the latest installed fog record, neither copying nor freeing it.
 */
#include "engine/core/pipeline/ImmediateFog.h"

namespace engine {
namespace {

const ImmediateFog* installed = nullptr;

} // namespace

void ImmediateFogInstall(const ImmediateFog* fog) {
    installed = fog;
}

const ImmediateFog* ImmediateFogCurrent() {
    return installed;
}

} // namespace engine
