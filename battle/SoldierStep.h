#pragma once

#include <cstdint>

namespace battle {

// The shell's per-step calls into the battle's soldiers.
// Every soldier of the battle chain takes his step, while a battle is loaded and not finished.
void update_soldiers(std::int32_t stepMs);
// Clears every `spotted` flag, then each soldier able to look spots the enemies he can see.
void spotting_pass();

} // namespace battle
