/*
 * Draws the objects in list order in two passes split at priority 0, each walk enclosed by one
 * save and one restore of the device states, even when no object is chosen.
 */
#include "shell/base/Renderable.h"

#include "shell/base/RenderStateBracket.h"

namespace shell {
namespace {

constexpr std::uint8_t kDrawn = 1;

template <class Chosen>
void RenderPass(Chosen&& chosen) {
    SaveRenderStates();
    Renderable::Walk([&](Renderable& object) {
        if (object.enabled == kDrawn && chosen(object.GetPriority())) {
            object.Render();
        }
    });
    RestoreRenderStates();
}

} // namespace

void Renderable::RenderBeforeWorld() {
    RenderPass([](std::int32_t priority) { return priority < 0; });
}

void Renderable::RenderAfterWorld(std::int32_t from) {
    // The test against 0 holds for a negative `from` too, so the passes never share a priority.
    RenderPass([from](std::int32_t priority) { return priority >= 0 && priority >= from; });
}

} // namespace shell
