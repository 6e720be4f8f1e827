#pragma once

#include "tools/datakit/scenarios/ScenarioFiles.h"

#include <vector>

namespace datakit {

// Order files of the headless battle runner for the three Hill 108 battles, in "orders\": deploys before the start,
// moves with appended legs, defends and ambushes, attacks on groups and on points, and a support call. Groups are
// numbered as the set-up makes them, the first player's before the second's.
std::vector<ScenarioFileSample> SampleOrderFiles();

} // namespace datakit
