/*
 * Turns a battle event into a line of text, a voice cue and a report to the event log. The free
 * post functions forward to the running battle's queue, whose Post...Event methods check the type
 * and index and gather the facts of the side, group, soldier or vehicle. They all end in
 * post_event, which looks up the event's row in kRows, composes the line, tells the log, and then
 * queues the text and plays the cue independently of each other. Texts wait in the queue until
 * popped, while cues go straight to a listener or the sound system. The text and cue numbers are
 * shared by every queue of the run.
 */
#include "battle/records/BattleMessages.h"

#include "battle/records/BattleMessageTexts.h"
#include "battle/records/BattleTables.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/FullGroup.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "gamedata/AIOptionsC.h"
#include "shell/audio/SoundScene.h"
#include "shell/audio/SoundSystem.h"

#include <array>

namespace battle {
namespace {

namespace text = message_text;

// What the line starts with.
enum class Subject : std::uint8_t { None, SideName, OtherSideName, Group, Soldier, Vehicle };
// When the line is queued on this machine.
enum class Shown : std::uint8_t { Always, WhenCaptureAllEnds, WhenLocal, WhenNotLocal, Never };

// Marks a row without a voice cue; post_event then skips PlayVoiceCue.
constexpr std::int32_t kNoCue = kNone;
// The cue depends on the vehicle (see VehicleCue).
constexpr std::int32_t kVehicleCue = -2;
// Lies outside the ids 75-119, so battle_message_text answers an empty string and appending it
// leaves the line unchanged.
constexpr int kNoText = 0;

struct MessageRow {
    Subject subject;
    int first;
    int second;
    Shown shown;
    std::int32_t importance;
    std::int32_t cue;
};

using enum Subject;
using enum Shown;

// Indexed directly by event type, so the rows must stay in the order of the battle_message
// constants: type 21, kGroupTriggeredMine, reads the row with cue 43. The text ids run in a
// different order and cannot serve as a guide. A row too few would still compile, leaving a zeroed
// row at the end.
constexpr std::array<MessageRow, battle_message::kCount> kRows = {{
    {None, text::kBattleBegun, kNoText, Always, 1, kNoCue},
    {None, text::kBattleEnded, kNoText, Always, 1, kNoCue},
    {SideName, text::kCapturedLocation, kNoText, WhenLocal, 2, kNoCue},
    {SideName, text::kLostLocation, kNoText, WhenLocal, 2, kNoCue},
    {SideName, text::kCapturedAllLocations, kNoText, WhenCaptureAllEnds, 4, kNoCue},
    {SideName, text::kArtilleryBarrage, text::kCalledIn, WhenLocal, 2, 38},
    {SideName, text::kAirAttack, text::kCalledIn, WhenLocal, 2, 40},
    {SideName, text::kNavalBarrage, text::kCalledIn, WhenLocal, 2, 42},
    {OtherSideName, text::kArtilleryBarrage, text::kIncoming, WhenNotLocal, 3, 37},
    {OtherSideName, text::kAirAttack, text::kIncoming, WhenNotLocal, 3, 39},
    {OtherSideName, text::kNavalBarrage, text::kIncoming, WhenNotLocal, 3, 41},
    {Group, text::kBroken, kNoText, WhenLocal, 2, 25},
    {Group, text::kRouted, kNoText, WhenLocal, 2, 26},
    {Group, text::kRallied, kNoText, WhenLocal, 2, 27},
    {Group, text::kSurrendered, kNoText, WhenLocal, 3, 29},
    {Group, text::kBerserk, kNoText, WhenLocal, 2, 28},
    {Group, text::kNoLongerBerserk, kNoText, WhenLocal, 2, kNoCue},
    {Group, text::kDestroysTarget, kNoText, WhenLocal, 2, kNoCue},
    {Group, text::kGroupDestroyed, kNoText, WhenLocal, 3, kNoCue},
    {Group, text::kUnderFire, kNoText, WhenLocal, 0, kNoCue},
    {Group, text::kTakingLosses, kNoText, WhenLocal, 2, kNoCue},
    {Group, text::kTriggeredMine, kNoText, WhenLocal, 1, 43},
    {Group, text::kAtObjective, kNoText, WhenLocal, 1, kNoCue},
    {Group, text::kDefending, kNoText, WhenLocal, 1, kNoCue},
    {Group, text::kAmbushing, kNoText, WhenLocal, 1, kNoCue},
    {Group, text::kHiding, kNoText, WhenLocal, 1, kNoCue},
    {Group, text::kOrderedAssault, kNoText, WhenLocal, 1, 1},
    {Group, text::kOrderedMove, kNoText, WhenLocal, 1, 2},
    {Group, text::kOrderedSneak, kNoText, WhenLocal, 0, 3},
    {Group, text::kOrderedDeploy, kNoText, WhenLocal, 1, kNoCue},
    {Group, text::kOrderedDefend, kNoText, WhenLocal, 1, 4},
    {Group, text::kOrderedAmbush, kNoText, WhenLocal, 1, 4},
    {Group, text::kOrderedHide, kNoText, WhenLocal, 1, 4},
    {Group, text::kOrderedAttack, kNoText, WhenLocal, 1, 5},
    {Group, text::kOrderedSmoke, kNoText, WhenLocal, 0, 6},
    {Soldier, text::kWounded, kNoText, WhenLocal, 1, 24},
    {Soldier, text::kIncapacitated, kNoText, WhenLocal, 1, 23},
    {Soldier, text::kDead, kNoText, WhenLocal, 0, 23},
    {Soldier, text::kLowOnAmmo, kNoText, WhenLocal, 1, 21},
    {Soldier, text::kOutOfAmmo, kNoText, WhenLocal, 2, 22},
    {Vehicle, text::kDamaged, kNoText, WhenLocal, 2, kVehicleCue},
    {Vehicle, text::kImmobilized, kNoText, WhenLocal, 3, kVehicleCue},
    {Vehicle, kNoText, kNoText, Never, 0, kVehicleCue},
}};

// A group whose morale is not normal ignores an order: the line and the cue say why.
struct RefusalRow {
    int state_text;
    std::int32_t cue;
};
// Indexed by the group's morale state: state 3 gives the routed text and cue 45. State 0 takes no
// refusal at all, so entry 0 is reached only as the fallback.
constexpr std::array<RefusalRow, 6> kRefusals = {{
    {text::kBroken, 25},
    {text::kBroken, 44},
    {text::kBerserk, 46},
    {text::kRouted, 45},
    {text::kSurrendered, 26},
    {text::kGroupDestroyed, 26},
}};
// The entry for a state outside the table: state 7, for example, reads entry 0, the broken text
// with cue 25.
constexpr std::int32_t kOtherRefusal = 0;

// Run-wide numbering of accepted texts and of cue records; never reset.
std::int32_t nextTextNumber = 0;
std::int32_t nextCueNumber = 0;

// What a post needs to know of the thing the event concerns.
struct EventFacts {
    std::int32_t subject_index = kNone;
    Side side = kNone;
    GroupIndex group = kNone;
    QN_Util::String subject;
    engine::Vector3 position{};
    std::int32_t nationality = kNone;
    // Must be set for the order events 26-34, where post_event reads the morale through it without
    // a null check.
    const full_group* ordered_group = nullptr;
    // Must be set for rows whose cue is kVehicleCue, because post_event dereferences it there.
    const team_record* vehicle = nullptr;
};

// Without installed options the local side counts as side 0.
Side options_local_side() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr ? options->localSide : 0;
}

// Without installed options the answer is false, and post_event then drops kAllLocationsCaptured.
bool capture_all_ends_battle() {
    const QN_AI::AIOptionsC* options = QN_AI::TheOptions.Get();
    return options != nullptr && options->announceEndCountdown;
}

// A side other than 0 or 1 has no name, and the line then begins with the event's own text.
QN_Util::String side_name(Side side) {
    if (side == 0) {
        return battle_message_text(text::kAllied);
    }
    return side == 1 ? battle_message_text(text::kAxis) : QN_Util::String();
}

// Serves the incoming barrages and air attacks: posted with side 0, the line begins with the Axis
// name and is queued where the local side is not 0.
QN_Util::String other_side_name(Side side) {
    if (side == 0) {
        return battle_message_text(text::kAxis);
    }
    return side == 1 ? battle_message_text(text::kAllied) : QN_Util::String();
}

// The count itself is already out of range, so a count of 0 refuses every index.
bool in_count(std::int32_t index, std::int32_t count) {
    return index >= 0 && index < count;
}

// Takes a pointer to one of the scenario's count members. With no battle installed the count is 0,
// so in_count refuses the index before a post method looks anything up.
std::int32_t battle_count(std::int32_t scenario::*count) {
    const scenario* battle = scenario_instance;
    return battle != nullptr ? battle->*count : 0;
}

// Picks the cue by group class first, then by crew class, so a listed group class wins over a tank
// or half-track crew. The type must be 40-42, since it becomes the column: an immobilized vehicle,
// type 41, gives column 1, which is cue 18 for group class 12, 34 for a tank crew and 30 for a
// half-track crew.
std::int32_t vehicle_cue(std::int32_t type, const team_record& record) {
    const full_group* group = group_at(record.group_index);
    const std::int32_t groupClass = group != nullptr ? group->group_class() : kNone;
    const std::int32_t column = type - battle_message::kVehicleDamaged;
    if (groupClass == 11 || groupClass == 12 || groupClass == 13 || groupClass == 19) {
        return std::array<std::int32_t, 3>{19, 18, 20}[column];
    }
    if (record.crew_class == team_record::kTankCrewClass) {
        return std::array<std::int32_t, 3>{35, 34, 36}[column];
    }
    if (record.crew_class == team_record::kHalfTrackCrewClass) {
        return std::array<std::int32_t, 3>{30, 30, 31}[column];
    }
    // Neither the group class nor the crew class has a cue, so the event stays silent.
    return kNoCue;
}

} // namespace

BattleVoiceCue::BattleVoiceCue(std::int32_t cueNumber, std::int32_t nationalityCode, const engine::Vector3& at,
                               std::uint8_t flagByte, std::int32_t levelValue)
    : cue(cueNumber), nationality(nationalityCode), flag(flagByte) {
    position = at;
    level = levelValue;
    // A level outside the range leaves the sequence number at its default 0, which is also the
    // first number the counter hands out, so 0 alone does not identify a record.
    if (levelValue >= 0 && levelValue <= battle_message::kMaxImportance) {
        sequence_number = nextCueNumber++;
    }
}

namespace {

// The common steps of every post, once the type and index were found good.
bool post_event(BattleMessageQueue& queue, std::int32_t type, const EventFacts& facts) {
    // The callers have already limited the type to 0-42, so the index needs no check here.
    const MessageRow& row = kRows[static_cast<std::size_t>(type)];
    // Leaves before the log is told, so neither the log nor the panel gets this event. It still
    // counts as accepted, and the WhenCaptureAllEnds case below can therefore show its line
    // unconditionally.
    if (type == battle_message::kAllLocationsCaptured && !capture_all_ends_battle()) {
        return true;
    }
    const bool local = facts.side == options_local_side();
    QN_Util::String line;
    switch (row.subject) {
        case Subject::None:
            break;
        case Subject::SideName:
            line = side_name(facts.side);
            break;
        case Subject::OtherSideName:
            line = other_side_name(facts.side);
            break;
        case Subject::Group:
        case Subject::Soldier:
        case Subject::Vehicle:
            line = facts.subject;
            break;
    }
    // A destroyed vehicle has kNoText in both places, so its line is just the group's type name,
    // and only the log receives it.
    line += battle_message_text(row.first);
    line += battle_message_text(row.second);
    // The vehicle is dereferenced only for rows 40-42, which only PostVehicleEvent accepts, and it
    // always fills that pointer.
    std::int32_t cue = row.cue == kVehicleCue ? vehicle_cue(type, *facts.vehicle) : row.cue;
    // The type test must come first: ordered_group is null for events other than group events, and
    // the short circuit keeps it from being read.
    if (type >= battle_message::kOrderedAssault && type <= battle_message::kOrderedSmoke &&
        facts.ordered_group->orders.morale.state != 0) {
        const std::int32_t state = facts.ordered_group->orders.morale.state;
        const RefusalRow& refusal = kRefusals[static_cast<std::size_t>(
            in_count(state, static_cast<std::int32_t>(kRefusals.size())) ? state : kOtherRefusal)];
        // Replaces the whole line and the cue instead of adding to them. The row's importance
        // stays, so a refused sneak order is still queued with importance 0.
        line = facts.subject + battle_message_text(refusal.state_text) + battle_message_text(text::kIgnoringOrder);
        cue = refusal.cue;
    }

    // Comes before the choice of what to show, so the log also hears lines this machine does not
    // queue, and it gets the refusal text when an order was ignored.
    if (BattleEventLog* log = battleEventLog.Get()) {
        log->heard(type, facts.subject_index, facts.side, line);
    }
    bool shown = false;
    switch (row.shown) {
        case Shown::Always:
        case Shown::WhenCaptureAllEnds:
            shown = true;
            break;
        case Shown::WhenLocal:
            shown = local;
            break;
        case Shown::WhenNotLocal:
            shown = !local;
            break;
        case Shown::Never:
            break;
    }
    // PostText may still refuse the line, for instance when a soldier's group index is out of
    // range. Its answer is dropped, and the event still counts as posted.
    if (shown) {
        queue.PostText(line, facts.group, row.importance);
    }
    // Does not depend on shown, so the cue of an enemy group's event plays even though its text is
    // not queued.
    if (cue != kNoCue) {
        queue.PlayVoiceCue(cue, facts.nationality, facts.position, 0);
    }
    return true;
}

} // namespace

bool BattleMessageQueue::PostSideEvent(std::int32_t type, Side side) {
    // Cast to unsigned, a negative type becomes a very large number, so the one comparison refuses
    // both ends: -1 turns into 4294967295. The side itself is not checked.
    if (static_cast<std::uint32_t>(type) > static_cast<std::uint32_t>(battle_message::kNavalBarrageIncoming)) {
        return false;
    }
    EventFacts facts;
    facts.subject_index = side;
    facts.side = side;
    // A side event has no place on the map, so its cue plays at the camera; without a sound scene
    // the position keeps its default.
    if (const shell::SoundScene* scene = shell::soundScene.Get()) {
        facts.position = scene->CameraPosition();
    }
    ForceManagers& managers = force_managers();
    // The nationality comes from this machine's own player slot, not from the side the event
    // names.
    facts.nationality = managers.player_group_value(managers.client_slot());
    return post_event(*this, type, facts);
}

bool BattleMessageQueue::PostGroupEvent(std::int32_t type, GroupIndex groupIndex) {
    // The index is checked against the battle's count before the lookup, and a null entry within
    // the count is refused below as well.
    const full_group* group =
        in_count(groupIndex, battle_count(&scenario::group_count)) ? group_at(groupIndex) : nullptr;
    if (type < battle_message::kGroupBroken || type > battle_message::kOrderedSmoke || group == nullptr) {
        return false;
    }
    EventFacts facts;
    facts.subject_index = groupIndex;
    facts.side = group->side;
    facts.group = groupIndex;
    group->get_type_name(facts.subject);
    facts.position = group->centre;
    // The first of the type values is the nationality the group hands down.
    facts.nationality = group->type_values[0];
    // Set for every group event, though only the order events read it.
    facts.ordered_group = group;
    return post_event(*this, type, facts);
}

bool BattleMessageQueue::PostSoldierEvent(std::int32_t type, SoldierIndex soldierIndex) {
    const soldier* member =
        in_count(soldierIndex, battle_count(&scenario::soldier_count)) ? soldier_at(soldierIndex) : nullptr;
    if (type < battle_message::kWounded || type > battle_message::kOutOfAmmo || member == nullptr) {
        return false;
    }
    EventFacts facts;
    facts.subject_index = soldierIndex;
    facts.side = member->identity.side;
    // The text carries the soldier's group, while the log gets the soldier's own index as the
    // subject.
    facts.group = member->identity.group_index;
    member->get_name(facts.subject);
    facts.position = member->position;
    facts.nationality = member->identity.nationality;
    return post_event(*this, type, facts);
}

bool BattleMessageQueue::PostVehicleEvent(std::int32_t type, TeamRecordIndex recordIndex) {
    const team_record* record =
        in_count(recordIndex, battle_count(&scenario::team_record_count)) ? team_record_at(recordIndex) : nullptr;
    if (type < battle_message::kVehicleDamaged || type > battle_message::kVehicleDestroyed || record == nullptr) {
        return false;
    }
    EventFacts facts;
    facts.subject_index = recordIndex;
    facts.side = record->side;
    facts.group = record->group_index;
    // A vehicle is named after its group's type. Without a group the name stays empty, but the
    // event is still posted.
    if (const full_group* group = group_at(record->group_index)) {
        group->get_type_name(facts.subject);
    }
    facts.position = record->position;
    facts.nationality = record->nationality;
    facts.vehicle = record;
    return post_event(*this, type, facts);
}

bool BattleMessageQueue::PostText(const QN_Util::String& line, GroupIndex group, std::int32_t importance) {
    // kNone passes even with no battle installed, because it is accepted before the count is asked
    // for.
    const bool groupKnown = group == kNone || in_count(group, battle_count(&scenario::group_count));
    if (!groupKnown || importance < 0 || importance > battle_message::kMaxImportance) {
        return false;
    }
    // The number is taken only after the checks, so a refused text leaves no gap in the numbering.
    texts_.push_back({line, nextTextNumber++, group, importance});
    return true;
}

bool BattleMessageQueue::PlayVoiceCue(std::int32_t cue, std::int32_t nationality, const engine::Vector3& position,
                                      std::uint8_t flag) {
    // Only the nationality is checked; the cue number is passed on as it is.
    if (nationality < 0 || nationality >= battle_message::kNationalities) {
        return false;
    }
    // An installed listener takes the place of the sound system, so the cue never reaches both.
    // With neither installed nothing plays, yet the answer is still true.
    if (VoiceCues* listener = voiceCues.Get()) {
        listener->play(cue, nationality, position, flag);
    } else if (shell::SoundSystem* sounds = shell::TheSoundSystem.Get()) {
        sounds->PlayRandomSound(cue, nationality, position, flag != 0);
    }
    return true;
}

bool BattleMessageQueue::PopMessage(QN_Util::String& line, GroupIndex& group, std::int32_t& importance) {
    // Copies the oldest entry out first, since pop_front destroys it. On an empty queue the peek
    // fails and pop_front is not reached.
    if (!PeekMessage(line, group, importance)) {
        return false;
    }
    texts_.pop_front();
    return true;
}

bool BattleMessageQueue::PeekMessage(QN_Util::String& line, GroupIndex& group, std::int32_t& importance) const {
    if (texts_.empty()) {
        return false;
    }
    const BattleTextMessage& oldest = texts_.front();
    line = oldest.text;
    group = oldest.group_index;
    importance = oldest.importance;
    return true;
}

bool BattleMessageQueue::PopVoiceCue(BattleVoiceCue& cue) {
    // Relies on the peek to refuse an empty queue, as pop_front on an empty deque is undefined.
    if (!PeekVoiceCue(cue)) {
        return false;
    }
    cues_.pop_front();
    return true;
}

bool BattleMessageQueue::PeekVoiceCue(BattleVoiceCue& cue) const {
    if (cues_.empty()) {
        return false;
    }
    cue = cues_.front();
    return true;
}

void BattleMessageQueue::ClearMessages() {
    // The numbering goes on after a clear: if the last accepted text had number 7, the next gets
    // 8.
    texts_.clear();
}

void BattleMessageQueue::ClearVoiceCues() {
    cues_.clear();
}

namespace {

// Index is deduced from both the method and the argument, so the two types must match exactly. The
// method's answer is dropped, and callers of the free functions cannot tell a refused event from
// an accepted one.
template <class Index>
void post_to_battle(bool (BattleMessageQueue::*post)(std::int32_t, Index), std::int32_t type, Index index) {
    if (scenario_instance != nullptr) {
        (scenario_instance->messages.*post)(type, index);
    }
}

} // namespace

void post_side_event(std::int32_t type, Side side) {
    post_to_battle(&BattleMessageQueue::PostSideEvent, type, side);
}

void post_group_event(std::int32_t type, GroupIndex group) {
    post_to_battle(&BattleMessageQueue::PostGroupEvent, type, group);
}

void post_soldier_event(std::int32_t type, SoldierIndex soldier) {
    post_to_battle(&BattleMessageQueue::PostSoldierEvent, type, soldier);
}

// Takes the index of a team record, not of the group that owns the vehicle.
void post_vehicle_event(std::int32_t type, TeamRecordIndex record) {
    post_to_battle(&BattleMessageQueue::PostVehicleEvent, type, record);
}

} // namespace battle
