#pragma once

namespace battle {

class soldier;

// Wounded, incapacitated, dead or out of action: a man the carry-over replaces and a save must not hold.
bool lost_to_carry_over(const soldier& member);

} // namespace battle
