/*
 * Keeps one process-wide flag, off at the start, that callers set and query.
 */
#include "platform/window/UnseenFrames.h"

namespace platform::window {
namespace {

bool unseenFrames = false;

} // namespace

void SetFramesUnseen(bool unseen) {
    unseenFrames = unseen;
}

bool FramesUnseen() {
    return unseenFrames;
}

} // namespace platform::window
