#pragma once

#include "shell/base/PriorityList.h"

#include <cstdint>
#include <string_view>

namespace shell {

// An object updated once per update pass with the step in seconds; lower priorities update first.
class Updateable : public PriorityList<Updateable> {
public:
    Updateable(std::int32_t priority, std::string_view name) : PriorityList(priority, name) {}
    virtual ~Updateable() = default;

    virtual void Update(float stepSeconds) = 0;

    // Pass 0 updates the enabled objects that asked for the early pass, any other pass every enabled object.
    static void UpdateAll(float stepSeconds, std::int32_t pass);

    // Set by objects that must also run before the camera moves (the clump wrappers).
    std::uint8_t earlyPass = 0;
};

// The pass of the latest UpdateAll, for objects that do part of their work in one pass only.
inline std::int32_t CurrentUpdatePass = 0;

} // namespace shell
