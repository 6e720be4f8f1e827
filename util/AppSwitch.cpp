/*
 * Judges a key event from its code, key and modifier flags alone, keeping no state between calls.
 */
#include "util/AppSwitch.h"

namespace QN_Util {

bool AppSwitch::SwallowsKey(int code, std::uint32_t virtualKey, bool altDown, bool controlDown) {
    if (code != kHookActionCode) {
        return false;
    }
    return (virtualKey == kVirtualKeyEscape && controlDown) || (virtualKey == kVirtualKeyTab && altDown) ||
           (virtualKey == kVirtualKeyEscape && altDown);
}

} // namespace QN_Util
