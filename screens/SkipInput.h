#pragma once

#include <cstdint>

namespace screens {

// The films' and pictures' skip, read from the raw keyboard and mouse state rather than from gadgets: Space, Escape,
// Return or keypad Enter held now.
bool SkipKeyHeld();
// Mouse button `button` (0 left, 1 right, 2 middle) held now.
bool MouseButtonHeld(std::int32_t button);

} // namespace screens
