/*
 * Keeps a fixed table of keyframe schemes and looks them up by id. Registration copies a record
 * into the first free slot, and only the slots below schemeCount are live, so lookups and the size
 * query stop there. Failures are reported through the engine error as well as the return value.
 */
#include "engine/world/toolkits/animation/KeyFrameScheme.h"

#include "engine/core/base/EngineError.h"
#include "engine/world/toolkits/animation/Hierarchy.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Filled when the engine opens, emptied when it closes.
std::array<KeyFrameScheme, kMaxKeyFrameSchemes> schemes{};
std::int32_t schemeCount = 0;

void RaiseSchemeError(std::int32_t code) {
    ErrorSet({static_cast<std::int32_t>(kHierarchicalAnimationPluginId), code});
}

const KeyFrameScheme* FindScheme(std::uint32_t schemeId) {
    const auto end = schemes.begin() + schemeCount;
    const auto found = std::find_if(schemes.begin(), end,
                                    [schemeId](const KeyFrameScheme& scheme) { return scheme.schemeId == schemeId; });
    // Points into the table itself, so the pointer stays usable until the table is emptied and its
    // slot filled again.
    return found != end ? &*found : nullptr;
}

} // namespace

std::int32_t HierarchyRegisterKeyFrameScheme(const KeyFrameScheme* scheme) {
    if (schemeCount == kMaxKeyFrameSchemes) {
        RaiseSchemeError(HierarchyErrorSchemeTableFull);
        return 0;
    }
    if (FindScheme(scheme->schemeId) != nullptr) {
        RaiseSchemeError(HierarchyErrorSchemeRegistered);
        return 0;
    }
    schemes[static_cast<std::size_t>(schemeCount++)] = *scheme;
    return 1;
}

const KeyFrameScheme* HierarchyGetKeyFrameScheme(std::uint32_t schemeId) {
    const KeyFrameScheme* scheme = FindScheme(schemeId);
    if (scheme == nullptr) {
        RaiseSchemeError(HierarchyErrorNoSuchScheme);
    }
    return scheme;
}

std::int32_t HierarchyLargestKeyFrameSize() {
    std::int32_t largest = 0;
    for (std::int32_t i = 0; i < schemeCount; ++i) {
        largest = std::max(largest, schemes[static_cast<std::size_t>(i)].keyFrameSize);
    }
    return largest;
}

void HierarchyForgetKeyFrameSchemes() {
    // The entries stay in memory but fall outside the searched range; the next registration
    // overwrites slot 0.
    schemeCount = 0;
}

} // namespace engine
