#pragma once

#include "screens/EditorBattle.h"
#include "util/String.h"

#include <string>

namespace RVI {
class CMapManager;
}

namespace screens {

inline constexpr const char* kCustomBattleFolder = "game\\save\\custombattles\\";
inline constexpr const char* kStockBattleFolder = "game\\battles\\";

// The file a typed save name names: the custom-battle folder, the name without the part from its last '.', and
// ".btl". Names differing only in letter case name one file.
QN_Util::String CustomBattlePath(const QN_Util::String& name);

// Writes the battle under edit, with the squares and locations of the map, as the custom battle of that name. The
// file is written whole beside its place and then put in place of any old one, so that a failure leaves the old
// file as it was. Answers why nothing was saved, in words for the player; empty when saved. A name holding no
// letter, a folder sign, or a text the file cannot hold (a double quote or a line break) saves nothing.
std::string SaveBattle(const EditorBattle& battle, const RVI::CMapManager& maps, const QN_Util::String& name);

// The world's map in cells, for a world named in any letter case (a folder listing gives the names as they lie on
// the disk): `worldName` becomes the name "data\MapSize.txt" gives it. False when the world has no size there.
bool SizeWorldMap(const QN_Util::String& name, QN_Util::String& worldName, std::int32_t& columns, std::int32_t& rows);

enum class BattleRead {
    kRead,
    // The file cannot be parsed: nothing changes, and the player is not told.
    kUnreadable,
    // The file names no world of a known size: nothing changes, and the player is told why.
    kRefused,
};

// Reads a battle file into the battle under edit, sizing the map to its world and placing its squares and
// locations there; locations whose control is not 0, 1 or 2 are dropped with a line in the game system's log.
// `fault` says why a file is refused.
BattleRead LoadBattle(EditorBattle& battle, RVI::CMapManager& maps, const QN_Util::String& path, std::string& fault);

} // namespace screens
