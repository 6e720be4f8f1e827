/*
 * Builds a battle from a text file or an object stream and answers queries about its sides,
 * control points, victory locations and texts. A text load runs through LoadExplained, which
 * checks the path and the world, lets one reader after another fill the battle, and finally asks
 * ValidityFault whether the result can be used. The readers share one parser and its selected
 * section, so a section has to be selected before its keys are asked for. Victory locations lie in
 * two parallel vectors that must keep equal length and order. Read, Write and GetSerializedSize
 * depend on one common stream layout.
 */
#include "gamedata/Battle.h"

#include "gamedata/DatabaseLookups.h"
#include "gamedata/GameSystemLog.h"
#include "gamedata/NumberedKeys.h"
#include "util/CheckedTruncation.h"
#include "util/ClassRegistry.h"

#include <algorithm>

namespace RV_GameSystem {
namespace {

using QN_Util::ParserClass;
using QN_Util::ParserKey;
using QN_Util::ParserValue;
using QN_Util::String;

constexpr const char* kVictoryTextFile = "Data\\Base\\VictoryText.txt";
// The keys of a victory section, in the order of side 0's result levels.
constexpr std::array<const char*, kResultLevelCount> kVictoryKeys = {"MAJOR_VICTORY", "MINOR_VICTORY", "DRAW",
                                                                     "MINOR_DEFEAT", "MAJOR_DEFEAT"};
// The highest CONTROL value a victory location may have; 0 and 1 name the sides.
constexpr std::int32_t kNeitherSide = 2;
// Stream bytes: purchase points, the two list counts; a control point; a victory location; a string's count.
constexpr int kFixedBytes = 16;
// Four numbers of 4 bytes: column, row, flag and side. ReadCount measures the bytes left against
// this size, so it has to change together with the fields in Read and Write.
constexpr int kControlPointBytes = 16;
// Five numbers of 4 bytes: column, row, owner, control and point value.
constexpr int kVictoryLocationBytes = 20;
constexpr int kStringCountBytes = 4;
constexpr int kMemoryBytes = 256;

// Initialising this constant makes the registration run at start-up, without a call from
// elsewhere.
[[maybe_unused]] const int registered = RegisterClass_Battle();

// Selects the section as SetKey does and answers it, or null.
ParserKey* Section(ParserClass& file, const String& name) {
    // Callers need both effects: GetValue looks in the selected section, while NumberedValues
    // walks the section returned here.
    return file.SetKey(name) ? file.FindKey(name) : nullptr;
}

// A map coordinate from a vector number, truncated toward zero; numbers beyond the int range stop at its ends, and
// what is no number becomes 0.
MapCell CellOf(const ParserValue& value) {
    // The vector's x gives the column and its z the row; y is ignored. A location of (12.9, 5,
    // 40.2) becomes column 12, row 40.
    return {QN_Util::SaturatedTruncation(value.vector.x), QN_Util::SaturatedTruncation(value.vector.z)};
}

std::string Bracketed(const String& section) {
    return "[" + std::string(section.ToChars()) + "]";
}

// Faults are clauses that can follow other words, as in "failed to load control: it has no
// [CONTROL_0] section".
std::string NoSection(const String& section) {
    return "it has no " + Bracketed(section) + " section";
}

std::string NoKey(const String& section, const char* key) {
    return "its " + Bracketed(section) + " section has no " + key;
}

// The game system's log line of a warning of what the battle file at the path plays otherwise than written.
String LogLineOf(const std::string& warning, const String& path) {
    return String(("GS Warning: " + warning + " in file \"").c_str()) + path + "\"";
}

// A battle names its world file with or without the ".wld" that the map's loading adds; either way the file lies in
// the world folder.
bool NamesWorldFile(const String& text, const World& world) {
    // The second test is for a bare name: it applies only if the world kept the text unchanged as
    // its name, and it then checks the path the world builds from it.
    return IsDefinitionPath(text, DefinitionFile::World) ||
           (text == world.GetName() && IsDefinitionPath(world.GetWorldFilePath(), DefinitionFile::World));
}

// Getters ask this before casting a side to an unsigned index, so that -1 yields an empty answer
// and not a huge index.
bool IsSide(std::int32_t side) {
    return side >= 0 && side < kSideCount;
}

// Reads a count that precedes records of `recordBytes` each; a count the bytes left cannot hold fails the stream.
bool ReadCount(QN_Util::ObjectStream& stream, std::size_t recordBytes, std::int32_t& count) {
    // Dividing the bytes left avoids the overflow that multiplying a large count could cause. With
    // 40 bytes left and records of 16 bytes, a count of 2 passes and 3 fails. The check comes
    // before the caller resizes a vector, so a wild count cannot demand memory for records that
    // the stream does not hold.
    stream.ReadDword(count);
    if (count < 0 || static_cast<std::size_t>(count) > stream.BytesLeft() / recordBytes) {
        stream.Fail();
        return false;
    }
    return !stream.HasFailed();
}

// Reads both sides' victory texts; the fault names the first section or key missing.
bool ReadVictorySections(ParserClass& file, std::array<std::array<String, kResultLevelCount>, kSideCount>& victoryTexts,
                         std::string& fault) {
    for (std::int32_t side = 0; side < kSideCount; ++side) {
        const String section = NumberedName("VICTORY_", side);
        if (!file.SetKey(section)) {
            fault = NoSection(section);
            return false;
        }
        // Texts are stored as they are found. A missing key therefore leaves the earlier texts
        // replaced and the later ones as they were.
        for (int k = 0; k < kResultLevelCount; ++k) {
            const char* key = kVictoryKeys[static_cast<std::size_t>(k)];
            const ParserValue* text = file.GetValue(key);
            if (text == nullptr) {
                fault = NoKey(section, key);
                return false;
            }
            // Both sides' texts stand under side 0's level: side 1's major victory is side 0's major defeat.
            const int level = side == 0 ? k : kMajorDefeat - k;
            // For side 1 the level is mirrored: its MINOR_VICTORY, k = 1, lands on level 3, and
            // its DRAW, k = 2, stays on level 2.
            victoryTexts[static_cast<std::size_t>(side)][static_cast<std::size_t>(level)] = text->text;
        }
    }
    return true;
}

} // namespace

// The result carries no information; it exists so that a constant's initialiser can make the call.
int RegisterClass_Battle() {
    QN_Util::ClassRegistry::Register(Battle::classInfo.name, Battle::CreateFromStream);
    return 0;
}

// Gives the class registry an empty battle, whose contents come from a later Read.
QN_Util::Object* Battle::CreateFromStream() {
    return new Battle();
}

// LoadExplained only collects its log lines. Writing them here lets LoadFault run the same load
// without sending them to the log. They are written for a refused battle too.
QN_Util::RefPtr<Battle> Battle::Load(const String& path, ScenarioKind kind) {
    std::string fault;
    std::vector<String> log;
    QN_Util::RefPtr<Battle> battle = LoadExplained(path, kind, fault, log);
    for (const String& line : log) {
        GetGSDebugLog().Write(line);
    }
    return battle;
}

// Performs the whole load and throws the battle away; an empty answer means that the battle loads.
// Warnings alone do not make it non-empty.
std::string Battle::LoadFault(const String& path, ScenarioKind kind) {
    std::string fault;
    std::vector<String> log;
    LoadExplained(path, kind, fault, log);
    return fault;
}

// Copies only the wording and leaves out the log line stored beside it. Warnings about locations
// off the map are kept separately, in setUpWarnings_.
std::vector<std::string> Battle::GetLoadWarnings() const {
    std::vector<std::string> words;
    for (const LoadWarning& warning : loadWarnings_) {
        words.push_back(warning.words);
    }
    return words;
}

// Failures come in two grades. A bad path, an unreadable file or an unacceptable world ends the
// load at once with a fault. Once the battle object exists, a failing reader only adds a warning,
// and the load is refused only if ValidityFault finds the result unusable.
QN_Util::RefPtr<Battle> Battle::LoadExplained(const String& path, ScenarioKind kind, std::string& fault,
                                              std::vector<String>& log) {
    ParserClass file;
    if (!IsDefinitionPath(path, DefinitionFile::Battle)) {
        fault = "it lies outside the battle folders";
        return {};
    }
    if (!file.ParseFile(path)) {
        fault = "it cannot be opened";
        return {};
    }
    if (!file.SetKey("Environment")) {
        // A file of no lines, or of bytes without a line break, holds no section at all.
        fault = file.GetKeyCount() == 0 ? "it holds no section: it is empty or not a text file"
                                        : "it has no [Environment] section";
        return {};
    }
    const ParserValue* worldFile = file.GetValue("WORLDFILE");
    if (worldFile == nullptr || worldFile->text.IsEmpty()) {
        fault = "it names no world: its [Environment] section has no WORLDFILE";
        return {};
    }
    // The world file is opened by name when the battle's map loads: it must be one of the game's worlds.
    QN_Util::RefPtr<World> world(new World(worldFile->text));
    if (!NamesWorldFile(worldFile->text, *world)) {
        log.push_back(String("GS Warning: Refused world file outside the world folder in file \"") + path);
        fault = "it names a world file outside models\\world\\";
        return {};
    }
    QN_Util::RefPtr<Battle> battle(new Battle(path, kind));
    battle->world_ = world;
    // A reader that fails keeps what it read before, and the loading goes on.
    std::string groupsFault;
    std::string controlFault;
    // Shared by the readers whose faults serve only for a warning; a reader that fails sets it
    // before returning. The group and control faults have strings of their own because they are
    // needed again at the end to explain an invalid battle.
    std::string readerFault;
    if (!battle->ReadGroupLists(file, groupsFault)) {
        battle->WarnOfFailedReader("group lists", groupsFault);
    }
    // The result needs no test, since this reader has no failing case. It must run before
    // UnfieldedSide compares the points with group costs.
    battle->ReadPurchasePoints(file);
    if (!battle->ReadControlPoints(file, controlFault)) {
        battle->WarnOfFailedReader("control", controlFault);
    }
    if (!battle->ReadVictoryLocations(file, readerFault)) {
        battle->WarnOfFailedReader("victory locations", readerFault);
    }
    if (!battle->ReadBriefingTexts(file, readerFault)) {
        battle->WarnOfFailedReader("briefing text", readerFault);
    }
    if (!battle->ReadVictoryTexts(file, readerFault)) {
        battle->WarnOfFailedReader("victory text", readerFault);
    }
    // Judged only after the readers are done, because a reader that failed halfway may still have
    // left enough for a playable battle.
    const std::string invalid = battle->ValidityFault();
    if (invalid.empty() && kind == kBattleFile) {
        // Valid all the same: the battle is played, and a side without a group is broken from the start.
        const std::string unfielded = battle->UnfieldedSide();
        if (!unfielded.empty()) {
            battle->WarnOfReading(unfielded);
        }
    }
    // Copied before the invalid battle is turned away, so that the log also tells what went wrong
    // with a refused file.
    for (const LoadWarning& warning : battle->loadWarnings_) {
        log.push_back(warning.logLine);
    }
    if (!invalid.empty()) {
        // Without its group or control sections a side has nothing: the section missing says best what to mend.
        fault = !groupsFault.empty() ? groupsFault : !controlFault.empty() ? controlFault : invalid;
        log.push_back(String("GS Warning: File \"") + path + "\" is invalid.");
        return {};
    }
    return battle;
}

// The two texts differ on purpose of use: the words carry the fault, while the log line names just
// the reader and the file.
void Battle::WarnOfFailedReader(const std::string& reader, const std::string& fault) {
    loadWarnings_.push_back({"failed to load " + reader + ": " + fault,
                             String(("GS Warning: Failed to load " + reader + " in file \"").c_str()) + GetFileName()});
}

// Here the same words serve both the warning list and the log line, which adds the file name.
void Battle::WarnOfReading(const std::string& words) {
    loadWarnings_.push_back({words, LogLineOf(words, GetFileName())});
}

// Answers the first fault found, or an empty string for a usable battle. Side 0 is examined before
// side 1, so when both sides are at fault only side 0 is named.
std::string Battle::ValidityFault() const {
    if (!world_) {
        return "it names no world";
    }
    for (std::int32_t side = 0; side < kSideCount; ++side) {
        const auto s = static_cast<std::size_t>(side);
        // One group in either list is enough. Ids without a group record were skipped while
        // reading, so a side that lists only such ids counts as having none.
        if (forceGroups_[s].GetTotal() < 1 && reserveGroups_[s].GetTotal() < 1) {
            return "side " + std::to_string(side) + " has no group of a known type in its force or reserve";
        }
        // Both sides' points share one vector, so they have to be counted by their side.
        const auto points = std::count_if(controlPoints_.begin(), controlPoints_.end(),
                                          [side](const ControlPoint& point) { return point.side == side; });
        if (points < kMinControlPointsPerSide) {
            return "side " + std::to_string(side) + " has " + std::to_string(points) + " control points of the " +
                   std::to_string(kMinControlPointsPerSide) + " a side needs";
        }
    }
    return {};
}

// Names the first side that could not put a single group on the map, or answers an empty string. A
// reserve group settles the matter without any purchase.
std::string Battle::UnfieldedSide() const {
    for (std::int32_t side = 0; side < kSideCount; ++side) {
        const auto s = static_cast<std::size_t>(side);
        if (reserveGroups_[s].GetTotal() > 0) {
            continue;
        }
        const RVI::GroupList& forSale = forceGroups_[s];
        // Looking at the cheapest group is enough: with 50 points and a cheapest cost of 60, every
        // other group is out of reach too. The test for an empty list comes first, so the cheapest
        // entry is asked only of a list that has one.
        if (forSale.IsEmpty() || RVI::GetGroupTypeCost(forSale.GetCheapestEntry().groupType) > purchasePoints_[s]) {
            return "side " + std::to_string(side) + " can field no group: it has no reserve, and its " +
                   std::to_string(purchasePoints_[s]) + " purchase points buy none of its groups";
        }
    }
    return {};
}

// Fills the same texts as ReadVictoryTexts, but from the common file. The fault's wording is
// dropped and only success or failure is reported; texts stored before a failure remain.
bool Battle::LoadDefaultVictoryTexts() {
    ParserClass file;
    if (!file.ParseFile(kVictoryTextFile)) {
        return false;
    }
    std::string fault;
    return ReadVictorySections(file, victoryTexts_, fault);
}

void Battle::ClearGroupLists() {
    for (std::size_t side = 0; side < kSideCount; ++side) {
        reserveGroups_[side].Clear();
        forceGroups_[side].Clear();
    }
}

// Fills one list per side from the [GROUPS_n] sections. The count key limits which numbered ids
// are taken. A missing section ends the pass with a fault, whereas a missing count merely adds
// nothing for that side.
bool Battle::ReadGroupPass(ParserClass& file, const char* countKey, const char* idPrefix,
                           std::array<RVI::GroupList, kSideCount>& lists, std::string& fault) {
    const String prefix(idPrefix);
    for (std::int32_t side = 0; side < kSideCount; ++side) {
        const String name = NumberedName("GROUPS_", side);
        ParserKey* section = Section(file, name);
        if (section == nullptr) {
            fault = NoSection(name);
            return false;
        }
        const ParserValue* count = file.GetValue(countKey);
        if (count == nullptr) {
            continue;
        }
        for (const auto& [number, id] : NumberedValues(*section, prefix.Text(), count->intValue)) {
            // The file names a group type by id, but the lists hold its index among the group
            // records. A negative index means that no record has the id.
            const std::int32_t groupType = FindGroupIndex(id->intValue);
            if (groupType >= 0) {
                lists[static_cast<std::size_t>(side)].AddGroup(groupType);
            } else {
                WarnOfReading(Bracketed(name) + " " + NumberedName(idPrefix, number).ToChars() + " names group type " +
                              std::to_string(id->intValue) + ", which no group record has: it is skipped");
            }
        }
    }
    return true;
}

bool Battle::ReadReserveGroups(ParserClass& file, std::string& fault) {
    return ReadGroupPass(file, "NUM_RESERVE", "RESERVE_ID_", reserveGroups_, fault);
}

bool Battle::ReadForceGroups(ParserClass& file, std::string& fault) {
    return ReadGroupPass(file, "NUM_GROUPS", "GROUP_ID_", forceGroups_, fault);
}

bool Battle::ReadGroupLists(ParserClass& file, std::string& fault) {
    // The passes only add to the lists, so without clearing, a second read would pile onto the
    // first. Reserves are read before forces; if the reserve pass fails, the force pass is not run
    // and the force lists stay empty.
    ClearGroupLists();
    return ReadReserveGroups(file, fault) && ReadForceGroups(file, fault);
}

void Battle::ClearPurchasePoints() {
    purchasePoints_.fill(0);
}

// A side whose key is missing keeps the 0 set by the clearing, so the answer is true in every
// case.
bool Battle::ReadPurchasePoints(ParserClass& file) {
    ClearPurchasePoints();
    for (std::int32_t side = 0; side < kSideCount; ++side) {
        file.SetKey("MISCELLANEOUS");
        const String key = NumberedName("PURCHASE_POINTS_", side);
        if (const ParserValue* points = file.GetValue(key)) {
            purchasePoints_[static_cast<std::size_t>(side)] =
                IntegerOf(*points, "[MISCELLANEOUS] " + std::string(key.ToChars()));
        }
    }
    return true;
}

void Battle::ClearControlPoints() {
    controlPoints_.clear();
}

// Fills one vector with side 0's points first and side 1's after them. If side 1's section is
// missing, side 0's points remain, and ValidityFault then decides whether the battle can stand.
bool Battle::ReadControlPoints(ParserClass& file, std::string& fault) {
    ClearControlPoints();
    for (std::int32_t side = 0; side < kSideCount; ++side) {
        const String name = NumberedName("CONTROL_", side);
        ParserKey* section = Section(file, name);
        if (section == nullptr) {
            fault = NoSection(name);
            return false;
        }
        const ParserValue* count = file.GetValue("NUM_CONTROL");
        if (count == nullptr) {
            continue;
        }
        for (const auto& [number, location] : NumberedValues(*section, u"LOCATION_", count->intValue)) {
            const MapCell cell = CellOf(*location);
            // Each point carries its side because the vector mixes both; a point from a text file
            // starts with flag 1.
            controlPoints_.push_back({cell.column, cell.row, 1, side});
        }
    }
    return true;
}

void Battle::ClearVictoryLocations() {
    victoryLocationCells_.clear();
    victoryLocations_.clear();
}

// Stops at the first faulty location but keeps those before it. If VLOC_2 lacks its CONTROL,
// locations 0 and 1 stay, complete in both vectors.
bool Battle::ReadVictoryLocations(ParserClass& file, std::string& fault) {
    ClearVictoryLocations();
    const String locations("VICTORY_LOCATIONS");
    if (!file.SetKey(locations)) {
        fault = NoSection(locations);
        return false;
    }
    const ParserValue* count = file.GetValue("NUM_VLOCS");
    if (count == nullptr) {
        fault = NoKey(locations, "NUM_VLOCS");
        return false;
    }
    // Each location's section must be there, so the walk ends at the file's sections whatever the count.
    for (std::int32_t i = 0; i < count->intValue; ++i) {
        const String name = NumberedName("VLOC_", i);
        if (!file.SetKey(name)) {
            fault = NoSection(name) + " of the " + std::to_string(count->intValue) + " locations NUM_VLOCS gives";
            return false;
        }
        const ParserValue* location = file.GetValue("LOCATION");
        // A missing LOCATION is no fault and yields a default cell, unlike a missing CONTROL or
        // POINT_VALUE.
        const MapCell cell = location != nullptr ? CellOf(*location) : MapCell{};
        const ParserValue* control = file.GetValue("CONTROL");
        if (control == nullptr) {
            fault = NoKey(name, "CONTROL");
            return false;
        }
        if (control->intValue < 0 || control->intValue > kNeitherSide) {
            fault = "its " + Bracketed(name) + " section's CONTROL is " + std::to_string(control->intValue) +
                    ", not 0, 1 or 2";
            return false;
        }
        const ParserValue* pointValue = file.GetValue("POINT_VALUE");
        if (pointValue == nullptr) {
            fault = NoKey(name, "POINT_VALUE");
            return false;
        }
        // Both vectors grow together, and only after the checks above, so an index means the same
        // location in each. Owner and control start out equal.
        victoryLocationCells_.push_back(cell);
        victoryLocations_.push_back(
            {control->intValue, control->intValue, IntegerOf(*pointValue, Bracketed(name) + " POINT_VALUE")});
    }
    return true;
}

// Needs the map's size, so it is a step apart from the load. It closes the gaps in place: if
// location 1 of 0, 1 and 2 is off the map, location 2 moves to index 1. Indexes taken before the
// call may therefore name another location afterwards.
void Battle::DropVictoryLocationsOffMap(std::int32_t columns, std::int32_t rows) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < victoryLocations_.size(); ++i) {
        const MapCell cell = victoryLocationCells_[i];
        // Cells count from 0, so a map of 100 columns takes columns 0 to 99.
        if (cell.column >= 0 && cell.column < columns && cell.row >= 0 && cell.row < rows) {
            // The write position cannot run ahead of i, so no location is overwritten before it
            // has been looked at.
            victoryLocationCells_[kept] = cell;
            victoryLocations_[kept] = victoryLocations_[i];
            ++kept;
            continue;
        }
        const std::string warning = "victory location " + std::to_string(i) + " at (" + std::to_string(cell.column) +
                                    ", " + std::to_string(cell.row) + ") lies off the map of " +
                                    std::to_string(columns) + " x " + std::to_string(rows) + " cells: it is dropped";
        // Written to the log directly, as the lines that Load passes on were collected earlier.
        // The number is the location's index before any gap was closed.
        GetGSDebugLog().Write(LogLineOf(warning, GetFileName()));
        setUpWarnings_.push_back(warning);
    }
    victoryLocationCells_.resize(kept);
    victoryLocations_.resize(kept);
}

bool Battle::ReadBriefingTexts(ParserClass& file, std::string& fault) {
    const String section("BRIEFING_TEXT");
    if (!file.SetKey(section)) {
        fault = NoSection(section);
        return false;
    }
    for (std::int32_t side = 0; side < kSideCount; ++side) {
        const String key = NumberedName("BRIEFING_", side);
        const ParserValue* text = file.GetValue(key);
        if (text == nullptr) {
            fault = NoKey(section, key.ToChars());
            return false;
        }
        // Longer texts are cut to the limit and not refused. Side 0's text is already stored if
        // side 1's key turns out to be missing.
        briefingTexts_[static_cast<std::size_t>(side)] =
            text->text.Length() > kMaxBriefingLength ? text->text.Mid(0, kMaxBriefingLength) : text->text;
    }
    return true;
}

bool Battle::ReadVictoryTexts(ParserClass& file, std::string& fault) {
    return ReadVictorySections(file, victoryTexts_, fault);
}

// Passes on the parser's number unchanged and adds a warning if the written number did not fit, so
// that the file's author learns which value is really played. The place given by the caller opens
// the warning.
std::int32_t Battle::IntegerOf(const ParserValue& value, const std::string& where) {
    if (value.beyond32Bits) {
        WarnOfReading(where + " lies beyond 32 bits: it counts as " + std::to_string(value.intValue));
    }
    return value.intValue;
}

// Takes the fields in exactly the order Write puts them out. The class name in front of the world
// and of each group list is consumed and compared here, before the object's own Read. A failure
// can leave the battle partly filled, so the caller has to ask the stream whether it failed before
// using it.
void Battle::Read(QN_Util::ObjectStream& stream) {
    Scenario::Read(stream);
    String className;
    stream.ReadString(className);
    if (stream.HasFailed() || className != String(World::classInfo.name)) {
        stream.Fail();
        return;
    }
    world_ = new World();
    world_->Read(stream);
    // A world with neither name nor number means that the battle had none, so the pointer goes
    // back to null. This undoes the empty world that Write puts out through WorldOrNone.
    if (world_->GetName().IsEmpty() && world_->GetNumber() == World::kNoWorld) {
        world_.Reset();
    } else if (!IsDefinitionPath(world_->GetWorldFilePath(), DefinitionFile::World)) {
        // The path gets the same folder check as a WORLDFILE text, because the map's loading opens
        // the world file by name.
        stream.Fail();
        return;
    }
    for (std::size_t side = 0; side < kSideCount; ++side) {
        // The order is reserve, then force, for side 0 and then for side 1. Swapping the two would
        // go unnoticed by the class name check, as both are group lists.
        for (RVI::GroupList* list : {&reserveGroups_[side], &forceGroups_[side]}) {
            stream.ReadString(className);
            if (stream.HasFailed() || className != String(RVI::GroupList::classInfo.name)) {
                stream.Fail();
                return;
            }
            list->Read(stream);
        }
    }
    for (std::int32_t& points : purchasePoints_) {
        stream.ReadDword(points);
    }
    std::int32_t count = 0;
    if (!ReadCount(stream, kControlPointBytes, count)) {
        return;
    }
    controlPoints_.resize(static_cast<std::size_t>(count));
    for (ControlPoint& point : controlPoints_) {
        stream.ReadDword(point.column);
        stream.ReadDword(point.row);
        stream.ReadDword(point.flag);
        stream.ReadDword(point.side);
    }
    if (!ReadCount(stream, kVictoryLocationBytes, count)) {
        return;
    }
    // One count sizes both vectors, since a location's cell and its values lie together in one
    // stream record.
    victoryLocationCells_.resize(static_cast<std::size_t>(count));
    victoryLocations_.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < victoryLocations_.size(); ++i) {
        stream.ReadDword(victoryLocationCells_[i].column);
        stream.ReadDword(victoryLocationCells_[i].row);
        stream.ReadDword(victoryLocations_[i].owner);
        stream.ReadDword(victoryLocations_[i].control);
        stream.ReadDword(victoryLocations_[i].pointValue);
    }
    for (String& text : briefingTexts_) {
        stream.ReadString(text);
    }
    for (auto& sideTexts : victoryTexts_) {
        for (String& text : sideTexts) {
            stream.ReadString(text);
        }
    }
}

// A change to the order or width of a field here has to be repeated in Read, in GetSerializedSize
// and in the byte constants at the top.
void Battle::Write(QN_Util::ObjectStream& stream) const {
    Scenario::Write(stream);
    WorldOrNone().Write(stream);
    for (std::size_t side = 0; side < kSideCount; ++side) {
        reserveGroups_[side].Write(stream);
        forceGroups_[side].Write(stream);
    }
    for (const std::int32_t points : purchasePoints_) {
        stream.WriteDword(points);
    }
    // The count goes ahead of the records, so that Read can check it and size its vector first.
    stream.WriteDword(GetControlPointCount());
    for (const ControlPoint& point : controlPoints_) {
        stream.WriteDword(point.column);
        stream.WriteDword(point.row);
        stream.WriteDword(point.flag);
        stream.WriteDword(point.side);
    }
    stream.WriteDword(GetVictoryLocationCount());
    for (std::size_t i = 0; i < victoryLocations_.size(); ++i) {
        stream.WriteDword(victoryLocationCells_[i].column);
        stream.WriteDword(victoryLocationCells_[i].row);
        stream.WriteDword(victoryLocations_[i].owner);
        stream.WriteDword(victoryLocations_[i].control);
        stream.WriteDword(victoryLocations_[i].pointValue);
    }
    for (const String& text : briefingTexts_) {
        stream.WriteString(text);
    }
    for (const auto& sideTexts : victoryTexts_) {
        for (const String& text : sideTexts) {
            stream.WriteString(text);
        }
    }
}

// Adds up what Write produces without writing it. Six control points and three victory locations,
// for instance, take 6 * 16 + 3 * 20 = 156 bytes on top of the 16 fixed ones. A text counts 4
// bytes for its length plus one per character.
int Battle::GetSerializedSize() const {
    int size = Scenario::GetSerializedSize() + WorldOrNone().GetSerializedSize() + kFixedBytes +
               kControlPointBytes * GetControlPointCount() + kVictoryLocationBytes * GetVictoryLocationCount();
    for (std::size_t side = 0; side < kSideCount; ++side) {
        size += reserveGroups_[side].GetSerializedSize() + forceGroups_[side].GetSerializedSize();
        size += kStringCountBytes + briefingTexts_[side].Length();
        for (const String& text : victoryTexts_[side]) {
            size += kStringCountBytes + text.Length();
        }
    }
    return size;
}

// An estimate, not a measurement: the serialized size is taken as the measure of the lists and
// texts held.
int Battle::GetMemorySize() const {
    return Scenario::GetMemorySize() + kMemoryBytes + GetSerializedSize();
}

// Lets Write and GetSerializedSize treat a battle without a world like any other, so that both
// count the same empty world. The object is shared and constant.
const World& Battle::WorldOrNone() const {
    static const World none;
    return world_ ? *world_ : none;
}

std::uint8_t Battle::GetChecksum() const {
    return GetFileChecksum();
}

// The world getters from here on answer kNoWorld or an empty string if there is no world, which
// can be so after reading from a stream.
std::int32_t Battle::GetWorldNumber() const {
    return world_ ? world_->GetNumber() : World::kNoWorld;
}

// This is the display name, not the name that NamesWorldFile compares.
String Battle::GetWorldName() const {
    return world_ ? world_->GetDisplayName() : String();
}

String Battle::GetWorldFileName() const {
    return world_ ? world_->GetWorldFileName() : String();
}

String Battle::GetWorldFilePath() const {
    return world_ ? world_->GetWorldFilePath() : String();
}

String Battle::GetCoverFileName() const {
    return world_ ? world_->GetCoverFileName() : String();
}

String Battle::GetCoverFilePath() const {
    return world_ ? world_->GetCoverFilePath() : String();
}

// An unknown side gets a shared empty list, so the returned reference is valid for any argument.
// The getters below that return references do the same.
const RVI::GroupList& Battle::GetGroupList(std::int32_t side) const {
    return IsSide(side) ? forceGroups_[static_cast<std::size_t>(side)] : EmptyGroupList();
}

const RVI::GroupList& Battle::GetReserveList(std::int32_t side) const {
    return IsSide(side) ? reserveGroups_[static_cast<std::size_t>(side)] : EmptyGroupList();
}

std::int32_t Battle::GetPurchasePoints(std::int32_t side) const {
    return IsSide(side) ? purchasePoints_[static_cast<std::size_t>(side)] : 0;
}

const ControlPoint& Battle::GetControlPoint(std::int32_t index) const {
    return index >= 0 && index < GetControlPointCount() ? controlPoints_[static_cast<std::size_t>(index)]
                                                        : EmptyControlPoint();
}

// The first match wins: if both sides have a point on the cell, the one stored earlier decides.
// The answer is -1 for a cell without a control point.
std::int32_t Battle::GetControlPointSide(std::int32_t column, std::int32_t row) const {
    const auto found = std::find_if(controlPoints_.begin(), controlPoints_.end(), [&](const ControlPoint& point) {
        return point.column == column && point.row == row;
    });
    return found != controlPoints_.end() ? found->side : -1;
}

// Takes the same index as GetVictoryLocation, which gives the values belonging to this cell.
const MapCell& Battle::GetVictoryLocationPosition(std::int32_t index) const {
    return index >= 0 && index < GetVictoryLocationCount() ? victoryLocationCells_[static_cast<std::size_t>(index)]
                                                           : EmptyMapCell();
}

const VictoryLocation& Battle::GetVictoryLocation(std::int32_t index) const {
    return index >= 0 && index < GetVictoryLocationCount() ? victoryLocations_[static_cast<std::size_t>(index)]
                                                           : EmptyVictoryLocation();
}

const String& Battle::GetBriefingText(std::int32_t side) const {
    return IsSide(side) ? briefingTexts_[static_cast<std::size_t>(side)] : EmptyText();
}

// The level is counted from side 0's view for both sides: asking for side 1 with kMajorDefeat
// gives the text of side 1's own MAJOR_VICTORY.
const String& Battle::GetVictoryText(std::int32_t side, ResultLevel level) const {
    return IsSide(side) && IsResultLevel(level)
               ? victoryTexts_[static_cast<std::size_t>(side)][static_cast<std::size_t>(level)]
               : EmptyText();
}

// Adds to the list and leaves the names already in it alone.
void Battle::AddFileNames(std::vector<String>& names) const {
    names.push_back(GetFileName());
}

// The empty objects are built on first use and last until the program ends, so references to them
// may be kept. Being constant and shared, they cannot pick up values from one caller and show them
// to another.
const RVI::GroupList& Battle::EmptyGroupList() {
    static const RVI::GroupList empty;
    return empty;
}

const ControlPoint& Battle::EmptyControlPoint() {
    static const ControlPoint empty;
    return empty;
}

const MapCell& Battle::EmptyMapCell() {
    static const MapCell empty;
    return empty;
}

const VictoryLocation& Battle::EmptyVictoryLocation() {
    static const VictoryLocation empty;
    return empty;
}

const String& Battle::EmptyText() {
    static const String empty;
    return empty;
}

} // namespace RV_GameSystem
