#include "tools/battlerun/MessageLog.h"

#include <string>
#include <utility>

namespace battlerun {
namespace {

// What an event of the type concerns, by the ranges of the battle's event kinds.
const char* SubjectKind(std::int32_t type) {
    namespace message = battle::battle_message;
    if (type < message::kGroupBroken) {
        return "side";
    }
    if (type < message::kWounded) {
        return "group";
    }
    return type < message::kVehicleDamaged ? "soldier" : "vehicle";
}

} // namespace

MessageLog::MessageLog(const ScriptedBattle& run, ScriptedBattle::Report print) : run_(run), print_(std::move(print)) {}

void MessageLog::heard(std::int32_t type, std::int32_t subject, battle::Side side, const QN_Util::String& line) {
    print_("BattleRun: step " + std::to_string(run_.Step()) + " message " + std::to_string(type) + " of " +
           SubjectKind(type) + " " + std::to_string(subject) + ", side " + std::to_string(side) + ": " +
           line.ToChars());
}

} // namespace battlerun
