/*
 * Holds the interface texts in a compile-time table sorted by id and finds one by binary search,
 * copying it into the caller's buffer with a terminator. String::FromResource adds the language's
 * offset to the id before it calls in, so the lookup itself knows nothing of languages.
 */
#include "util/StringTable.h"

#include <algorithm>
#include <string_view>

namespace QN_Util {
namespace {

// The view points at a string literal, which lives as long as the program, and carries its length,
// so the lookup never has to search for the end of a text.
struct StringTableEntry {
    int id;
    std::u16string_view text;
};

// Sorted by id. The French and Russian blocks hold only their markers: nothing selects those languages.
constexpr StringTableEntry kEntries[] = {
    {1, u"TAVO"},
    {2, u"TAVO Demo Version"},
    {3, u"Major Defeat"},
    {4, u"Minor Defeat"},
    {5, u"Draw"},
    {6, u"Minor Victory"},
    {7, u"Major Victory"},
    {8, u"Axis Soldiers Killed or Captured"},
    {9, u"Allied Soldiers Killed or Captured"},
    {10, u"Axis Tanks Destroyed"},
    {11, u"Allied Tanks Destroyed"},
    {12, u"Axis Guns Destroyed"},
    {13, u"Allied Guns Destroyed"},
    {14, u"Waiting for other player.  Pressing cancel will terminate your game."},
    {15, u"This scenario is invalid - Each side must have at least one playable group."},
    {16, u"This scenario is invalid - Each side must control at least 20 deployment squares."},
    {17, u"This scenario is invalid - There must be at least one victory location."},
    {18, u"The selected scenario file is corrupt and cannot be used."},
    {19, u"METERS"},
    {20, u"Clear"},
    {21, u"Rain"},
    {22, u"Light Fog"},
    {23, u"Heavy Fog"},
    {24, u"Night"},
    {25, u"Snow"},
    {26, u"Good"},
    {27, u"PAUSED"},
    {28, u"System"},
    {29, u"Pvt."},
    {30, u"Cpl."},
    {31, u"Sgt."},
    {32, u"SSt."},
    {33, u"MSt."},
    {34, u"SLt."},
    {35, u"FLt."},
    {36, u"Cpt."},
    {37, u"Sch."},
    {38, u"Ogf."},
    {39, u"Uo."},
    {40, u"Fw."},
    {41, u"Sfw."},
    {42, u"Ltt."},
    {43, u"OLt."},
    {44, u"Hpt."},
    {45, u"System"},
    {46, u"Initializing TCP/IP. Please Wait."},
    {47, u"Failed to create game session."},
    {48, u"System"},
    {49, u"Initializing TCP/IP. Please Wait."},
    {50, u"Failed to create game session."},
    {51, u"Please enter an IP address."},
    {52, u"Please enter a name."},
    {53, u"Initializing TCP/IP. Please Wait."},
    {54, u"Failed to create game session."},
    {55, u"Game full, failed to join."},
    {56, u"Failed to join game session."},
    {57, u"Waiting for remote player..."},
    {58, u"Loading Battlefield..."},
    {59, u"Could not Initialize the 3D Environment."},
    {60, u"Waiting for other player to finish deployment..."},
    {61, u"The host has entered the game scenario screen.  Please wait."},
    {62, u"The host has left the game."},
    {63, u"The client has left the game."},
    {64, u"Data files do not match.  The game will abort."},
    {65, u"Connection lost. Press OK to abort."},
    {66, u"The local and remote versions were not the same. Run the latest patch and try again."},
    {67, u" has joined the game."},
    {68, u" has left the game."},
    {69, u"Please enter a valid IP address"},
    {70, u"Waiting for other player"},
    {71, u"Demo Scenario One"},
    {72, u"Demo Scenario Two"},
    {73, u"144"},
    {74, u"176"},
    {75, u"Allied"},
    {76, u"Axis"},
    {77, u"The battle has begun!"},
    {78, u"The battle has ended!"},
    {79, u" forces captured a victory location!"},
    {80, u" forces lost a victory location!"},
    {81, u" forces captured all victory locations!"},
    {82, u" is broken."},
    {83, u" is routed."},
    {84, u" is rallied."},
    {85, u" has surrendered."},
    {86, u" is berserk."},
    {87, u" is no longer berserk."},
    {88, u" destroys target."},
    {89, u" is destroyed."},
    {90, u"  ignoring order."},
    {91, u" under fire."},
    {92, u" taking losses."},
    {93, u" at objective."},
    {94, u" defending."},
    {95, u" is wounded."},
    {96, u" is incapacitated."},
    {97, u" is dead."},
    {98, u" is low on ammo."},
    {99, u" is out of ammo."},
    {100, u" is damaged."},
    {101, u" is immobilized."},
    {102, u" is destroyed."},
    {103, u" artillery barrage"},
    {104, u" air attack"},
    {105, u" naval barrage"},
    {106, u" called in!"},
    {107, u" incoming!"},
    {108, u" ordered to assault."},
    {109, u" ordered to move."},
    {110, u" ordered to sneak."},
    {111, u" ordered to deploy."},
    {112, u" ordered to defend."},
    {113, u" ordered to attack."},
    {114, u" ordered to fire smoke."},
    {115, u" has triggered a mine!"},
    {116, u" ordered to ambush."},
    {117, u" ordered to hide."},
    {118, u" ambushing."},
    {119, u" hiding."},
    {120, u"Demo Scenario Three"},
    {121, u"186"},
    {122, u"Demo Scenario Four"},
    {123, u"242"},
    {124, u"available string"},
    {125, u"available string"},
    {126, u"FRENCH LANGUAGE OFFSET"},
    {252, u"RUSSIAN LANGUAGE OFFSET"},
};

// The binary search below relies on this order, so an entry put in the wrong place stops the
// build. Two neighbours with the same id would still pass, and the lookup would then find the
// first of them.
static_assert(std::is_sorted(std::begin(kEntries), std::end(kEntries),
                             [](const StringTableEntry& a, const StringTableEntry& b) { return a.id < b.id; }));

} // namespace

// The return value is the entry's length before any cut, so a result not smaller than the buffer's
// size means that the text was shortened. For id 75, "Allied", and a buffer of 4 units, "All" and
// the terminator are written and 6 is returned.
int LoadStringResource(int id, std::span<char16_t> buffer) {
    // There is no room even for the terminator, and the size less one further down would wrap
    // round to a huge count. The answer is 0 even if the id exists.
    if (buffer.empty()) {
        return 0;
    }
    // Written before the search, so that a missing id leaves an empty text rather than the
    // buffer's former contents.
    buffer[0] = u'\0';
    // Finds the first entry whose id is not below the wanted one. In a gap that is a different
    // entry: id 130 lands on 252, the next one held.
    const auto* entry = std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                                         [](const StringTableEntry& e, int wanted) { return e.id < wanted; });
    // The end must be tested first, because an id above 252 gives the end of the table, which may
    // not be read. The second test turns away ids that fall in a gap.
    if (entry == std::end(kEntries) || entry->id != id) {
        return 0;
    }
    // One unit is held back for the terminator, so a buffer of 1025 units takes at most 1024
    // characters. Shorter texts are copied whole.
    const std::size_t copied = std::min(entry->text.size(), buffer.size() - 1);
    std::copy_n(entry->text.begin(), copied, buffer.begin());
    // The views' lengths leave out the literals' own zero, so the terminator has to be added here.
    buffer[copied] = u'\0';
    return static_cast<int>(entry->text.size());
}

} // namespace QN_Util
