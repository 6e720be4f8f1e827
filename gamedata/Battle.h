#pragma once

#include "gamedata/GroupList.h"
#include "gamedata/Scenario.h"
#include "gamedata/World.h"
#include "util/ParserClass.h"
#include "util/RefPtr.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace RV_GameSystem {

// The outcome of a battle on side 0's scale; it indexes an operation's links and the victory texts.
using ResultLevel = std::int32_t;
inline constexpr ResultLevel kMajorVictory = 0;
inline constexpr ResultLevel kMajorDefeat = 4;
inline constexpr int kResultLevelCount = 5;
inline constexpr int kSideCount = 2;

inline bool IsResultLevel(std::int32_t level) {
    return level >= kMajorVictory && level <= kMajorDefeat;
}

// One cell of a side's control zone on the battle's map grid. The empty point is {0, 0, 0, -1}.
struct ControlPoint {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t flag = 0;
    std::int32_t side = -1;
    friend bool operator==(const ControlPoint&, const ControlPoint&) = default;
};

// The cell of a victory location.
struct MapCell {
    std::int32_t column = 0;
    std::int32_t row = 0;
    friend bool operator==(const MapCell&, const MapCell&) = default;
};

// Holder and point value of a victory location: 0 side 0, 1 side 1, 2 neither. The empty one is {-1, -1, 0}.
struct VictoryLocation {
    std::int32_t owner = -1;
    std::int32_t control = -1;
    std::int32_t pointValue = 0;
    friend bool operator==(const VictoryLocation&, const VictoryLocation&) = default;
};

// One battle as a ".btl" file defines it: its world, each side's force and reserve groups and purchase points,
// the control zones, the victory locations, and the briefing and victory texts.
class Battle : public Scenario {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Scenario::classInfo, "Battle"};
    static constexpr int kMinControlPointsPerSide = 20;
    static constexpr int kMaxBriefingLength = 1024;

    Battle() = default;
    Battle(const QN_Util::String& path, ScenarioKind kind) : Scenario(path, kind) {}

    // Reads a battle file; null when it cannot be parsed, names no world (or a world file outside "models\world\"),
    // lies outside the battle folders or is not valid. A section reader that fails is warned of and the loading goes
    // on with what it read before: a battle may lack its victory locations, briefings or victory texts. Each warning
    // goes to the game system's log once.
    static QN_Util::RefPtr<Battle> Load(const QN_Util::String& path, ScenarioKind kind);
    // Why Load refuses the file at the path, in words a person can act on ("it has no [Environment] section"); empty
    // when it loads. Load's own rules decide, so the reason is always the one the game refused for; nothing is logged.
    static std::string LoadFault(const QN_Util::String& path, ScenarioKind kind);
    static QN_Util::Object* CreateFromStream();

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // A battle is always written with a world record, so that the lists after it stay in step: one without a world
    // writes an empty one, which reads back as no world. A stream without the record, a world outside
    // "models\world\", a group list under another class name or a count beyond the bytes left fails the stream.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;
    std::uint8_t GetChecksum() const override;

    // A world, for each side a group in its force or reserve list, and 20 control points for each side.
    bool IsValid() const { return ValidityFault().empty(); }
    // What IsValid misses first, in words; empty when the battle is valid.
    std::string ValidityFault() const;
    // A single battle's side that can field no group: one without a reserve whose purchase points buy none of its
    // groups, said in words; empty when each side can. Load warns of it: such a battle is valid.
    std::string UnfieldedSide() const;
    // Replaces the victory texts by the defaults of "Data\Base\VictoryText.txt".
    bool LoadDefaultVictoryTexts();
    // Drops the victory locations that lie off a map of columns x rows cells, which only the loaded terrain gives, so
    // that every reader of the battle being set up plays the same locations; each is warned of in the game system's
    // log as Load warns, and kept in the set-up's warnings. Those left keep their order.
    void DropVictoryLocationsOffMap(std::int32_t columns, std::int32_t rows);
    // What Load read otherwise than the file says, in words ("[GROUPS_1] GROUP_ID_2 names group type 999, which no
    // group record has: it is skipped", "failed to load victory locations: it has no [VLOC_2] section of the 4
    // locations NUM_VLOCS gives").
    std::vector<std::string> GetLoadWarnings() const;
    // What the battle's set-up dropped, in words ("victory location 2 at (40, 12) lies off the map of 36 x 36 cells:
    // it is dropped").
    const std::vector<std::string>& GetSetUpWarnings() const { return setUpWarnings_; }

    // The section readers, in the order Load runs them; each reports success, and on failure says in `fault` what
    // the file lacks, keeping what it stored before. Purchase points are never missing: they read as 0.
    bool ReadGroupLists(QN_Util::ParserClass& file, std::string& fault);
    bool ReadReserveGroups(QN_Util::ParserClass& file, std::string& fault);
    bool ReadForceGroups(QN_Util::ParserClass& file, std::string& fault);
    bool ReadPurchasePoints(QN_Util::ParserClass& file);
    bool ReadControlPoints(QN_Util::ParserClass& file, std::string& fault);
    bool ReadVictoryLocations(QN_Util::ParserClass& file, std::string& fault);
    bool ReadBriefingTexts(QN_Util::ParserClass& file, std::string& fault);
    bool ReadVictoryTexts(QN_Util::ParserClass& file, std::string& fault);
    void ClearGroupLists();
    void ClearPurchasePoints();
    void ClearControlPoints();
    void ClearVictoryLocations();

    // Queries; a side, index or level out of range gives the shared empty value.
    const World* GetWorld() const { return world_.Get(); }
    std::int32_t GetWorldNumber() const;
    QN_Util::String GetWorldName() const;
    QN_Util::String GetWorldFileName() const;
    QN_Util::String GetWorldFilePath() const;
    QN_Util::String GetCoverFileName() const;
    QN_Util::String GetCoverFilePath() const;
    const RVI::GroupList& GetGroupList(std::int32_t side) const;
    const RVI::GroupList& GetReserveList(std::int32_t side) const;
    std::int32_t GetPurchasePoints(std::int32_t side) const;
    std::int32_t GetControlPointCount() const { return static_cast<std::int32_t>(controlPoints_.size()); }
    const ControlPoint& GetControlPoint(std::int32_t index) const;
    std::int32_t GetControlPointSide(std::int32_t column, std::int32_t row) const;
    std::int32_t GetVictoryLocationCount() const { return static_cast<std::int32_t>(victoryLocations_.size()); }
    const MapCell& GetVictoryLocationPosition(std::int32_t index) const;
    const VictoryLocation& GetVictoryLocation(std::int32_t index) const;
    const QN_Util::String& GetBriefingText(std::int32_t side) const;
    const QN_Util::String& GetVictoryText(std::int32_t side, ResultLevel level) const;
    void AddFileNames(std::vector<QN_Util::String>& names) const;

    // The shared empty values of the queries, which the operation and the campaign also answer.
    static const RVI::GroupList& EmptyGroupList();
    static const ControlPoint& EmptyControlPoint();
    static const MapCell& EmptyMapCell();
    static const VictoryLocation& EmptyVictoryLocation();
    static const QN_Util::String& EmptyText();

protected:
    DefinitionFile GetFileKind() const override { return DefinitionFile::Battle; }

private:
    // A warning of Load's: in words for the callers that ask, and as the line the game system's log gets.
    struct LoadWarning {
        std::string words;
        QN_Util::String logLine;
    };

    // Load, saying in `fault` why it refuses and putting into `log` the lines it owes the game system's log.
    static QN_Util::RefPtr<Battle> LoadExplained(const QN_Util::String& path, ScenarioKind kind, std::string& fault,
                                                 std::vector<QN_Util::String>& log);
    // The section reader of that name (as the log names it) failed for the fault.
    void WarnOfFailedReader(const std::string& reader, const std::string& fault);
    // The file is read otherwise than written, as the words say.
    void WarnOfReading(const std::string& words);
    // The world, or an empty one in its place in the stream.
    const World& WorldOrNone() const;
    bool ReadGroupPass(QN_Util::ParserClass& file, const char* countKey, const char* idPrefix,
                       std::array<RVI::GroupList, kSideCount>& lists, std::string& fault);
    // The value's integer; one beyond 32 bits, which stops at the nearest end, is warned of by the key's place.
    std::int32_t IntegerOf(const QN_Util::ParserValue& value, const std::string& where);

    QN_Util::RefPtr<World> world_;
    std::array<RVI::GroupList, kSideCount> reserveGroups_;
    std::array<RVI::GroupList, kSideCount> forceGroups_;
    std::array<std::int32_t, kSideCount> purchasePoints_{};
    std::vector<ControlPoint> controlPoints_;
    std::vector<MapCell> victoryLocationCells_;
    std::vector<VictoryLocation> victoryLocations_;
    std::array<QN_Util::String, kSideCount> briefingTexts_;
    std::array<std::array<QN_Util::String, kResultLevelCount>, kSideCount> victoryTexts_;
    // Load's warnings and the set-up's; neither streamed nor compared.
    std::vector<LoadWarning> loadWarnings_;
    std::vector<std::string> setUpWarnings_;
};

int RegisterClass_Battle();

} // namespace RV_GameSystem
