#pragma once

#include "gamedata/BattleQueries.h"
#include "gamedata/Operation.h"
#include "gamedata/Scenario.h"
#include "util/ObjectStream.h"
#include "util/RefPtr.h"

#include <cstdint>
#include <map>
#include <vector>

namespace RV_GameSystem {

// The root of every game played: operations played one after the other, the result of each battle fought and
// the definition files of the whole tree. A battle or operation file alone is played as a campaign of one
// operation.
class Campaign : public Scenario, public BattleQueries<Campaign, Operation> {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Scenario::classInfo, "Campaign"};
    static constexpr std::int32_t kOver = -1;
    static constexpr std::int32_t kNoResult = -1;

    Campaign() = default;
    Campaign(const QN_Util::String& path, ScenarioKind kind) : Scenario(path, kind) {}
    ~Campaign() override { Clear(); }

    // A campaign file of "game\campaigns\": null when rejected, when one of its operations does not load or
    // when it is not valid.
    static QN_Util::RefPtr<Campaign> Load(const QN_Util::String& path, ScenarioKind kind);
    static QN_Util::RefPtr<Campaign> LoadFromOperation(const QN_Util::String& path, ScenarioKind kind);
    static QN_Util::RefPtr<Campaign> LoadFromBattle(const QN_Util::String& path, ScenarioKind kind);
    static QN_Util::Object* CreateFromStream();

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // Fails the stream for a nested record that is not an operation, a current operation outside the list, a
    // result level outside 0-4 or a count beyond the bytes left.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;
    std::uint8_t GetChecksum() const override;

    bool IsValid() const;
    void Start();
    void Clear();
    void BuildNameList();
    const std::vector<QN_Util::String>& GetNameList() const { return nameList_; }

    // Records the result of the battle just fought and moves on; ignores a level outside 0-4.
    void Advance(ResultLevel level);
    void RecordResult(ResultLevel level);
    std::int32_t GetBattleResult(std::int32_t battleKey) const;
    bool HasBattleResult(std::int32_t battleKey) const { return results_.contains(battleKey); }
    const std::map<std::int32_t, std::int32_t>& GetResults() const { return results_; }
    bool IsFinished() const { return currentOperation_ == kOver; }
    bool IsFirstBattle() const { return firstBattle_; }
    bool IsFirstBattleOfOperation() const;
    std::int32_t GetBattleKey() const;

    std::int32_t GetOperationCount() const { return static_cast<std::int32_t>(operations_.size()); }
    bool HasSingleOperation() const { return operations_.size() == 1; }
    std::int32_t GetBattleCount() const;
    bool HasSingleBattle() const { return GetBattleCount() == 1; }
    // Null for an index outside the list.
    Operation* GetOperation(std::int32_t index) const;
    const QN_Util::RefPtr<Operation>& GetOperationSlot(std::int32_t index) const;
    std::int32_t GetCurrentOperationIndex() const { return currentOperation_; }
    QN_Util::String GetOperationFileName() const;
    // The battle being played, which its set-up fits to the loaded map; null when over.
    Battle* GetCurrentBattle() const;

    // The checksum byte of a file loaded as a campaign, operation or battle file; 0 when it does not load.
    static std::uint8_t GetCampaignChecksum(const QN_Util::String& path);
    static std::uint8_t GetOperationChecksum(const QN_Util::String& path);
    static std::uint8_t GetBattleChecksum(const QN_Util::String& path);

protected:
    DefinitionFile GetFileKind() const override { return FileOfKind(GetKind()); }

private:
    // The loaded campaign, started and with its name list; null when it is not valid.
    static QN_Util::RefPtr<Campaign> Started(QN_Util::RefPtr<Campaign> campaign);
    // A campaign of the one operation made from a file, started; null when the operation did not load.
    static QN_Util::RefPtr<Campaign> Wrap(const QN_Util::String& path, ScenarioKind kind,
                                          QN_Util::RefPtr<Operation> operation);
    friend class BattleQueries<Campaign, Operation>;
    // The operation being played, null when over.
    const Operation* CurrentNode() const;

    std::vector<QN_Util::RefPtr<Operation>> operations_;
    std::int32_t currentOperation_ = kOver;
    bool firstBattle_ = true;
    std::map<std::int32_t, std::int32_t> results_;
    std::vector<QN_Util::String> nameList_;
};

// The first object of a read stream whose class is exactly Campaign, or null; the stream keeps its reference.
Campaign* FindCampaignInStream(const QN_Util::ObjectStream& stream);
// Adds the object to the stream's list unless it is null or held already; true when added.
bool AddObjectToStream(QN_Util::ObjectStream& stream, QN_Util::Object* object);

// The loader of a game type (0 battle, 1 operation, 2 campaign file) for a definition file's path, as the network
// layer loads the file the host chose; null for another type.
QN_Util::RefPtr<Campaign> LoadCampaignFile(std::int32_t gameType, const QN_Util::String& path);
// The checksum operation of that game type; 0 for another type.
std::uint8_t GetScenarioChecksum(std::int32_t gameType, const QN_Util::String& path);
// The campaign of the entry picked from mission selection's list, by game type and saved-game flag: a battle from
// "game\battles\" (saved: "game\save\custombattles\"), an operation from "game\operations\", a campaign from
// "game\campaigns\", a saved operation or campaign from the object stream of "game\save\operations\" or
// "game\save\campaigns\". Null when the name is not a plain file name or nothing loads.
QN_Util::RefPtr<Campaign> LoadCampaignByGameType(std::int32_t gameType, bool savedGame, const QN_Util::String& name);
// The path LoadCampaignByGameType opens for a battle of that name: "game\battles\<name>.btl" (saved:
// "game\save\custombattles\<name>.btl").
QN_Util::String BattleEntryPath(bool savedGame, const QN_Util::String& name);

// The campaign being played: null at start-up, replaced when a scenario is chosen, released at exit.
inline QN_Util::RefPtr<Campaign> CurrentCampaign;

int RegisterClass_Campaign();

} // namespace RV_GameSystem
