#pragma once

#include "net/Order.h"
#include "tools/battlerun/OrderScript.h"
#include "util/RefPtr.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace QN_Net {
class NetManager;
}

namespace battlerun {

// How long a scripted battle runs, how often it reports its digest and the seed both generators start from.
struct RunPlan {
    std::int32_t steps = 200;
    std::int32_t every = 10;
    std::uint32_t seed = 1;
    // The ordering machine's acknowledgements of each order are posted too: texts and voice cues of this machine's
    // own, which must leave the battle as it was.
    bool acknowledge = false;
    // Each order posted is recorded in the manager's replay too, as the battle view records its player's.
    bool recordOrders = false;
};

// The event a line of an order file posts: one of the five orders; null for the start of the game, a pause and its
// end, which the scripted battle posts itself.
QN_Util::RefPtr<QN_Net::Order> MakeOrder(const ScriptedOrder& order);
// The other way: the line of an order file that posts the event (one of the five orders, a start, a pause or its end),
// at step 0; nothing for any other event.
std::optional<ScriptedOrder> OrderOfEvent(const QN_Net::Event& event);

// One battle played from an order file through the lock-step manager, by the headless runner and by the game's own
// loop alike, so that both post the same events at the same steps and report the digest in the same words:
// "BattleRun: step <n> hash <16 hex digits>", followed by "BattleRun: step <n> shares" and the digest of each
// subsystem's share alone (network, battle, world, combat, opponent).
class ScriptedBattle {
public:
    using Report = std::function<void(const std::string& line)>;

    ScriptedBattle(OrderScript script, RunPlan plan, Report report);
    ~ScriptedBattle();
    ScriptedBattle(const ScriptedBattle&) = delete;
    ScriptedBattle& operator=(const ScriptedBattle&) = delete;

    // Seeds both lock-step generators (their counters start again): before the battle is created, so that what its
    // set-up draws is the seed's too.
    void SeedGenerators() const;
    // Takes over the manager once the battle exists: a fresh turn count, the deployment phase and a running turn
    // clock; each step the manager takes is counted, every `every` steps reported, and the orders due at it posted.
    // Posting inside the manager's own step puts them at one point of the turn whatever loop drives the manager.
    // In a network game the turn count goes on (both machines count alike already) and each machine posts only its
    // own player's orders.
    void Begin(QN_Net::NetManager& manager, bool networked = false);
    // Posts the deployment's start, whatever phase the manager is in: posted before the phase change executes, the
    // manager's own poster would file it under the phase it leaves, never to run.
    void PostStart();
    const OrderScript& Script() const { return script_; }
    bool Done() const { return step_ >= plan_.steps; }
    std::int32_t Step() const { return step_; }
    // Lets the manager go; its step hook is cleared.
    void End();
    // Says why the battle ended at the last step taken, with that step's digest when it was not reported already.
    void ReportBattleEnd(const std::string& reason);

private:
    void OnStep();
    void ReportDigest();
    void PostDueOrders();

    OrderScript script_;
    RunPlan plan_;
    Report report_;
    QN_Net::NetManager* manager_ = nullptr;
    std::size_t next_ = 0;
    std::int32_t step_ = 0;
    std::uint64_t hash_ = 0;
    std::int32_t reported_ = 0;
    bool networked_ = false;
};

// "BattleRun: step <n> shares" and each subsystem's share of the digest on its own (network, battle, world, combat,
// opponent): where two runs part, this names the part of the state.
std::string SharesLine(std::int32_t step, const QN_Net::NetManager& manager);

// A whole number from `text` within [least, most]; false for anything else.
bool ReadRunNumber(const char* text, std::int64_t least, std::int64_t most, std::int64_t& value);

} // namespace battlerun
