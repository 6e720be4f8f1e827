#include "program/testmodes/FrameLogMode.h"

#include "platform/debug/DebugOutput.h"
#include "platform/timer/Clock.h"
#include "shell/base/Renderable.h"

#include <limits>
#include <string>

namespace {

// Last of every frame's objects; each frame drawn is shown once, when the render ends.
class FrameLog : public shell::Renderable {
public:
    FrameLog() : Renderable(std::numeric_limits<std::int32_t>::max(), "Frame log") {}
    void Render() override {
        platform::debug::DebugOutput("Frame: " + std::to_string(platform::timer::TimeGetTime()) + "\n");
    }
    std::int32_t GetRenderKind() override { return 0; }
};

} // namespace

void EnterFrameLogMode(ProgramSetup&, const char*) {
    static FrameLog log;
}
