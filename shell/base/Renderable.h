#pragma once

#include "shell/base/PriorityList.h"

#include <cstdint>
#include <string_view>

namespace shell {

// An object drawn once per frame: priorities below 0 before the 3D world, 0 and above after it.
class Renderable : public PriorityList<Renderable> {
public:
    Renderable(std::int32_t priority, std::string_view name) : PriorityList(priority, name) {}
    virtual ~Renderable() = default;

    virtual void Render() = 0;
    // Asked by nothing; the land, the sky and the terrain overlay answer -1.
    virtual std::int32_t GetRenderKind() = 0;

    // Each pass runs inside SaveRenderStates and RestoreRenderStates and draws the objects whose enabled byte is 1.
    static void RenderBeforeWorld();
    static void RenderAfterWorld();
};

} // namespace shell
