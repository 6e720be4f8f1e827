#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace nettest {

// The time after which the transport tests' links count a silent peer as lost: a parameter of the run,
// TAVO_NET_TIMEOUT_MS (milliseconds) when set, two seconds by default. A slow or loaded machine takes a longer one;
// every stop and wait of the tests is measured against it, so what a test sees does not depend on the machine.
std::uint32_t LinkTimeoutMs();

// The longest a test waits for the other side to report what it waits for: far past the time-out, since it only
// ends a test that has failed.
std::chrono::milliseconds ReportBound();

// Runs `step`, then asks `done`, about once a millisecond until `done` holds or `bound` has passed on the steady
// clock; true when `done` held.
bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done, std::chrono::milliseconds bound);

} // namespace nettest
