#pragma once

#include <string>
#include <string_view>

namespace worldtest {

// The debris' five models and animations, all with the given bytes, read into memory by a debris pool in `folder`,
// every kind spawned and timed out.
void FuzzDebrisFiles(const std::string& folder, std::string_view model, std::string_view animation);
// The victory flags' six models and animations, all with the given bytes, loaded for a battle's two victory
// locations in `folder` and turned for a few steps. The first call writes the data set and the battle there.
void FuzzFlagFiles(const std::string& folder, std::string_view model, std::string_view animation);

} // namespace worldtest
