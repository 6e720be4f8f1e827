#pragma once

#include "gamedata/Battle.h"
#include "gamedata/BattleQueries.h"
#include "gamedata/Scenario.h"
#include "util/ParserClass.h"
#include "util/RefPtr.h"

#include <array>
#include <cstdint>
#include <vector>

namespace RV_GameSystem {

// One battle of an operation and, per result level, the position of the battle that follows (-1 ends it).
struct BattleEntry {
    QN_Util::RefPtr<Battle> battle;
    std::array<std::int32_t, kResultLevelCount> links{-1, -1, -1, -1, -1};
};

// A series of battles linked by their results, as an ".op" file defines it, or a single battle file played alone.
class Operation : public Scenario, public BattleQueries<Operation, Battle> {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Scenario::classInfo, "Operation"};
    static constexpr std::int32_t kOver = -1;

    Operation() = default;
    Operation(const QN_Util::String& path, ScenarioKind kind) : Scenario(path, kind) {}

    // Reads an operation file of "game\operations\" and its battles; null when rejected or not valid.
    static QN_Util::RefPtr<Operation> Load(const QN_Util::String& path, ScenarioKind kind);
    // The battle file as the only battle of an operation, every link ending it; null when it does not load.
    static QN_Util::RefPtr<Operation> LoadFromBattle(const QN_Util::String& path, ScenarioKind kind);
    static QN_Util::Object* CreateFromStream();

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // A saved game is checked as Load checks a file: an entry without a battle, a link or current battle outside
    // the entries, or a count beyond the bytes left fails the stream.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;
    std::uint8_t GetChecksum() const override;

    // At least one entry, every battle present and valid, every link inside the entries or -1.
    bool IsValid() const;
    void Start();
    void Clear();
    // Moves to the battle the current one links to for that level; ignores a level outside 0-4.
    void Advance(ResultLevel level);
    bool IsFinished() const { return currentBattle_ == kOver; }
    bool IsFirstBattle() const { return firstBattle_; }

    // The entry's battle from the current section of an operation file; false when it names none that loads.
    bool ReadBattleEntry(QN_Util::ParserClass& file, BattleEntry& entry) const;
    static void ResetLinks(BattleEntry& entry);
    static void ReadLinks(QN_Util::ParserClass& file, BattleEntry& entry);

    std::int32_t GetBattleCount() const { return static_cast<std::int32_t>(battles_.size()); }
    bool HasSingleBattle() const { return battles_.size() == 1; }
    // Null, or an entry without a battle, for an index outside the entries.
    Battle* GetBattle(std::int32_t index) const;
    const BattleEntry& GetBattleSlot(std::int32_t index) const;
    std::int32_t GetCurrentBattleIndex() const { return currentBattle_; }
    // The world number of the battle being played; -1 when over.
    std::int32_t GetBattleKey() const;
    void AddFileNames(std::vector<QN_Util::String>& names) const;

protected:
    DefinitionFile GetFileKind() const override {
        return GetKind() == kBattleFile ? DefinitionFile::Battle : DefinitionFile::Operation;
    }

private:
    friend class BattleQueries<Operation, Battle>;
    // The battle being played, null when over.
    const Battle* CurrentNode() const;
    // Links and current battle inside the entries, and every entry with its battle.
    bool HoldsTogether() const;

    std::vector<BattleEntry> battles_;
    std::int32_t currentBattle_ = kOver;
    bool firstBattle_ = true;
};

int RegisterClass_Operation();

} // namespace RV_GameSystem
