/*
 * Wraps a non-blocking eventfd: signals add to its counter, and one drain resets it, however many
 * came before.
 */
#include "platform/dplay/WakeSignal.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace dplay {

WakeSignal::WakeSignal() : descriptor_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSignal::~WakeSignal() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

void WakeSignal::Signal() const {
    if (descriptor_ >= 0) {
        eventfd_write(descriptor_, 1);
    }
}

void WakeSignal::Drain() const {
    eventfd_t signals = 0;
    if (descriptor_ >= 0) {
        // Non-blocking, so draining with no signal pending returns at once.
        eventfd_read(descriptor_, &signals);
    }
}

} // namespace dplay
