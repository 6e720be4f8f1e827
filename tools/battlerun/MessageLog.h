#pragma once

#include "battle/records/BattleMessages.h"
#include "tools/battlerun/ScriptedBattle.h"

#include <cstdint>

namespace battlerun {

// With the switch "--messages" (a testing switch the game never sets) the run prints every message the battle posts,
// for either side, as it is posted and whether a player's screen would show it or not:
//   "BattleRun: step <n> message <type> of <kind> <index>, side <side>: <line>"
// the kind being what the type concerns (side, group, soldier or vehicle, its team record), so that a man or a group
// told of twice shows as two lines of one type and index. The log prints while it is installed as the battle's
// event log, under the step the run has reached.
class MessageLog : public battle::BattleEventLog {
public:
    MessageLog(const ScriptedBattle& run, ScriptedBattle::Report print);

    void heard(std::int32_t type, std::int32_t subject, battle::Side side, const QN_Util::String& line) override;

private:
    const ScriptedBattle& run_;
    ScriptedBattle::Report print_;
};

} // namespace battlerun
