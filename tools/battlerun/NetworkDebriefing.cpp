#include "tools/battlerun/NetworkDebriefing.h"

#include "ai/PlayerManager.h"
#include "battle/records/Medals.h"
#include "battle/records/Scenario.h"
#include "net/ControlEvents.h"
#include "net/DataSync.h"
#include "net/MedalData.h"
#include "net/NetManager.h"
#include "tools/battlerun/BattleEnd.h"
#include "util/StateHash.h"

#include <cinttypes>
#include <cstdio>

namespace battlerun {
namespace {

using Report = std::function<void(const std::string&)>;

constexpr std::int32_t kHostSlot = 0;
constexpr std::int32_t kHighestMedal = 0;

// The soldiers' records as the host's sync carries them, seven low bytes a slot, in one digest.
std::string SyncDigest(const QN_Net::NetManager& manager) {
    QN_Net::DataSync record;
    record.TakeFromBattle(manager.Battle());
    QN_Util::StateHasher hasher;
    for (const auto& slot : record.values) {
        hasher.AddBytes(slot);
    }
    char digits[24];
    std::snprintf(digits, sizeof digits, "%016" PRIx64, hasher.Value());
    return digits;
}

// Where both machines' ends executed and the battle stopped and was settled: the same turn and digest on both.
std::string SettledLine(const QN_Net::NetManager& manager) {
    char line[96];
    std::snprintf(line, sizeof line, "BattleRun: settled at turn %" PRId64 " hash %016" PRIx64, manager.turn,
                  manager.ComputeStateHash());
    return line;
}

std::string MedalLine(std::int32_t slot, std::int32_t soldier, std::int32_t kind, const char* how) {
    return "BattleRun: player " + std::to_string(slot) + " medal " + std::to_string(soldier) + " " +
           std::to_string(kind) + " " + how;
}

bool IsMedalSide(battle::Side side) {
    return side >= 0 && side < battle::kMedalSides;
}

// The highest kind of the side's stock still to hand out; kNone when the stock is spent.
std::int32_t FirstKindLeft(const battle::scenario& battle, battle::Side side) {
    for (std::int32_t kind = 0; kind < battle::kAwardKinds; ++kind) {
        if (battle.medals_left(side, kind) > 0) {
            return kind;
        }
    }
    return battle::kNone;
}

// The local player's medals, each awarded here and repeated on the other machine, as the soldier detail screen does.
// Like a person going down the roll, he gives the highest kind left to each of his infantrymen in turn until the
// stock is spent (the award takes infantrymen of his side only, one medal of a kind each).
void HandOutMedals(QN_Net::NetManager& manager, SessionReports& reports, const Report& report) {
    battle::scenario* battle = battle::scenario_instance;
    const std::int32_t slot = manager.LocalSlot();
    const battle::Side side = RVI::thePlayerManager->GetPlayerSide(slot);
    if (battle == nullptr || !IsMedalSide(side)) {
        return;
    }
    const std::int32_t& given = battle::medal_state.medals_awarded[static_cast<std::size_t>(side)];
    for (battle::SoldierIndex soldier = 0; soldier < battle::table_marks.soldiers; ++soldier) {
        const std::int32_t kind = FirstKindLeft(*battle, side);
        if (kind == battle::kNone) {
            return;
        }
        const std::int32_t before = given;
        battle->award_medal(side, soldier, kind, true);
        if (given > before) {
            reports.PostMedal(soldier, kind);
            report(MedalLine(slot, soldier, kind, "sent"));
        }
    }
}

// A medal in the host's name for a soldier of the other player's side: from the host a soldier not of its side, from
// a client a medal the host takes as the client's (its slot forced), for a soldier not of the client's side either.
// Neither machine may take it.
void PostForeignMedal(QN_Net::NetManager& manager) {
    const std::int32_t otherSide = manager.Roles().GetPlayerSide(1 - manager.LocalSlot());
    for (std::int32_t soldier = 0; soldier < QN_Net::NetBattle::kSoldierSlots; ++soldier) {
        if (manager.Battle().SoldierSide(soldier) == otherSide) {
            manager.EnqueueEvent(new QN_Net::MedalData(kHostSlot, soldier, kHighestMedal));
            return;
        }
    }
}

// The other player's medals this machine repeated: the only entries of his side's log, since no medal of his is
// awarded here but through his messages.
void ReportAppliedMedals(const QN_Net::NetManager& manager, const Report& report) {
    const std::int32_t slot = 1 - manager.LocalSlot();
    const battle::Side side = RVI::thePlayerManager->GetPlayerSide(slot);
    if (!IsMedalSide(side)) {
        return;
    }
    const auto s = static_cast<std::size_t>(side);
    const battle::MedalState& medals = battle::medal_state;
    for (std::int32_t entry = 0; entry < medals.medals_awarded[s]; ++entry) {
        const auto e = static_cast<std::size_t>(entry);
        report(MedalLine(slot, medals.medal_log_soldiers[s][e], medals.medal_log_kinds[s][e], "applied"));
    }
}

} // namespace

bool PlayNetworkDebriefing(HeadlessGame& game, SessionReports& reports, const Report& report, bool foreignMedal) {
    QN_Net::NetManager& manager = *QN_Net::TheNetManager;
    // Each wait also ends when the session does: a machine that goes leaves nothing to wait for. Alone, this one
    // would execute its own requests at once, as single play does, so a wait ended by the loss counts as the loss.
    enum class Wait { Done, Gone, Stalled };
    const auto await = [&](const std::function<bool()>& done) {
        if (!StepUntil(game, [&] { return done() || !manager.sessionConnected; })) {
            return Wait::Stalled;
        }
        return manager.sessionConnected ? Wait::Done : Wait::Gone;
    };
    if (manager.IsHostOrOffline()) {
        reports.PostDataSync();
    }
    manager.EnqueueEvent(new QN_Net::EventEndBattle(manager.phase, manager.nextFrameTurn, manager.LocalSlot()));
    // A client's debriefing follows the host's sync, which may execute a frame before the end does.
    Wait wait = await([&] { return reports.debriefingRequested && RVI::thePlayerManager->IsBattleSettled(); });
    if (wait == Wait::Done) {
        report(SettledLine(manager));
        // Taken at this one point on both machines, the settled battle's: equal digests mean equal records.
        report(std::string("BattleRun: data sync ") + (manager.IsHostOrOffline() ? "sent " : "applied ") +
               SyncDigest(manager));
        report(EndBattleForPlayers());
        manager.SetPhase(QN_Net::Event::kDebriefingPhase);
        wait = await([&] { return manager.phase == QN_Net::Event::kDebriefingPhase; });
    }
    if (wait == Wait::Done) {
        if (foreignMedal) {
            PostForeignMedal(manager);
        }
        HandOutMedals(manager, reports, report);
        manager.EnqueueEvent(new QN_Net::EventContinueOp(manager.phase, manager.nextFrameTurn, manager.LocalSlot()));
        wait = await([&] { return reports.continued; });
    }
    if (wait == Wait::Done) {
        ReportAppliedMedals(manager, report);
    }
    if (wait == Wait::Gone) {
        report("BattleRun: the other machine is gone after the battle");
    }
    return wait != Wait::Stalled;
}

} // namespace battlerun
