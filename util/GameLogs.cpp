/*
 * Forwards each call to one of two TextLog objects, one for the game log and one for the animation
 * log. Both are function-local statics, made on first use, so no start-up order between source
 * files matters to them.
 */
#include "util/GameLogs.h"

#include "util/TextLog.h"

namespace QN_Util {
namespace {

TextLog& GameLog() {
    static TextLog log("game_log.txt", "Open game log.", "Close game log.");
    return log;
}

TextLog& AnimInfoLog() {
    static TextLog log("anim_info.txt", "Open anim info.", "Close anim info.");
    return log;
}

} // namespace

void OpenGameLog() {
    GameLog().Open();
}

void WriteGameLog(std::string_view message) {
    GameLog().Write(message);
}

void CloseGameLog() {
    GameLog().Close();
}

void OpenAnimInfoLog() {
    AnimInfoLog().Open();
}

void WriteAnimInfoLog(std::string_view message) {
    AnimInfoLog().Write(message);
}

void CloseAnimInfoLog() {
    AnimInfoLog().Close();
}

} // namespace QN_Util
