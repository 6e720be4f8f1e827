#pragma once

#include "engine/world/toolkits/animation/Hierarchy.h"

#include <cstdint>

namespace engine {

struct Animation;

// Playing an animation on a hierarchy: its time moves forward, back or to a point; each node keeps the keyframes
// on either side of that time and the pose between them; the pose then becomes node matrices.

// Starts the animation at time 0. 0, with the hierarchy unchanged, for a null animation, one with fewer than two
// keyframes per node, or keyframes larger than the hierarchy's storage.
std::int32_t HierarchySetCurrentAnimation(Hierarchy* hierarchy, Animation* animation);
// Forward, looping at the duration. A delta that is not above 0 (or not finite) changes nothing.
std::int32_t HierarchyAddAnimationTime(Hierarchy* hierarchy, float delta);
std::int32_t HierarchyStdKeyFrameAddAnimationTime(Hierarchy* hierarchy, float delta);
// Backward, looping below 0; the next forward move replays from the start.
std::int32_t HierarchySubAnimationTime(Hierarchy* hierarchy, float delta);
std::int32_t HierarchySetAnimationTime(Hierarchy* hierarchy, float time);

// The callback runs whenever playback passes `time`; the loop callback whenever the animation wraps.
Hierarchy* HierarchySetAnimCallBack(Hierarchy* hierarchy, HierarchyCallBack callBack, float time, void* data);
Hierarchy* HierarchySetAnimLoopCallBack(Hierarchy* hierarchy, HierarchyCallBack callBack, void* data);

// Poses of hierarchies with the same nodes.
std::int32_t HierarchyBlend(Hierarchy* out, const Hierarchy* a, const Hierarchy* b, float factor);
std::int32_t HierarchyAddTogether(Hierarchy* out, const Hierarchy* a, const Hierarchy* b);
// One of out, a and b is a sub-hierarchy; the others cover the whole parent.
std::int32_t HierarchyBlendSubHierarchy(Hierarchy* out, const Hierarchy* a, const Hierarchy* b, float factor);
// Adds a sub-hierarchy's pose onto the main hierarchy's over the sub-hierarchy's range. The output is a
// sub-hierarchy of that range: 0 for any other output.
std::int32_t HierarchyAddSubHierarchy(Hierarchy* out, const Hierarchy* main, const Hierarchy* sub);
std::int32_t HierarchyCopyKeyFrames(Hierarchy* destination, const Hierarchy* source);

// The pose into the matrix array and, as the flags ask, into the bound frames.
std::int32_t HierarchyUpdateMatrices(Hierarchy* hierarchy);

} // namespace engine
