#pragma once

#include <string_view>

namespace platform::window {

// Input that a test's script puts into the window system's event queue, so that it reaches the program by the road a
// person's input takes. The pointer itself moves with SetMousePosition.

// A key by its SDL name ("Return", "Space", "Escape", "F2", "A"); false, pushing nothing, for a name that is no key.
bool PushKey(std::string_view keyName, bool down);
// The text as typed characters, as the window system hands a person's typing over; false when it could not be queued.
bool PushText(std::string_view text);
// Buttons 1 (left), 2 (middle) and 3 (right); false for another number.
bool PushMouseButton(int button, bool down);

} // namespace platform::window
