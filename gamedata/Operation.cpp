/*
 * Plays a chain of battles in which each result level names the next position. Load or
 * LoadFromBattle builds the entries, checks them as a whole and starts at the first; Advance then
 * follows one link per result until it reaches -1. The current position and the first-battle flag
 * are the only progress kept, and both are streamed with the entries. A streamed operation is
 * checked again after reading, because later calls use its links as indices.
 */
#include "gamedata/Operation.h"

#include "gamedata/NumberedKeys.h"
#include "util/ClassRegistry.h"

#include <algorithm>

namespace RV_GameSystem {
namespace {

using QN_Util::ParserClass;
using QN_Util::ParserValue;
using QN_Util::RefPtr;
using QN_Util::String;

// Stream bytes: the entry count, the current battle and the flag; the links of an entry; the least an entry
// takes (an empty class name and its links).
constexpr int kFixedBytes = 9;
// Five links of four bytes each, one per result level.
constexpr int kLinkBytes = 20;
constexpr std::size_t kLeastEntryBytes = 24;
constexpr int kMemoryBytes = 32;

// Initialised for its side effect: the class is registered during static initialisation, which is
// why the function returns a value at all.
[[maybe_unused]] const int registered = RegisterClass_Operation();

// With 3 entries, -1 to 2 pass and 3 does not. The comparison is made in 64 bits so that the entry
// count keeps its value.
bool IsLinkOf(std::int32_t link, std::size_t entries) {
    return link >= Operation::kOver && link < static_cast<std::int64_t>(entries);
}

} // namespace

int RegisterClass_Operation() {
    QN_Util::ClassRegistry::Register(Operation::classInfo.name, Operation::CreateFromStream);
    return 0;
}

// Makes an empty operation, already over, whose content comes from a following Read.
QN_Util::Object* Operation::CreateFromStream() {
    return new Operation();
}

RefPtr<Operation> Operation::Load(const String& path, ScenarioKind kind) {
    ParserClass file;
    // The tests run left to right: the path is judged before the file is opened, and the section
    // is selected only in a file that parsed.
    if (!IsDefinitionPath(path, DefinitionFile::Operation) || !file.ParseFile(path) || !file.SetKey("BATTLES")) {
        return {};
    }
    const ParserValue* count = file.GetValue("NUMBER_OF_BATTLES");
    if (count == nullptr || count->intValue < 1) {
        return {};
    }
    RefPtr<Operation> operation(new Operation(path, kind));
    // The count is only an upper limit on the numbers, so gaps in the file are passed over without
    // a lookup for each.
    for (const auto& [number, section] : NumberedSections(file, u"BATTLE_", count->intValue)) {
        // Makes the section current, as ReadBattleEntry and ReadLinks take their values from
        // whichever section is selected.
        file.SetKey(section->name);
        BattleEntry entry;
        if (operation->ReadBattleEntry(file, entry)) {
            operation->battles_.push_back(std::move(entry));
        }
    }
    // Checked only after the loop, since a link may point to a battle further down the file.
    if (!operation->IsValid()) {
        return {};
    }
    operation->Start();
    return operation;
}

RefPtr<Operation> Operation::LoadFromBattle(const String& path, ScenarioKind kind) {
    // The entry keeps its default links of -1, so the first Advance with any result level finishes
    // the operation.
    RefPtr<Operation> operation(new Operation(path, kind));
    BattleEntry entry;
    entry.battle = Battle::Load(path, kind);
    if (entry.battle) {
        operation->battles_.push_back(std::move(entry));
    }
    // A battle that did not load leaves the list empty, which IsValid refuses.
    if (!operation->IsValid()) {
        return {};
    }
    operation->Start();
    return operation;
}

bool Operation::ReadBattleEntry(ParserClass& file, BattleEntry& entry) const {
    const ParserValue* fileName = file.GetValue("FILENAME");
    if (fileName == nullptr || fileName->text.IsEmpty()) {
        return false;
    }
    entry.battle = Battle::Load(fileName->text, GetKind());
    if (!entry.battle) {
        return false;
    }
    // Must come before ReadLinks, which leaves a level untouched when its key is absent; such a
    // level then ends the operation.
    ResetLinks(entry);
    ReadLinks(file, entry);
    return true;
}

void Operation::ResetLinks(BattleEntry& entry) {
    entry.links.fill(kOver);
}

void Operation::ReadLinks(ParserClass& file, BattleEntry& entry) {
    for (std::int32_t level = 0; level < kResultLevelCount; ++level) {
        const ParserValue* link = file.GetValue(NumberedName("LINK_", level));
        // A value below -1 is ignored and the level stays at -1. A value that is too high is
        // stored here and makes IsValid refuse the whole operation.
        if (link != nullptr && link->intValue >= kOver) {
            entry.links[static_cast<std::size_t>(level)] = link->intValue;
        }
    }
}

// Asks each battle for its own validity too, which HoldsTogether leaves out; the current position
// is not looked at here.
bool Operation::IsValid() const {
    if (battles_.empty()) {
        return false;
    }
    for (const BattleEntry& entry : battles_) {
        if (!entry.battle || !entry.battle->IsValid()) {
            return false;
        }
    }
    return std::all_of(battles_.begin(), battles_.end(), [this](const BattleEntry& entry) {
        return std::all_of(entry.links.begin(), entry.links.end(),
                           [this](std::int32_t link) { return IsLinkOf(link, battles_.size()); });
    });
}

// The check for streamed data: unlike IsValid it covers the current battle, which the stream
// supplies, and it passes an empty operation if that is over.
bool Operation::HoldsTogether() const {
    return IsLinkOf(currentBattle_, battles_.size()) &&
           std::all_of(battles_.begin(), battles_.end(), [this](const BattleEntry& entry) {
               return entry.battle && std::all_of(entry.links.begin(), entry.links.end(), [this](std::int32_t link) {
                          return IsLinkOf(link, battles_.size());
                      });
           });
}

// Rewinds to the first entry without touching the battles themselves.
void Operation::Start() {
    currentBattle_ = battles_.empty() ? kOver : 0;
    firstBattle_ = true;
}

void Operation::Clear() {
    battles_.clear();
}

void Operation::Advance(ResultLevel level) {
    if (!IsResultLevel(level)) {
        return;
    }
    // A valid level drops the flag even when there is no further battle to move to.
    firstBattle_ = false;
    // IsLinkOf accepts -1, so the finished case needs its own test. The range test covers a list
    // emptied by Clear, which leaves the current position as it was.
    if (IsFinished() || !IsLinkOf(currentBattle_, battles_.size())) {
        return;
    }
    // With links {1, 1, 2, -1, -1}, level 1 leads to position 1, level 2 to position 2, and level
    // 3 finishes the operation.
    currentBattle_ = battles_[static_cast<std::size_t>(currentBattle_)].links[static_cast<std::size_t>(level)];
}

Battle* Operation::GetBattle(std::int32_t index) const {
    return GetBattleSlot(index).battle.Get();
}

const BattleEntry& Operation::GetBattleSlot(std::int32_t index) const {
    // A static empty slot gives the returned reference something to refer to for a bad index; its
    // null battle is what GetBattle then hands back.
    static const BattleEntry none;
    return index >= 0 && index < GetBattleCount() ? battles_[static_cast<std::size_t>(index)] : none;
}

const Battle* Operation::CurrentNode() const {
    return IsFinished() ? nullptr : GetBattle(currentBattle_);
}

std::int32_t Operation::GetBattleKey() const {
    // Null when over, and also when the current position has no entry.
    const Battle* battle = CurrentNode();
    return battle != nullptr ? battle->GetWorldNumber() : World::kNoWorld;
}

void Operation::AddFileNames(std::vector<String>& names) const {
    names.push_back(GetFileName());
    for (const BattleEntry& entry : battles_) {
        if (entry.battle) {
            entry.battle->AddFileNames(names);
        }
    }
}

std::uint8_t Operation::GetChecksum() const {
    // A wrapping operation (kind 0) carries its battle's path, which the battle counts already.
    std::uint8_t checksum = GetKind() >= kOperationFile ? GetFileChecksum() : 0;
    for (const BattleEntry& entry : battles_) {
        if (entry.battle) {
            // Combined by exclusive or, so the order of the battles does not alter the result.
            checksum ^= entry.battle->GetChecksum();
        }
    }
    return checksum;
}

void Operation::Read(QN_Util::ObjectStream& stream) {
    Scenario::Read(stream);
    battles_.clear();
    std::int32_t count = 0;
    stream.ReadDword(count);
    // The division bounds the count by what the stream could hold: with 100 bytes left, 100 / 24
    // allows at most 4 entries.
    if (count < 0 || static_cast<std::size_t>(count) > stream.BytesLeft() / kLeastEntryBytes) {
        stream.Fail();
        return;
    }
    for (std::int32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        BattleEntry entry;
        String className;
        stream.ReadString(className);
        // The name is consumed here, before the battle reads the rest of its data. Any other name
        // leaves the entry without a battle, and the closing check then fails the stream.
        if (className == String(Battle::classInfo.name)) {
            entry.battle = new Battle();
            entry.battle->Read(stream);
        }
        for (std::int32_t& link : entry.links) {
            stream.ReadDword(link);
        }
        battles_.push_back(std::move(entry));
    }
    stream.ReadDword(currentBattle_);
    stream.ReadByte(firstBattle_);
    // The links can be judged only once all entries are in. Entries already read stay in place on
    // failure, so callers must go by the stream's state.
    if (!HoldsTogether()) {
        stream.Fail();
    }
}

void Operation::Write(QN_Util::ObjectStream& stream) const {
    Scenario::Write(stream);
    stream.WriteDword(GetBattleCount());
    for (const BattleEntry& entry : battles_) {
        if (entry.battle) {
            entry.battle->Write(stream);
        }
        for (const std::int32_t link : entry.links) {
            stream.WriteDword(link);
        }
    }
    // The two progress fields follow the entries, in the order Read takes them.
    stream.WriteDword(currentBattle_);
    stream.WriteByte(firstBattle_);
}

int Operation::GetSerializedSize() const {
    int size = Scenario::GetSerializedSize() + kFixedBytes;
    for (const BattleEntry& entry : battles_) {
        // Two battles of 100 bytes each add 9 + 2 * (100 + 20) = 249 to the scenario's own size.
        size += (entry.battle ? entry.battle->GetSerializedSize() : 0) + kLinkBytes;
    }
    return size;
}

int Operation::GetMemorySize() const {
    // The same walk as the serialized size, but with the battles' memory sizes and a different
    // fixed part.
    int size = Scenario::GetMemorySize() + kMemoryBytes;
    for (const BattleEntry& entry : battles_) {
        size += (entry.battle ? entry.battle->GetMemorySize() : 0) + kLinkBytes;
    }
    return size;
}

} // namespace RV_GameSystem
