#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Animation;

// Links every keyframe of a read animation to its node's keyframe before it, given the index each keyframe's
// stored link names, after checking that the keyframes come in the order playback takes them: the leading
// keyframes at time 0 are the nodes' first keyframes (their stored links mean nothing), the next as many are the
// nodes' second keyframes in node order, and every later keyframe follows the one playback retires next (the
// earliest of the nodes' latest keyframes, the lowest node on equal times). Each link must name exactly that
// keyframe, and a node's times must rise strictly. False, with the links left as they were, otherwise: a link
// that named anything else would let playback wander out of the animation.
bool LinkKeyFramesInPlayOrder(Animation* animation, const std::vector<std::uint32_t>& linkedIndices);

// The index of the keyframe the link of keyframe `index` names, as it is stored: 0 for a node's first keyframe.
std::uint32_t LinkedIndex(const Animation* animation, std::int32_t index);

} // namespace engine
