/*
 * Saves and loads a battle setup as a binary image of fixed size, looks names up in the player and
 * map history files, and reads text lines past their comments. The writer appends the fields in
 * order while the reader finds them by the offsets below, so a change of layout has to be made in
 * both. ForEachWord gives both the same order within a unit record. A load that passes its checks
 * also replaces unit_slot_table and both current history entries; one that fails them leaves these
 * and the caller's image untouched.
 */
#include "battle/CustomBattleImage.h"

#include "battle/CustomBattleFile.h"
#include "platform/fs/FileSystem.h"
#include "util/ErrorBox.h"
#include "util/FileBytes.h"
#include "util/FileUtilities.h"
#include "util/TextLines.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace battle {
namespace {

constexpr std::size_t kPlayerNameBytes = 76;
constexpr std::size_t kMapNameBytes = 220;
constexpr std::size_t kWordBytes = 4;
// This makes 19 words, or 76 bytes, a record. It must equal the number of values ForEachWord
// visits, or the offsets after the records no longer fit what is written.
constexpr std::size_t kUnitRecordWords = 2 + 5 + 2 * 6;
constexpr std::size_t kUnitsBytes = kSetupRecords * kUnitSlots * kUnitRecordWords * kWordBytes;
constexpr std::size_t kOpVersionAt = kUnitsBytes;
// The game version lies 4 + 76 + 220 = 300 bytes after the op version, and is the last word of the
// image.
constexpr std::size_t kGameVersionAt = kOpVersionAt + kWordBytes + kPlayerNameBytes + kMapNameBytes;
constexpr std::size_t kImageBytes = kGameVersionAt + kWordBytes;
constexpr int kDataLineSize = 10001;

// Writes the low byte first whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void PutWord(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < kWordBytes; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
}

// The reverse of PutWord. It does not check the range, so the caller must know that four bytes
// follow the offset.
std::int32_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kWordBytes; ++i) {
        bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

// A zero-terminated name in a field of fixed size: a longer one is cut to leave room for the zero.
void PutName(std::vector<std::uint8_t>& bytes, const std::string& name, std::size_t size) {
    // A player name of 80 characters keeps 75 and one zero; one of 5 is followed by 71 zeros.
    // Either way the field has its full size, which the offsets rely on.
    const std::size_t length = std::min(std::strlen(name.c_str()), size - 1);
    bytes.insert(bytes.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
    bytes.insert(bytes.end(), size - length, 0);
}

std::string NameAt(std::span<const std::uint8_t> field) {
    // A field without a zero is taken whole, so the search never leaves it.
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return {field.begin(), end};
}

// The record's words in file order; `Record` is const for writing.
template <class Record, class Visit>
void ForEachWord(Record& record, Visit visit) {
    for (auto& value : record.indices) {
        visit(value);
    }
    for (auto& value : record.counters) {
        visit(value);
    }
    for (auto& block : record.blocks) {
        for (auto& value : block) {
            visit(value);
        }
    }
}

// Reads the history file's records, each a little-endian index and a name field, until one holds the name.
void FindHistoryEntry(const char* fileName, std::size_t nameBytes, const std::string& name, HistoryEntry& entry) {
    entry = HistoryEntry{};
    // Cut just as PutName cuts it, so that a long name can still equal its stored form.
    const std::string kept = name.substr(0, std::min(std::strlen(name.c_str()), nameBytes - 1));
    std::int32_t records = 0;
    if (const platform::fs::FilePtr file = QN_Util::OpenFileRetry(fileName, "ab+")) {
        // Append mode creates a missing file, and where its first read would start is not fixed,
        // hence the rewind.
        std::rewind(file.get());
        std::vector<std::uint8_t> record(kWordBytes + nameBytes);
        // A short read ends the search before its bytes are compared. A match in the third record
        // leaves records at 2; without a match it is the number of whole records, the position
        // after the last one.
        while (std::fread(record.data(), 1, record.size(), file.get()) == record.size() &&
               NameAt(std::span(record).subspan(kWordBytes)) != kept) {
            ++records;
        }
    }
    entry.index = records;
    entry.name = kept;
}

} // namespace

bool SaveCustomBattleImage(const std::string& name, const CustomBattleImage& image) {
    const QN_Util::String path = custom_battle_file(name);
    if (path.IsEmpty()) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kImageBytes);
    for (const auto& records : image.setup_units) {
        for (const UnitSlotRecord& record : records) {
            ForEachWord(record, [&](std::int32_t value) { PutWord(bytes, value); });
        }
    }
    PutWord(bytes, kImageOpVersion);
    PutName(bytes, image.player_name, kPlayerNameBytes);
    PutName(bytes, image.map_name, kMapNameBytes);
    PutWord(bytes, kImageGameVersion);
    platform::fs::CreateFolders(kCustomBattleFolder);
    return QN_Util::ReplaceFileBytes(path.ToChars(), bytes);
}

bool LoadCustomBattleImage(const std::string& name, CustomBattleImage& image) {
    const QN_Util::String path = custom_battle_file(name);
    if (path.IsEmpty()) {
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> read = QN_Util::ReadFileBytes(path.ToChars());
    if (!read) {
        return false;
    }
    const std::span<const std::uint8_t> bytes(*read);
    // The exact size is what allows the reads below to use fixed offsets without further checks.
    if (bytes.size() != kImageBytes) {
        QN_Util::ShowErrorBox(QN_Util::FileMessage("Unable to read ", name));
        return false;
    }
    if (WordAt(bytes, kOpVersionAt) != kImageOpVersion) {
        QN_Util::ShowErrorBox(QN_Util::FileMessage("Bad Op Version Number  ", name));
        return false;
    }
    if (WordAt(bytes, kGameVersionAt) != kImageGameVersion) {
        QN_Util::ShowErrorBox(QN_Util::FileMessage("Bad Game Version Number  ", name));
        return false;
    }
    std::size_t at = 0;
    for (auto& records : image.setup_units) {
        for (UnitSlotRecord& record : records) {
            ForEachWord(record, [&](std::int32_t& value) {
                value = WordAt(bytes, at);
                at += kWordBytes;
            });
        }
    }
    // The loops end at the op version, which was checked above, so it is stepped over to reach the
    // player name.
    at += kWordBytes;
    image.player_name = NameAt(bytes.subspan(at, kPlayerNameBytes));
    image.map_name = NameAt(bytes.subspan(at + kPlayerNameBytes, kMapNameBytes));
    // The flags are cleared in the global table only, after the copy, since the copy would
    // overwrite them.
    unit_slot_table = image.setup_units;
    for (auto& records : unit_slot_table) {
        for (UnitSlotRecord& record : records) {
            record.in_use = 0;
        }
    }
    FindPlayerHistoryEntry(image.player_name);
    FindMapHistoryEntry(image.map_name);
    return true;
}

void FindPlayerHistoryEntry(const std::string& name) {
    FindHistoryEntry(kPlayerHistoryFile, kPlayerNameBytes, name, current_player_history);
}

void FindMapHistoryEntry(const std::string& name) {
    FindHistoryEntry(kMapHistoryFile, kMapNameBytes, name, current_map_history);
}

// Only a line whose very first characters are "//" is skipped; an indented one counts as data. At
// the end of the file the line is left empty.
bool ReadDataLine(std::FILE* file, std::string& line) {
    std::vector<char> buffer(kDataLineSize);
    while (QN_Util::ReadTextLine(buffer.data(), kDataLineSize, file) > 0) {
        line.assign(buffer.data());
        if (!line.starts_with("//")) {
            return true;
        }
    }
    line.clear();
    return false;
}

// Accepts one line starting with '#' followed by a data line that does not, with comment lines
// allowed around them. Both are consumed, so the caller reads on after the second.
bool ReadHeaderLines(std::FILE* file) {
    std::string line;
    if (!ReadDataLine(file, line) || !line.starts_with('#')) {
        return false;
    }
    return ReadDataLine(file, line) && !line.starts_with('#');
}

} // namespace battle
