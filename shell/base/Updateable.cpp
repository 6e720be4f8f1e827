/*
 * Runs one update pass in list order, storing its number first so that objects can read it.
 */
#include "shell/base/Updateable.h"

namespace shell {

void Updateable::UpdateAll(float stepSeconds, std::int32_t pass) {
    CurrentUpdatePass = pass;
    Walk([&](Updateable& object) {
        if (object.enabled != 0 && (pass != 0 || object.earlyPass != 0)) {
            object.Update(stepSeconds);
        }
    });
}

} // namespace shell
