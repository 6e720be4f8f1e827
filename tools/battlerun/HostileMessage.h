#pragma once

#include "tools/battlerun/HeadlessGame.h"
#include "tools/battlerun/NetworkRole.h"

#include <string>

namespace QN_Net {
class NetManager;
}

namespace battlerun {

// One message no sound machine sends, posted once the session reaches the lobby, so that a test can watch the other
// run cut this one off:
//   frame  bytes that read as no message (either role);
//   order  an event a client may not put in its frame, the generators' seed (a client);
//   name   a file the client never asked for, named out of the mission folders with "..\" (a host);
//   count  a file whose byte count, 16 MB, is far beyond the bytes the message holds (a host);
//   medal  a medal in the host's name for a soldier of the other player's side, sent in the debriefing rather than
//          the lobby (either role; see NetworkDebriefing.h).
enum class HostileMessage { None, Frame, Order, Name, Count, Medal };

// The file name the hostile transfer carries: it would land in the install folder's parent.
inline constexpr const char* kHostileFileName = "game\\battles\\..\\..\\..\\escaped.btl";

// Takes "--hostile <kind>" from the front of the arguments; false with a message for an unknown kind.
bool TakeHostileSwitch(int& argc, char**& argv, HostileMessage& kind, std::string& message);
// Whether the role can send that kind; a message saying which role it needs when not.
bool HostileFitsRole(HostileMessage kind, const NetworkRole& role, std::string& message);
// Sends the message in a lobby frame of its own and steps until the other machine has answered that frame or cut this
// one off (at most a minute): the battle's start follows in a later frame, so that a cut leaves both machines in the
// lobby, agreeing that no battle began, whether or not the other could read the frame at all.
void SendHostileMessage(HostileMessage kind, HeadlessGame& game, QN_Net::NetManager& manager);

} // namespace battlerun
