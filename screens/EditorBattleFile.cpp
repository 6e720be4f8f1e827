/*
 * Writes the battle under edit to a text file of sections and keys, and reads such a file back.
 * SaveBattle turns the typed name into a path, gathers the success of its writes in one
 * BattleLines and puts the finished file in place by a rename. LoadBattle settles the world and
 * its size first and only then overwrites the battle and the map. Squares and victory locations
 * travel through the cells of the map manager, the rest through EditorBattle. Key names are
 * spelled separately for writing and reading, so a change to one needs the other.
 */
#include "screens/EditorBattleFile.h"

#include "ai/MapManager.h"
#include "battle/MapSize.h"
#include "battle/records/GroupTypes.h"
#include "gamedata/DatabaseLookups.h"
#include "gamedata/GameSystemLog.h"
#include "gamedata/NumberedKeys.h"
#include "gamedata/ScenarioPaths.h"
#include "platform/fs/FileSystem.h"
#include "screens/EditorTexts.h"
#include "util/CheckedTruncation.h"
#include "util/KeyFileWriter.h"
#include "util/ParserClass.h"

namespace screens {
namespace {

using QN_Util::ParserClass;
using QN_Util::ParserKey;
using QN_Util::ParserValue;
using QN_Util::String;

constexpr const char* kWorldFolder = "models\\world\\";
constexpr const char* kWorldExtension = ".wld";
constexpr std::int32_t kLastControl = 2;

String Numbered(const char* prefix, std::size_t number) {
    return RV_GameSystem::NumberedName(prefix, static_cast<std::int32_t>(number));
}

bool IsControl(std::int32_t control) {
    return control >= 0 && control <= kLastControl;
}

// The world's name from a battle file's WORLDFILE: the file of the world folder, or a bare name as the game also
// takes it; empty for anything else.
String WorldNameOf(const String& worldFile) {
    const bool bare = worldFile.Text().find_first_of(u"\\/:") == std::u16string::npos;
    if (!bare && !RV_GameSystem::IsDefinitionPath(worldFile, RV_GameSystem::DefinitionFile::World)) {
        return {};
    }
    const String name = worldFile.GetFileName();
    // The ending is compared in lower case and cut: Ridge.WLD has 9 characters, the last four
    // match, and Mid(0, 5) leaves Ridge. A name of four characters or fewer is kept whole, so .wld
    // alone isn't cut to nothing.
    const bool hasExtension = name.Length() > 4 && name.Mid(name.Length() - 4, 4).ToLower() == String(kWorldExtension);
    return hasExtension ? name.Mid(0, name.Length() - 4) : name;
}

// The writer's lines one after another; the first refused line fails the whole file.
class BattleLines {
public:
    explicit BattleLines(QN_Util::KeyFileWriter& writer) : writer_(writer) {}

    void Section(const String& name) { Check(writer_.WriteSection(name)); }
    void Int(const String& key, std::int32_t value) { Check(writer_.WriteInt(key, value)); }
    void Text(const String& key, const String& text) { Check(writer_.WriteText(key, text)); }
    void Cell(const String& key, const RVI::CMapCell& cell) {
        // A cell is stored as a vector with its column in x and its row in z, y staying 0; CellOf
        // reads it back the same way.
        Check(writer_.WriteVector(key, static_cast<float>(cell.GetColumn()), 0.0f, static_cast<float>(cell.GetRow())));
    }
    void Comment(const String& text) { Check(writer_.WriteComment(text)); }
    void EndLine() { Check(writer_.EndLine()); }
    // The write has already been tried when this runs, so lines after a refused one still go to
    // the writer, but ok_ never returns to true.
    void Check(bool written) { ok_ = ok_ && written; }
    bool Ok() const { return ok_; }

private:
    QN_Util::KeyFileWriter& writer_;
    bool ok_ = true;
};

// Spells out the side's lists as one line per group, the numbers running on across the tabs: an
// entry of 2 groups followed by one of 1 gives the numbers 0, 1 and 2. What is written is the
// type's id and not its index; ReadGroups turns the id back into an index.
void WriteGroupIds(BattleLines& lines, const TabLists& lists, std::size_t side, const char* countKey,
                   const char* idPrefix, std::int32_t count) {
    lines.Int(countKey, count);
    std::size_t number = 0;
    for (const RVI::GroupList& list : lists[side]) {
        for (int e = 0; e < list.GetCount(); ++e) {
            const RVI::GroupList::Entry& entry = list.GetEntry(e);
            const RV_GameSystem::GroupRecord* type = battle::group_type(entry.groupType);
            for (std::int32_t n = 0; type != nullptr && n < entry.count; ++n) {
                lines.Int(Numbered(idPrefix, number++), (*type)[RV_GameSystem::group_slot::kTypeId]);
            }
        }
    }
}

void WriteBattleLines(BattleLines& lines, const EditorBattle& battle, const std::vector<RVI::CMapCell>& cells,
                      const String& name) {
    lines.Comment(String("Scenario file ") + name);
    lines.Comment({});
    lines.EndLine();
    lines.Section("Environment");
    lines.Text("WORLDFILE", battle.worldFile);
    lines.EndLine();
    for (std::size_t side = 0; side < kEditorSides; ++side) {
        const auto s = static_cast<std::int32_t>(side);
        lines.Section(Numbered("GROUPS_", side));
        // The game offers a battle's "GROUP_ID_" groups for purchase and gives its "RESERVE_ID_" groups to the task
        // force at no cost: the reserve, bought from, and the force, given, go there.
        WriteGroupIds(lines, battle.reserve, side, "NUM_GROUPS", "GROUP_ID_", battle.GetReserveCount(s));
        WriteGroupIds(lines, battle.force, side, "NUM_RESERVE", "RESERVE_ID_", battle.GetForceCount(s));
        lines.EndLine();
    }
    for (std::size_t side = 0; side < kEditorSides; ++side) {
        const auto s = static_cast<std::int32_t>(side);
        lines.Section(Numbered("CONTROL_", side));
        lines.Int("NUM_CONTROL",
                  static_cast<std::int32_t>(std::count_if(cells.begin(), cells.end(),
                                                          [s](const RVI::CMapCell& c) { return c.GetOwner() == s; })));
        std::size_t number = 0;
        for (const RVI::CMapCell& cell : cells) {
            if (cell.GetOwner() == s) {
                lines.Cell(Numbered("LOCATION_", number++), cell);
            }
        }
        lines.EndLine();
    }
    // Only locations the game can read are written, numbered without gaps, so the count matches the sections.
    std::vector<const RVI::CMapCell*> locations;
    for (const RVI::CMapCell& cell : cells) {
        // With controls 1, 5 and 0 the second cell is left out and the others become VLOC_0 and
        // VLOC_1.
        if (IsControl(cell.locationControl)) {
            locations.push_back(&cell);
        }
    }
    lines.Section("VICTORY_LOCATIONS");
    lines.Int("NUM_VLOCS", static_cast<std::int32_t>(locations.size()));
    lines.EndLine();
    for (std::size_t n = 0; n < locations.size(); ++n) {
        lines.Section(Numbered("VLOC_", n));
        lines.Int("CONTROL", locations[n]->locationControl);
        lines.Cell("LOCATION", *locations[n]);
        lines.Int("POINT_VALUE", locations[n]->locationValue);
        lines.EndLine();
    }
    for (std::size_t side = 0; side < kEditorSides; ++side) {
        lines.Section(Numbered("SUPPORT_LIST_", side));
        for (std::size_t k = 0; k < kSupportSlots; ++k) {
            lines.Int(Numbered("SUPPORT_", k), battle.support[side][k]);
        }
        lines.EndLine();
    }
    lines.Section("MISCELLANEOUS");
    lines.Int("PURCHASE_POINTS_0", battle.purchasePoints[0]);
    lines.Int("PURCHASE_POINTS_1", battle.purchasePoints[1]);
    lines.Int("SUPPLY_STATUS_0", battle.supplyStatus[0]);
    lines.Int("SUPPLY_STATUS_1", battle.supplyStatus[1]);
    lines.Int("WEATHER", battle.weather);
    lines.Int("GROUND_CONDITION", battle.groundCondition);
    lines.EndLine();
}

// The file named by the typed name, or empty when the name names none inside the folder.
String SavePathOf(const String& name) {
    const String stem = name.StripExtension();
    const bool blank = stem.Text().find_first_not_of(u' ') == std::u16string::npos;
    // Separators and a colon could lead out of the folder. Quotes and line breaks are refused as
    // well, and the name also goes into the comment that opens the file.
    const bool leaves = name.Text().find_first_of(u"\\/:\"\r\n") != std::u16string::npos;
    return blank || leaves ? String() : CustomBattlePath(name);
}

// The value of the key in the section, or null when either is missing.
const ParserValue* ValueOf(ParserClass& file, const String& section, const String& key) {
    ParserKey* found = file.FindKey(section);
    return found != nullptr ? found->FindValue(key) : nullptr;
}

// A key that is present gives its intValue whatever it is; missing stands in just for an absent
// section or key.
std::int32_t IntOf(ParserClass& file, const String& section, const String& key, std::int32_t missing = 0) {
    const ParserValue* value = ValueOf(file, section, key);
    return value != nullptr ? value->intValue : missing;
}

RVI::CellPosition CellOf(const ParserValue& value) {
    return {QN_Util::SaturatedTruncation(value.vector.x), QN_Util::SaturatedTruncation(value.vector.z)};
}

// The values of "prefix" + n for n below the count the section's count key gives.
std::vector<RV_GameSystem::Numbered<ParserValue>> NumberedOf(ParserClass& file, const String& section,
                                                             const char* countKey, const char16_t* prefix) {
    // A missing section or count key gives an empty list, so the callers' loops need no check of
    // their own.
    ParserKey* found = file.FindKey(section);
    const ParserValue* count = found != nullptr ? found->FindValue(countKey) : nullptr;
    return count != nullptr ? RV_GameSystem::NumberedValues(*found, prefix, count->intValue)
                            : std::vector<RV_GameSystem::Numbered<ParserValue>>{};
}

void ReadGroups(ParserClass& file, EditorBattle& battle) {
    // Cleared first, since AddToReserve and AddToForce only add to what the lists hold.
    battle.ClearGroupLists();
    for (std::size_t side = 0; side < kEditorSides; ++side) {
        const String section = Numbered("GROUPS_", side);
        // As the game reads them: the groups on offer into the reserve, the given ones into the force.
        for (const auto& [number, id] : NumberedOf(file, section, "NUM_GROUPS", u"GROUP_ID_")) {
            // The file holds type ids while the lists take type indices. An index without a group
            // type behind it is dropped by AddToReserve.
            battle.AddToReserve(RV_GameSystem::FindGroupIndex(id->intValue));
        }
        for (const auto& [number, id] : NumberedOf(file, section, "NUM_RESERVE", u"RESERVE_ID_")) {
            battle.AddToForce(RV_GameSystem::FindGroupIndex(id->intValue));
        }
    }
}

void ReadSquares(ParserClass& file, RVI::CMapManager& maps) {
    for (std::size_t side = 0; side < kEditorSides; ++side) {
        for (const auto& [number, location] :
             NumberedOf(file, Numbered("CONTROL_", side), "NUM_CONTROL", u"LOCATION_")) {
            const RVI::CellPosition cell = CellOf(*location);
            maps.SetCell({cell.column, cell.row, 1, static_cast<std::int32_t>(side)});
        }
    }
}

void ReadLocations(ParserClass& file, RVI::CMapManager& maps, const String& path) {
    const ParserValue* count = ValueOf(file, "VICTORY_LOCATIONS", "NUM_VLOCS");
    if (count == nullptr) {
        return;
    }
    for (const auto& [number, section] : RV_GameSystem::NumberedSections(file, u"VLOC_", count->intValue)) {
        const ParserValue* location = section->FindValue("LOCATION");
        const ParserValue* control = section->FindValue("CONTROL");
        const ParserValue* value = section->FindValue("POINT_VALUE");
        // A missing CONTROL counts as 0, which IsControl accepts, so such a location is kept; a
        // missing POINT_VALUE likewise gives 0. A missing LOCATION has no substitute and drops the
        // entry.
        const std::int32_t controlValue = control != nullptr ? control->intValue : 0;
        if (location == nullptr) {
            continue;
        }
        if (!IsControl(controlValue)) {
            // The game refuses such a location: it would make the battle unreadable once saved.
            RV_GameSystem::GameSystemLog(String("GS Warning: Dropped victory location ") + section->name +
                                         " of control " + String::FromInt(controlValue) + " in file \"" + path + "\"");
            continue;
        }
        const RVI::CellPosition cell = CellOf(*location);
        maps.SetCellRecord({cell.column, cell.row, value != nullptr ? value->intValue : 0, controlValue});
    }
}

void ReadSettings(ParserClass& file, EditorBattle& battle) {
    battle.ClearSupport();
    for (std::size_t side = 0; side < kEditorSides; ++side) {
        for (std::size_t k = 0; k < kSupportSlots; ++k) {
            // ClearSupport has just zeroed the slots, so the fallback passed here is 0 and a
            // missing key leaves the slot at that.
            battle.support[side][k] =
                IntOf(file, Numbered("SUPPORT_LIST_", side), Numbered("SUPPORT_", k), battle.support[side][k]);
        }
    }
    const String misc("MISCELLANEOUS");
    // The shared SUPPLY_STATUS is the fallback for a side without its own key: with SUPPLY_STATUS
    // 3 and SUPPLY_STATUS_1 5, side 0 gets 3 and side 1 gets 5. With neither key the status is 0.
    const std::int32_t sharedSupply = IntOf(file, misc, "SUPPLY_STATUS");
    for (std::size_t side = 0; side < kEditorSides; ++side) {
        battle.purchasePoints[side] = IntOf(file, misc, Numbered("PURCHASE_POINTS_", side));
        battle.supplyStatus[side] = IntOf(file, misc, Numbered("SUPPLY_STATUS_", side), sharedSupply);
    }
    battle.weather = IntOf(file, misc, "WEATHER");
    battle.groundCondition = IntOf(file, misc, "GROUND_CONDITION");
}

} // namespace

// Looks for the section of the map size file whose name matches without regard to case and hands
// back that section's own spelling as worldName. An empty name, an unreadable size file or no
// match returns false with the outputs untouched; a match sets worldName even if the size lookup
// then fails.
bool SizeWorldMap(const String& name, String& worldName, std::int32_t& columns, std::int32_t& rows) {
    ParserClass sizes;
    if (name.IsEmpty() || !sizes.ParseFile(battle::kMapSizeFile)) {
        return false;
    }
    const String lower = name.ToLower();
    for (const ParserKey& section : sizes.GetKeys()) {
        if (section.name.ToLower() == lower) {
            worldName = section.name;
            return battle::get_map_size_cells(worldName, columns, rows);
        }
    }
    return false;
}

// An ending typed with the name is replaced, so Ridge and Ridge.btl lead to the same file. The
// name isn't checked here; SavePathOf does that before it calls this.
String CustomBattlePath(const String& name) {
    return String(kCustomBattleFolder) + name.StripExtension() + ".btl";
}

// Returns an empty string on success and otherwise the reason as a phrase. The file is built under
// a temporary name and renamed at the end, so a save that fails before the rename leaves an
// earlier battle of that name as it was.
std::string SaveBattle(const EditorBattle& battle, const RVI::CMapManager& maps, const String& name) {
    const String path = SavePathOf(name);
    if (path.IsEmpty()) {
        return "the name names no file";
    }
    if (!platform::fs::CreateFolders(String(kCustomBattleFolder).ToChars())) {
        return "its folder cannot be made";
    }
    const String temporary = path + ".tmp";
    QN_Util::KeyFileWriter writer;
    writer.file_name = temporary;
    if (!writer.Open()) {
        return "the file cannot be made";
    }
    BattleLines lines(writer);
    WriteBattleLines(lines, battle, maps.GetCells(), name);
    lines.Check(WriteVictoryTexts(writer, battle.victoryTexts));
    lines.Check(WriteBriefingTexts(writer, battle.briefings));
    lines.Section("END_OF_FILE");
    const bool written = lines.Ok();
    // Close stands first so that it runs even when a line was refused, and the temporary file is
    // removed only after it. The flag in written then tells a refused line from a file that could
    // not be finished.
    if (!writer.Close() || !written || !platform::fs::RenameFile(temporary.ToChars(), path.ToChars())) {
        platform::fs::RemoveFile(temporary.ToChars());
        return written ? "the file could not be written whole"
                       : "a text holds a double quote or a line break, or the file could not be written";
    }
    return {};
}

// Nothing in battle or maps is touched until the file has parsed and its world has a known size,
// so an unreadable or refused file leaves the battle under edit as it was. The fault text is set
// just for kRefused. Past that point missing settings fall back to defaults and the result is
// kRead.
BattleRead LoadBattle(EditorBattle& battle, RVI::CMapManager& maps, const String& path, std::string& fault) {
    ParserClass file;
    if (!file.ParseFile(path)) {
        return BattleRead::kUnreadable;
    }
    const ParserValue* worldFile = ValueOf(file, "Environment", "WORLDFILE");
    const String named = worldFile != nullptr ? WorldNameOf(worldFile->text) : String();
    String worldName;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    // Squares on another world's map would be saved under this one's name: a file without a map of its own is
    // refused whole.
    if (!SizeWorldMap(named, worldName, columns, rows)) {
        fault = named.IsEmpty() ? "it names no world" : "the size of its world is not known";
        return BattleRead::kRefused;
    }
    // Rebuilt from the matched name, so a bare or differently cased WORLDFILE is saved back as a
    // full path: ridge becomes models\world\Ridge.wld when the size file spells it Ridge.
    battle.worldFile = String(kWorldFolder) + worldName + kWorldExtension;
    battle.mapColumns = columns;
    battle.mapRows = rows;
    battle.mapLoaded = true;
    // The map is reset and given its size before ReadSquares and ReadLocations put cells on it.
    maps.Init();
    maps.SetSize(columns, rows);
    ReadGroups(file, battle);
    ReadSquares(file, maps);
    ReadLocations(file, maps, path);
    ReadSettings(file, battle);
    if (!ReadVictoryTexts(file, battle.victoryTexts)) {
        LoadDefaultVictoryTexts(battle.victoryTexts);
    }
    ReadBriefingTexts(file, battle.briefings);
    return BattleRead::kRead;
}

} // namespace screens
