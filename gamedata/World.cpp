/*
 * Finds which battle map a path belongs to by searching its file name for an entry of a fixed
 * table, and turns the resulting number back into a display name. The path constructor works the
 * number out once; after that the object only keeps it, streams it and reports it. The .wld and
 * .cov names come from the stored path instead, so they work for a map the table does not know.
 */
#include "gamedata/World.h"

#include "gamedata/GameSystemLog.h"
#include "util/ClassRegistry.h"

#include <array>

namespace RV_GameSystem {
namespace {

struct WorldNames {
    // Code page 1252: world 0's display name holds the right single quotation mark, 0x92.
    const char* display;
    // Spelled differently from the display name in places (St Mere Eglise without the full stop,
    // Tilly sur Seulles without hyphens), so NumberFromPath must search for this one.
    const char* fileForm;
};

// The row index is the world number that Write stores, so inserting or moving a row changes the
// meaning of numbers already saved. Raising kWorldCount without adding a row would still compile,
// but leave null pointers in the last entry.
constexpr std::array<WorldNames, World::kWorldCount> kWorldNames = {{
    {"l\x92 Abbaye Blanche", "l' Abbaye Blanche"},
    {"Amfreville", "Amfreville"},
    {"Aquaville", "Aquaville"},
    {"Aurvers", "Aurvers"},
    {"Cabourg", "Cabourg"},
    {"Carentan", "Carentan"},
    {"Chevelier", "Chevelier"},
    {"Colleville", "Colleville"},
    {"Fox Green Beach", "Fox Green"},
    {"Hill 108", "Hill 108"},
    {"Hill 115", "Hill 115"},
    {"Hill 285", "Hill 285"},
    {"Hill 314", "Hill 314"},
    {"le Luzerne", "le Luzerne"},
    {"le Madeleine", "le Madeleine"},
    {"Mortain", "Mortain"},
    {"Montebourg", "Montebourg"},
    {"Tare Green Beach", "Tare Green"},
    {"St. Mere Eglise", "St Mere Eglise"},
    {"St. Marie du Mont", "St Marie du Mont"},
    {"St. Come du Mont", "St Come du Mont"},
    {"St. Clair", "St Clair"},
    {"Villers Fossard", "Villers Fossard"},
    {"Vire River", "Vire River"},
    {"Baron", "Baron"},
    {"Cruelly", "Cruelly"},
    {"Pegasus Bridge", "Pegasus Bridge"},
    {"Horsa Bridge", "Horsa Bridge"},
    {"Merville", "Merville"},
    {"King Beach", "King Beach"},
    {"Tourville", "Tourville"},
    {"Odon River", "Odon River"},
    {"Tilly-sur-Seulles", "Tilly sur Seulles"},
    {"Lingevres", "Lingevres"},
    {"Villers-Bocage", "Villers Bocage"},
    {"Authie", "Authie"},
    {"Buron", "Buron"},
    {"Bretteville", "Bretteville"},
    {"Courseulles", "Courseulles"},
    {"Putot", "Putot"},
    {"Merderet", "Merderet"},
}};

constexpr int kNumberBytes = 4;

// Initialised for its side effect alone: the registration runs during static initialisation, and
// the 0 is not used.
[[maybe_unused]] const int registered = RegisterClass_World();

bool IsWorld(std::int32_t number) {
    return number >= 0 && number < World::kWorldCount;
}

} // namespace

int RegisterClass_World() {
    QN_Util::ClassRegistry::Register(World::classInfo.name, QN_Util::CreateObject<World>);
    return 0;
}

World::World(const QN_Util::String& path) : number_(NumberFromPath(path)) {
    SetName(path.StripExtension());
}

void World::Read(QN_Util::ObjectStream& stream) {
    Object::Read(stream);
    stream.ReadDword(number_);
    // A stored 41 becomes -1 here, so GetDisplayName falls back on the file name instead of
    // logging an unknown world.
    if (!IsWorld(number_)) {
        number_ = kNoWorld;
    }
}

void World::Write(QN_Util::ObjectStream& stream) const {
    Object::Write(stream);
    stream.WriteDword(number_);
}

int World::GetMemorySize() const {
    return Object::GetMemorySize() + kNumberBytes;
}

int World::GetSerializedSize() const {
    return Object::GetSerializedSize() + kNumberBytes;
}

QN_Util::String World::GetDisplayName() const {
    return number_ == kNoWorld ? GetName().GetFileName() : DisplayNameOfNumber(number_);
}

QN_Util::String World::GetWorldFileName() const {
    return GetName().GetFileName() + ".wld";
}

QN_Util::String World::GetWorldFilePath() const {
    return GetName() + ".wld";
}

QN_Util::String World::GetCoverFileName() const {
    return GetName().GetFileName() + ".cov";
}

QN_Util::String World::GetCoverFilePath() const {
    return GetName() + ".cov";
}

std::int32_t World::NumberFromPath(const QN_Util::String& path) {
    const QN_Util::String fileName = path.GetFileName();
    for (std::int32_t number = 0; number < kWorldCount; ++number) {
        int position = 0;
        // The first match wins, so table order would decide between two forms found in one name. A
        // file name holding "hill 285" gives 11.
        if (fileName.Find(position, kWorldNames[static_cast<std::size_t>(number)].fileForm, false)) {
            return number;
        }
    }
    return kNoWorld;
}

QN_Util::String World::DisplayNameOfNumber(std::int32_t number) {
    if (!IsWorld(number)) {
        GameSystemLog(QN_Util::String("GS Warning: Unknown world name \"") + QN_Util::String::FromInt(number) + "\"");
        return QN_Util::String();
    }
    return kWorldNames[static_cast<std::size_t>(number)].display;
}

} // namespace RV_GameSystem
