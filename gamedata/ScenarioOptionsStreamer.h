#pragma once

#include "util/Object.h"
#include "util/ObjectStream.h"
#include "util/String.h"

#include <array>
#include <cstdint>

namespace QN_AI {

// The game choice of the options record as saved games carry it: written by the debriefing's save, copied
// back into the record when a saved operation or campaign is loaded. Streams name it "_ScenarioOptionsStreamer", a
// spelling reserved for the implementation as a C++ name.
class ScenarioOptionsStreamer : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "_ScenarioOptionsStreamer"};
    static constexpr std::uint32_t kDefaultDelayMs = 30000;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;

    std::int32_t localSide = -1;
    std::array<std::int32_t, 2> scoreHandicap{-1, -1};
    std::int32_t timeLimitChoice = -1;
    bool fixedMorale = false;
    bool noSoldierVariation = false;
    bool allEnemiesVisible = false;
    bool announceEndCountdown = false;
    std::int32_t gameType = -1;
    std::int32_t accuracyLevel = -1;
    std::int32_t gameSpeed = -1;
    QN_Util::String scenarioName;
    QN_Util::String selectedFileName;
    QN_Util::String saveName;
    std::uint32_t lineStrikeDelay = kDefaultDelayMs;
    std::uint32_t barrageDelay = kDefaultDelayMs;
    std::uint32_t smokeDelay = kDefaultDelayMs;

    // Every streamed field, in stream order (see StreamFields.h).
    template <class Fields, class Record>
    static void StreamFields(Fields& fields, Record& record);
};

int RegisterClass_ScenarioOptionsStreamer();

} // namespace QN_AI
