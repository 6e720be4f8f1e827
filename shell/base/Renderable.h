#pragma once

#include "shell/base/PriorityList.h"

#include <cstdint>
#include <string_view>

namespace shell {

// The window stack's priority: the world's objects draw below it, the cursor above.
inline constexpr std::int32_t kWindowsRenderPriority = 10000;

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
    // Only the objects of priority `from` and above (the windows' alone, while a window hides the world).
    static void RenderAfterWorld(std::int32_t from = 0);
};

} // namespace shell
