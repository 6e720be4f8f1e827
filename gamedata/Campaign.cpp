/*
 * Builds, plays and stores the tree of a game: a campaign holds operations, and those hold
 * battles. The loaders for the three file kinds meet in Started, which checks the campaign, sets
 * it to its first operation and gathers the file names. During play Advance files the result under
 * the current battle's key and steps to the next operation when one ends. Read and Write carry
 * this state through a stream in one fixed order, and the free functions at the end choose a
 * loader by game type.
 */
#include "gamedata/Campaign.h"

#include "gamedata/NumberedKeys.h"
#include "util/ClassRegistry.h"

#include <algorithm>

namespace RV_GameSystem {
namespace {

using QN_Util::ParserClass;
using QN_Util::ParserKey;
using QN_Util::ParserValue;
using QN_Util::RefPtr;
using QN_Util::String;

// Stream bytes: the operation count, the current operation, the flag and the result count; one result.
constexpr int kFixedBytes = 13;
// A battle key and a level, four bytes each. Read also divides by this to bound the result count:
// with 39 bytes left at most 4 results fit, so a count of 5 fails the stream.
constexpr int kResultBytes = 8;
// The least a nested operation takes: its class name's count.
constexpr std::size_t kLeastOperationBytes = 4;
constexpr int kMemoryBytes = 64;

// Initialising this constant runs the registration during static initialisation; nothing reads its
// value.
[[maybe_unused]] const int registered = RegisterClass_Campaign();

} // namespace

int RegisterClass_Campaign() {
    QN_Util::ClassRegistry::Register(Campaign::classInfo.name, Campaign::CreateFromStream);
    return 0;
}

QN_Util::Object* Campaign::CreateFromStream() {
    return new Campaign();
}

RefPtr<Campaign> Campaign::Load(const String& path, ScenarioKind kind) {
    ParserClass file;
    if (!IsDefinitionPath(path, DefinitionFile::Campaign) || !file.ParseFile(path) || !file.SetKey("OPERATIONS")) {
        return {};
    }
    ParserKey* section = file.FindKey("OPERATIONS");
    const ParserValue* count = file.GetValue("NUMBER_OF_OPERATIONS");
    if (count == nullptr || count->intValue < 1) {
        return {};
    }
    RefPtr<Campaign> campaign(new Campaign(path, kind));
    for (const auto& [number, operationPath] : NumberedValues(*section, u"OPERATION_", count->intValue)) {
        // An empty entry is skipped rather than refused, so the campaign may hold fewer operations
        // than the count says. If every entry is empty, the list stays empty and Started refuses
        // it.
        if (operationPath->text.IsEmpty()) {
            continue;
        }
        RefPtr<Operation> operation = Operation::Load(operationPath->text, kind);
        // One operation that does not load refuses the whole campaign; the RefPtr releases those
        // loaded before it.
        if (!operation) {
            return {};
        }
        campaign->operations_.push_back(std::move(operation));
    }
    return Started(std::move(campaign));
}

// The check must come first: BuildNameList dereferences each operation, and IsValid is what proves
// none is null. Start is needed because a new campaign begins with its index at kOver.
RefPtr<Campaign> Campaign::Started(RefPtr<Campaign> campaign) {
    if (!campaign->IsValid()) {
        return {};
    }
    campaign->Start();
    campaign->BuildNameList();
    return campaign;
}

// A null operation needs no refusal of its own: the list stays empty, IsValid is false and Started
// returns null. The campaign takes the same path as the file it wraps, which GetChecksum allows
// for.
RefPtr<Campaign> Campaign::Wrap(const String& path, ScenarioKind kind, RefPtr<Operation> operation) {
    RefPtr<Campaign> campaign(new Campaign(path, kind));
    if (operation) {
        campaign->operations_.push_back(std::move(operation));
    }
    return Started(std::move(campaign));
}

RefPtr<Campaign> Campaign::LoadFromOperation(const String& path, ScenarioKind kind) {
    return Wrap(path, kind, Operation::Load(path, kind));
}

RefPtr<Campaign> Campaign::LoadFromBattle(const String& path, ScenarioKind kind) {
    return Wrap(path, kind, Operation::LoadFromBattle(path, kind));
}

// The test for an empty list is needed because all_of is true for an empty range.
bool Campaign::IsValid() const {
    return !operations_.empty() && std::all_of(operations_.begin(), operations_.end(),
                                               [](const RefPtr<Operation>& op) { return op && op->IsValid(); });
}

// Sets only the position; recorded results stay until Clear.
void Campaign::Start() {
    currentOperation_ = operations_.empty() ? kOver : 0;
    firstBattle_ = true;
}

// The current index is left alone. Until Read sets it again, a stale one finds nothing, because
// GetOperationSlot checks it against the emptied list.
void Campaign::Clear() {
    operations_.clear();
    results_.clear();
    nameList_.clear();
}

// Appends without clearing, so it must run once for each filling of the list: after a load into a
// new campaign, or at the end of Read, which has called Clear.
void Campaign::BuildNameList() {
    nameList_.push_back(GetFileName());
    for (const RefPtr<Operation>& operation : operations_) {
        operation->AddFileNames(nameList_);
    }
}

void Campaign::Advance(ResultLevel level) {
    if (!IsResultLevel(level)) {
        return;
    }
    // The result must be recorded before the operation advances, since its key comes from the
    // battle that is current at this moment.
    RecordResult(level);
    firstBattle_ = false;
    Operation* operation = GetOperation(currentOperation_);
    if (IsFinished() || operation == nullptr) {
        return;
    }
    operation->Advance(level);
    // With two operations, finishing the first moves the index from 0 to 1; finishing the second
    // makes it 2, which is not below the count, so it becomes kOver.
    if (operation->IsFinished()) {
        ++currentOperation_;
        if (currentOperation_ >= GetOperationCount()) {
            currentOperation_ = kOver;
        }
    }
}

// A battle fought again under the same key replaces its earlier result. The level is not checked
// here; Advance does that before calling.
void Campaign::RecordResult(ResultLevel level) {
    results_.insert_or_assign(GetBattleKey(), level);
}

// kNoResult is -1, outside the levels 0 to 4, so a battle without a result cannot be taken for a
// major victory, which is 0.
std::int32_t Campaign::GetBattleResult(std::int32_t battleKey) const {
    const auto found = results_.find(battleKey);
    return found != results_.end() ? found->second : kNoResult;
}

bool Campaign::IsFirstBattleOfOperation() const {
    const Operation* operation = CurrentNode();
    return operation != nullptr && operation->IsFirstBattle();
}

std::int32_t Campaign::GetBattleKey() const {
    const Operation* operation = CurrentNode();
    return operation != nullptr ? operation->GetBattleKey() : World::kNoWorld;
}

std::int32_t Campaign::GetBattleCount() const {
    std::int32_t count = 0;
    for (const RefPtr<Operation>& operation : operations_) {
        count += operation->GetBattleCount();
    }
    return count;
}

Operation* Campaign::GetOperation(std::int32_t index) const {
    return GetOperationSlot(index).Get();
}

// The static null pointer lets a bad index be answered by reference too. A reference into the list
// holds only until the list changes.
const RefPtr<Operation>& Campaign::GetOperationSlot(std::int32_t index) const {
    static const RefPtr<Operation> none;
    return index >= 0 && index < GetOperationCount() ? operations_[static_cast<std::size_t>(index)] : none;
}

const Operation* Campaign::CurrentNode() const {
    return IsFinished() ? nullptr : GetOperation(currentOperation_);
}

Battle* Campaign::GetCurrentBattle() const {
    const Operation* operation = CurrentNode();
    return operation != nullptr ? operation->GetBattle(operation->GetCurrentBattleIndex()) : nullptr;
}

String Campaign::GetOperationFileName() const {
    const Operation* operation = CurrentNode();
    return operation != nullptr ? operation->GetFileName() : String();
}

// The bytes are combined by exclusive or, where equal bytes cancel: 0x5A ^ 0x5A is 0. Counting one
// file's byte at two levels would therefore remove it from the result.
std::uint8_t Campaign::GetChecksum() const {
    // A wrapping campaign carries the path of the file below it, which that file's node counts already.
    std::uint8_t checksum = GetKind() >= kCampaignFile ? GetFileChecksum() : 0;
    for (const RefPtr<Operation>& operation : operations_) {
        checksum ^= operation->GetChecksum();
    }
    return checksum;
}

// Takes the fields in exactly the order Write puts them. A failure returns at once and leaves the
// campaign partly filled, without a name list, so the caller must look at the stream's state
// before using it.
void Campaign::Read(QN_Util::ObjectStream& stream) {
    Scenario::Read(stream);
    Clear();
    std::int32_t count = 0;
    stream.ReadDword(count);
    // Bounds the count before anything is created: with 10 bytes left at most 2 operations could
    // follow, so a count of 3 fails.
    if (count < 0 || static_cast<std::size_t>(count) > stream.BytesLeft() / kLeastOperationBytes) {
        stream.Fail();
        return;
    }
    for (std::int32_t i = 0; i < count && !stream.HasFailed(); ++i) {
        String className;
        stream.ReadString(className);
        // Anything but an operation would leave the rest of the record out of step.
        if (className != String(Operation::classInfo.name)) {
            stream.Fail();
            return;
        }
        // The class name is already consumed here, so Operation::Read must start with what follows
        // it.
        RefPtr<Operation> operation(new Operation());
        operation->Read(stream);
        operations_.push_back(std::move(operation));
    }
    stream.ReadDword(currentOperation_);
    stream.ReadByte(firstBattle_);
    std::int32_t resultCount = 0;
    stream.ReadDword(resultCount);
    if (resultCount < 0 || static_cast<std::size_t>(resultCount) > stream.BytesLeft() / kResultBytes) {
        stream.Fail();
        return;
    }
    for (std::int32_t i = 0; i < resultCount; ++i) {
        std::int32_t key = 0;
        std::int32_t level = 0;
        stream.ReadDword(key);
        stream.ReadDword(level);
        if (!IsResultLevel(level)) {
            stream.Fail();
            return;
        }
        // For a repeated key the first level stays. Write cannot produce repeats, as it walks a
        // map.
        results_.emplace(key, level);
    }
    // This can be checked only now that the operations are in the list. With two of them -1, 0 and
    // 1 pass and 2 fails; with none only -1 passes.
    if (currentOperation_ < kOver || currentOperation_ >= GetOperationCount()) {
        stream.Fail();
        return;
    }
    BuildNameList();
}

// A change of order or width here must be matched in Read and in kFixedBytes or kResultBytes. The
// name list is not written, because Read rebuilds it. Results go out in ascending key order, as
// the map keeps them.
void Campaign::Write(QN_Util::ObjectStream& stream) const {
    Scenario::Write(stream);
    stream.WriteDword(GetOperationCount());
    for (const RefPtr<Operation>& operation : operations_) {
        operation->Write(stream);
    }
    stream.WriteDword(currentOperation_);
    stream.WriteByte(firstBattle_);
    stream.WriteDword(static_cast<std::int32_t>(results_.size()));
    for (const auto& [key, level] : results_) {
        stream.WriteDword(key);
        stream.WriteDword(level);
    }
}

// Must agree with what Write emits. Two results, for example, add 13 + 2 * 8 = 29 bytes to the
// shares of the base class and the operations.
int Campaign::GetSerializedSize() const {
    int size = Scenario::GetSerializedSize() + kFixedBytes + kResultBytes * static_cast<int>(results_.size());
    for (const RefPtr<Operation>& operation : operations_) {
        size += operation->GetSerializedSize();
    }
    return size;
}

int Campaign::GetMemorySize() const {
    int size = Scenario::GetMemorySize() + kMemoryBytes + kResultBytes * static_cast<int>(results_.size());
    for (const RefPtr<Operation>& operation : operations_) {
        size += operation->GetMemorySize();
    }
    return size;
}

// Loads the whole tree just for its checksum and releases it on return; CurrentCampaign is not
// touched. The two functions below do likewise.
std::uint8_t Campaign::GetCampaignChecksum(const String& path) {
    const RefPtr<Campaign> campaign = Load(path, kCampaignFile);
    return campaign ? campaign->GetChecksum() : 0;
}

std::uint8_t Campaign::GetOperationChecksum(const String& path) {
    const RefPtr<Campaign> campaign = LoadFromOperation(path, kOperationFile);
    return campaign ? campaign->GetChecksum() : 0;
}

std::uint8_t Campaign::GetBattleChecksum(const String& path) {
    const RefPtr<Campaign> campaign = LoadFromBattle(path, kBattleFile);
    return campaign ? campaign->GetChecksum() : 0;
}

Campaign* FindCampaignInStream(const QN_Util::ObjectStream& stream) {
    for (int i = 0; i < stream.GetObjectCount(); ++i) {
        QN_Util::Object* object = stream.GetObject(i);
        // Comparing the class record's address accepts Campaign itself but no class derived from
        // it, and makes the static_cast below valid.
        if (object->GetClassInfo() == &Campaign::classInfo) {
            return static_cast<Campaign*>(object);
        }
    }
    return nullptr;
}

bool AddObjectToStream(QN_Util::ObjectStream& stream, QN_Util::Object* object) {
    return stream.AddObject(object);
}

RefPtr<Campaign> LoadCampaignFile(std::int32_t gameType, const String& path) {
    switch (gameType) {
        case kBattleFile:
            return Campaign::LoadFromBattle(path, kBattleFile);
        case kOperationFile:
            return Campaign::LoadFromOperation(path, kOperationFile);
        case kCampaignFile:
            return Campaign::Load(path, kCampaignFile);
        default:
            return {};
    }
}

// Its cases mirror those of LoadCampaignFile, so a new game type has to be added to both.
std::uint8_t GetScenarioChecksum(std::int32_t gameType, const String& path) {
    switch (gameType) {
        case kBattleFile:
            return Campaign::GetBattleChecksum(path);
        case kOperationFile:
            return Campaign::GetOperationChecksum(path);
        case kCampaignFile:
            return Campaign::GetCampaignChecksum(path);
        default:
            return 0;
    }
}

String BattleEntryPath(bool savedGame, const String& name) {
    const char* folder = savedGame ? "game\\save\\custombattles\\" : "game\\battles\\";
    return folder + name + ".btl";
}

RefPtr<Campaign> LoadCampaignByGameType(std::int32_t gameType, bool savedGame, const String& name) {
    // The range must be checked first, because the choices below treat whatever is not an
    // operation as a campaign. The name is tested before it becomes part of a path.
    if (gameType < kBattleFile || gameType > kCampaignFile || !IsPlainEntryName(name)) {
        return {};
    }
    // Battles are handled before the saved flag is looked at, since a saved battle is also a
    // ".btl" definition file and not an object stream.
    if (gameType == kBattleFile) {
        return LoadCampaignFile(gameType, BattleEntryPath(savedGame, name));
    }
    if (!savedGame) {
        const char* folder = gameType == kOperationFile ? "game\\operations\\" : "game\\campaigns\\";
        const char* extension = gameType == kOperationFile ? ".op" : ".cpn";
        return LoadCampaignFile(gameType, folder + name + extension);
    }
    const char* folder = gameType == kOperationFile ? "game\\save\\operations\\" : "game\\save\\campaigns\\";
    QN_Util::ObjectStream stream;
    stream.LoadFile(folder + name + ".sav");
    // The returned RefPtr is made before the local stream is destroyed, so the campaign outlives
    // the stream that read it. A stream without a campaign gives null.
    return FindCampaignInStream(stream);
}

} // namespace RV_GameSystem
