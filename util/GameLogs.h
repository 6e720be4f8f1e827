#pragma once

#include <string_view>

namespace QN_Util {

// The game-event log "game_log.txt" and the animation log "anim_info.txt" (see TextLog). Nothing in the
// game writes to them; they are kept for tracing.

void OpenGameLog();
void WriteGameLog(std::string_view message);
void CloseGameLog();
void OpenAnimInfoLog();
void WriteAnimInfoLog(std::string_view message);
void CloseAnimInfoLog();

} // namespace QN_Util
