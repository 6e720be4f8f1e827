// write-battle-fuzz-seeds <folder>: the starting inputs of the battle stream fuzz target: a battle state and
// selections as the game writes them, then damaged ones (a group count no battle holds, a selection of 281
// groups, a selection cut short).
#include "battle/Scenario.h"
#include "battle/SelectList.h"
#include "tools/datakit/DataSetWriter.h"
#include "tools/datakit/ObjectStreamWriter.h"
#include "util/ObjectStream.h"

#include <cstdio>
#include <string>

namespace {

std::string StreamOf(std::initializer_list<QN_Util::Object*> objects) {
    QN_Util::ObjectStream stream;
    for (QN_Util::Object* object : objects) {
        stream.AddObject(object);
    }
    std::vector<std::uint8_t> bytes;
    stream.Serialize(bytes);
    return {bytes.begin(), bytes.end()};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    auto* battle = new battle::scenario();
    battle->group_count = 2;
    auto* selection = new QN_AI::SelectList(7);
    selection->AddGroup(3);
    selection->AddGroup(5);
    datakit::ObjectStreamWriter manyGroups;
    manyGroups.Record("SelectList", "").Int(281);
    for (int group = 0; group < 281; ++group) {
        manyGroups.Int(group);
    }
    manyGroups.Int(0).Int(-1);
    const datakit::DataSetWriter seeds(argv[1]);
    const bool written =
        seeds.WriteFile("battle-and-selection", StreamOf({battle, selection})) &&
        seeds.WriteFile("group-count-281",
                        datakit::ObjectStreamWriter().Record("scenario", "").Int(0).Int(281).Bytes()) &&
        seeds.WriteFile("selection-281-groups", manyGroups.Bytes()) &&
        seeds.WriteFile("selection-cut-short",
                        datakit::ObjectStreamWriter().Record("SelectList", "").Int(3).Int(3).Int(5).Bytes());
    return written ? 0 : 1;
}
