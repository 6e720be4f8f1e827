/*
 * Stands in for the battle, screens and chat around a NetManager and records what the manager asks
 * of them, so a test can compare calls, orders and state hashes afterwards. The battle answers
 * questions about groups, soldiers and medals from maps that the test can fill. NetMachine ties
 * these recorders to one manager and collects a hash for each step it reports.
 */
#include "tests/net/support/NetMachine.h"

#include "platform/crt/CrtRandom.h"
#include "util/RandomDraws.h"

#include <algorithm>

namespace nettest {

bool RecordingBattle::ApplyOrderEvent(const QN_Util::RefPtr<QN_Net::Order>& order) {
    orders.push_back(order);
    // The counter and the generator move together, one draw per order, so two machines that apply
    // the same orders from the same generator state record the same draws.
    ++QN_Util::CRandDrawCount;
    draws.push_back(platform::crt::rand());
    return true;
}

void RecordingBattle::OnFrameExecuted() {
    framesExecutedAt.push_back(QN_Net::TheNetManager != nullptr ? QN_Net::TheNetManager->turn : -1);
}

std::int32_t RecordingBattle::GroupSide(std::int32_t group) const {
    const auto found = groupSides.find(group);
    return found != groupSides.end() ? found->second : -1;
}

bool RecordingBattle::MapExtent(float& minX, float& minZ, float& maxX, float& maxZ) const {
    minX = 0.0f;
    minZ = 0.0f;
    maxX = 1000.0f;
    maxZ = 1000.0f;
    return true;
}

bool RecordingBattle::ReadSoldierRecord(std::int32_t slot, QN_Net::SoldierRecord& record) const {
    const auto found = soldiers.find(slot);
    if (found == soldiers.end()) {
        return false;
    }
    record = found->second.second;
    return true;
}

void RecordingBattle::WriteSoldierRecord(std::int32_t slot, const QN_Net::SoldierRecord& record) {
    // at() throws for a slot with no soldier, whereas reading such a slot just returns false.
    soldiers.at(slot).second = record;
}

std::int32_t RecordingBattle::SoldierSide(std::int32_t slot) const {
    const auto found = soldiers.find(slot);
    return found != soldiers.end() ? found->second.first : -1;
}

std::int32_t RecordingBattle::MedalsLeft(std::int32_t side, std::int32_t kind) const {
    const auto found = medalsLeft.find({side, kind});
    return found != medalsLeft.end() ? found->second : 0;
}

void RecordingBattle::AwardMedal(std::int32_t side, std::int32_t soldier, std::int32_t kind) {
    --medalsLeft[{side, kind}];
    awards.push_back(std::to_string(side) + " " + std::to_string(soldier) + " " + std::to_string(kind));
}

void RecordingScreens::ShowMessageBox(const QN_Util::String& text, std::int32_t kind, QN_Net::NoticeAction action) {
    calls.push_back("box " + std::to_string(kind) + " " + std::to_string(static_cast<int>(action)) + " " +
                    text.ToChars());
}

void RecordingScreens::SetTaskForce(const RVI::GroupList& available, const RVI::GroupList& chosen,
                                    std::int32_t points) {
    remoteAvailable.Assign(available);
    remoteChosen.Assign(chosen);
    calls.push_back("remote force " + std::to_string(points));
}

int RecordingScreens::Count(const std::string& call) const {
    // Compares whole lines, so "box" does not count a line such as "box 1 1 ...".
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingSession::PostChat(std::int32_t from, std::int32_t to, const QN_Util::String& text) {
    chat.push_back(std::to_string(from) + ">" + std::to_string(to) + " " + text.ToChars());
    SessionMessages::PostChat(from, to, text);
}

// The manager receives pointers to members declared before it, so they are built earlier and
// outlive it. The step callback captures this, so the machine must stay at one address.
NetMachine::NetMachine(QN_Net::Transport* transport, std::int32_t seed)
    : manager(QN_Net::NetLinks{transport, &roles, &battle, &screens, &session, [seed] { return seed; }, true}) {
    manager.onStep = [this](std::int64_t turn) { hashes.emplace_back(turn, manager.ComputeStateHash()); };
}

void NetMachine::Post(QN_Net::Event* event) {
    // Holds a reference across both calls, so the event still exists when the replay records it,
    // whatever the queue does with its own.
    const QN_Util::RefPtr<QN_Net::Event> held(event);
    manager.EnqueueEvent(event);
    manager.replay.AddEvent(event);
}

QN_AI::SelectList Groups(std::initializer_list<std::int32_t> groups) {
    QN_AI::SelectList selection;
    for (const std::int32_t group : groups) {
        selection.AddGroup(group);
    }
    return selection;
}

} // namespace nettest
