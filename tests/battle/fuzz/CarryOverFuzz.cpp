// Reads arbitrary bytes as the object stream of a saved game's carry-over. Whatever the stream holds, the carried
// groups read from it are whole objects the list alone holds, and releasing them frees every one.
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "util/ObjectStream.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QN_Util::ObjectStream stream;
    stream.Parse({data, size});
    battle::full_group* carried = battle::read_carried_groups(stream);
    stream.Clear();
    for (const battle::full_group* group = carried; group != nullptr; group = group->next_in_battle) {
        for (const battle::soldier* member = group->first_soldier; member != nullptr; member = member->next_in_group) {
            if (member->GetRefCount() != 1) {
                std::abort();
            }
        }
    }
    battle::release_carried_groups(carried);
    return 0;
}
