#pragma once

#include "shell/base/GamePhases.h"
#include "util/Object.h"
#include "util/ObjectStream.h"

#include <cstdint>

namespace QN_Net {

// Every shared change of a game and every order: stamped with the queue it waits in, the turn it was made for
// and the player who caused it, carried to both machines in a frame and executed at the same frame boundary on
// each. The same objects are what replays record and what network messages carry.
class Event : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "Event"};

    // Queues: none (refused), any phase, then the five phases of play.
    static constexpr std::int32_t kNoPhase = shell::kNoPhase;
    static constexpr std::int32_t kAnyPhase = shell::kAnyPhase;
    static constexpr std::int32_t kLobbyPhase = shell::kLobbyPhase;
    static constexpr std::int32_t kMultiplayerPhase = shell::kMultiplayerPhase;
    static constexpr std::int32_t kDeploymentPhase = shell::kDeploymentPhase;
    static constexpr std::int32_t kBattlePhase = shell::kBattlePhase;
    static constexpr std::int32_t kDebriefingPhase = shell::kDebriefingPhase;
    static constexpr std::int32_t kPhaseCount = shell::kPhaseCount;
    static constexpr std::int64_t kUnscheduled = -1;
    // The player of events that belong to nobody (seeds, checksums, notices).
    static constexpr std::int32_t kNobody = -1;
    // What a factory's object holds before its fields are read.
    static constexpr std::int32_t kFactoryPhase = -1;
    static constexpr std::int64_t kFactoryTurn = -2;
    static constexpr std::int32_t kFactoryPlayer = -3;

    ~Event() override = 0;

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    // The name, then phase, turn (low half first) and player; subclasses read and write their payload after.
    void Read(QN_Util::ObjectStream& stream) override;
    void Write(QN_Util::ObjectStream& stream) const override;
    int GetMemorySize() const override;
    int GetSerializedSize() const override;
    // The event's effect, run once on each machine at the boundary of the frame that carries it.
    virtual void Execute() {}

    std::int32_t phase = kFactoryPhase;
    std::int64_t turn = kFactoryTurn;
    std::int32_t player = kFactoryPlayer;

protected:
    Event() = default;
    Event(std::int32_t phase, std::int64_t turn, std::int32_t player);
    Event(std::int32_t phase, std::uint32_t turnLow, std::int32_t turnHigh, std::int32_t player);
    Event(const Event& other) = default;
    Event& operator=(const Event& other) = default;
};

// The turn read or written as two dwords, low half first.
void ReadTurn(QN_Util::ObjectStream& stream, std::int64_t& turn);
void WriteTurn(QN_Util::ObjectStream& stream, std::int64_t turn);

// The "Event" record exists for kind tests only: its registration makes nothing, so a stream naming it fails.
int RegisterClass_Event();

} // namespace QN_Net
