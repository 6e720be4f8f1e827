#pragma once

#include "gamedata/ScenarioPaths.h"
#include "util/Object.h"
#include "util/ObjectStream.h"
#include "util/String.h"

#include <cstdint>

namespace RV_GameSystem {

// The kind of file the user chose, which every node loaded for it carries: the options record's game types.
using ScenarioKind = std::int32_t;
inline constexpr ScenarioKind kBattleFile = 0;
inline constexpr ScenarioKind kOperationFile = 1;
inline constexpr ScenarioKind kCampaignFile = 2;
inline constexpr ScenarioKind kNoKind = -1;

// The base of the playable definitions (battle, operation, campaign): the path a definition was loaded from and
// the kind of file the whole tree was loaded for. Never made alone: the registry's creator for it makes nothing.
class Scenario : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "Scenario"};

    Scenario() = default;
    Scenario(const QN_Util::String& path, ScenarioKind kind) : fileName_(path), kind_(kind) {}
    ~Scenario() override = 0;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // A saved game or the other player names the path and kind: a kind outside 0-2, or a path that is not a
    // definition file of the kind this node stands for, fails the stream. Only a default object's empty path
    // with kind -1 passes otherwise.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    const QN_Util::String& GetFileName() const { return fileName_; }
    ScenarioKind GetKind() const { return kind_; }

protected:
    // The kind of file this node's path names: a wrapping node carries the path of the file below it.
    virtual DefinitionFile GetFileKind() const = 0;
    // The exclusive-or of the bytes of this node's own file, 0 when it cannot be opened.
    std::uint8_t GetFileChecksum() const;

private:
    QN_Util::String fileName_;
    ScenarioKind kind_ = kNoKind;
};

// The file kind of the definition files each scenario kind chooses.
DefinitionFile FileOfKind(ScenarioKind kind);

int RegisterClass_Scenario();

} // namespace RV_GameSystem
