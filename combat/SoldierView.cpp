/*
 * Works out what the local player sees and hears of a soldier. update_visibility turns the spotted
 * flag and timer, the local side and the reveal switches into visible, then uses the camera
 * distance to settle whether the model is drawn, and refreshes a drawn vehicle's crew.
 * update_engine_sound keeps one channel for a vehicle, held in engine_sound with its sound number
 * in engine_sound_id. Both write to the soldier's record, and the engine sound follows his current
 * action.
 */
#include "combat/SoldierView.h"

#include "battle/records/BattleTables.h"
#include "battle/records/FullGroup.h"
#include "battle/records/GroupTypes.h"
#include "battle/records/Scenario.h"
#include "battle/records/Soldier.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/UnitActions.h"
#include "combat/CrewFigures.h"
#include "combat/GridUnits.h"
#include "gamedata/AIOptionsC.h"
#include "shell/MainCamera.h"
#include "shell/audio/SoundSystem.h"
#include "shell/base/LocalSide.h"
#include "shell/base/Neighbours.h"
#include "shell/base/SharedState.h"
#include "util/CheckedTruncation.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ClumpWrapper.h"

#include <algorithm>
#include <cmath>

namespace combat {
namespace {

constexpr float kBeyondView = 45678.0f;
constexpr std::int32_t kEngineReach = 300;
constexpr std::int32_t kEngineSound = 605;
constexpr std::int32_t kHeavyEngineSound = 607;
constexpr std::int32_t kHeavyGroupClass = 8;
constexpr std::int32_t kHeaviestGroupClass = 9;

const QN_AI::AIOptionsC* options() {
    return QN_AI::TheOptions.Get();
}

bool all_enemies_visible() {
    const QN_AI::AIOptionsC* held = options();
    return held != nullptr && held->allEnemiesVisible;
}

bool moving_or_turning(std::int32_t action) {
    return action == battle::unit_action::kTurning ||
           (action >= battle::unit_action::kFirstMoving && action <= battle::unit_action::kLastMoving);
}

// Either lookup may come back null; the class is then kNone and the vehicle gets the lighter
// engine sound.
std::int32_t group_class_of(const battle::soldier& member) {
    const battle::full_group* group = battle::group_at(member.identity.group_index);
    const RV_GameSystem::GroupRecord* type = group != nullptr ? battle::group_type(group->type_index) : nullptr;
    return type != nullptr ? (*type)[battle::group_type_slot::kGroupClass] : battle::kNone;
}

void stop_engine(battle::soldier& member, shell::SoundSystem* sounds) {
    if (sounds != nullptr && member.engine_sound != battle::soldier::kNoSoundChannel) {
        sounds->StopSound(member.engine_sound);
    }
    // The fields are reset even without a sound system, so a stale channel is not used again.
    member.engine_sound = battle::soldier::kNoSoundChannel;
    member.engine_sound_id = 0;
}

// Switches his model's atomics on (drawn and hit by the picking lines) or off.
void show_model(const battle::soldier& member, bool drawn) {
    const ClumpWrapperClass* model = member.shown_model();
    if (model == nullptr || model->GetClump() == nullptr) {
        return;
    }
    const auto flags = static_cast<std::uint8_t>(drawn ? engine::AtomicCollisionTest | engine::AtomicRender : 0);
    for (engine::Atomic* atomic : ClumpAtomics(model->GetClump())) {
        atomic->object.flags = flags;
    }
}

} // namespace

bool update_camera_distance(battle::soldier& member) {
    const engine::Vector3 camera = shell::TheCamera().GetPosition();
    const float distance = engine::Vector3Length(engine::Vector3Sub(member.position, camera));
    const QN_AI::AIOptionsC* held = options();
    const float viewDistance = held != nullptr ? held->soldierViewRange : QN_AI::AIOptionsC::kMaxViewRange;
    if (distance > viewDistance) {
        // Beyond view the real distance is replaced by one fixed far value.
        member.camera_distance = kBeyondView;
        return false;
    }
    member.camera_distance = distance;
    return true;
}

void update_visibility(battle::soldier& member, std::int32_t stepMs) {
    if (member.spotted_timer > 0) {
        member.spotted_timer -= stepMs;
    }
    // The timer can keep him seen once the flag is cleared: at steps of 100 a timer of 2000
    // reaches 0 on the 20th step and no longer counts.
    const bool seen = member.spotted != 0 || member.spotted_timer > 0;
    const bool own = member.identity.side == shell::GetLocalSide();
    // The contact states feed the groups' status, which the computer opponent reads: they follow the battle and the
    // player's side, never the reveal switches, which only show this machine's player more.
    if (own) {
        member.exposed = seen ? 1 : 0;
    }
    member.contact_level = own || seen ? battle::soldier::kInContact : 0;
    const bool revealed = shell::RevealAll || all_enemies_visible();
    member.visible = own || revealed || seen ? 1 : 0;
    // RevealAll short-circuits the distance test, so there is no range limit and camera_distance
    // keeps its old value.
    bool drawn = member.visible != 0 && (shell::RevealAll || update_camera_distance(member));
    const battle::scenario* battle = battle::scenario_instance;
    // Before the battle starts an enemy is hidden even if spotted, unless a reveal switch or
    // SpottingEveryStepOn says otherwise.
    if (battle != nullptr && battle->started == 0 && !own && !revealed && !shell::SpottingEveryStepOn()) {
        member.visible = 0;
        drawn = false;
        // Models are made drawn: an enemy's goes off before anyone can see it.
        show_model(member, false);
    }
    // The atomics are switched here on a change and otherwise left as they are.
    if ((member.shown != 0) != drawn) {
        show_model(member, drawn);
    }
    member.shown = drawn ? 1 : 0;
    battle::team_record* record = battle::team_record_at(member.own_record);
    if (record == nullptr || !drawn) {
        return;
    }
    if (member.kind == kVehicle) {
        update_crew_figures(member, *record);
    } else if (member.kind == kTrackedVehicle) {
        clear_seat_state(*record);
    }
}

void update_engine_sound(battle::soldier& member) {
    const battle::scenario* battle = battle::scenario_instance;
    const QN_AI::AIOptionsC* held = options();
    if (member.kind != kVehicle || battle == nullptr || battle->running == 0 || held == nullptr ||
        !held->vehicleSounds) {
        return;
    }
    shell::SoundSystem* sounds = shell::TheSoundSystem.Get();
    const battle::team_record* record = battle::team_record_at(member.own_record);
    const bool stopping =
        record != nullptr && (record->immobilized != 0 || record->destroyed != 0 || record->abandoned != 0);
    const engine::Vector3 camera = shell::TheCamera().GetPosition();
    // Coordinates are cut to whole units and the larger axis counts: a vehicle at x 311.2 and a
    // camera at x 10.9 are 301 apart, over the limit of 300, so the engine stops.
    const auto reach =
        QN_Util::SaturatedTruncation(std::max(std::fabs(std::trunc(member.position.x) - std::trunc(camera.x)),
                                              std::fabs(std::trunc(member.position.z) - std::trunc(camera.z))));
    if (reach > kEngineReach || stopping || sounds == nullptr) {
        stop_engine(member, sounds);
        return;
    }
    const std::int32_t groupClass = group_class_of(member);
    std::int32_t sound =
        groupClass == kHeavyGroupClass || groupClass == kHeaviestGroupClass ? kHeavyEngineSound : kEngineSound;
    if (moving_or_turning(member.action)) {
        // The moving sound is numbered one below the standing one: 605 becomes 604 and 607 becomes
        // 606.
        --sound;
    }
    // A channel with another sound is stopped and replaced. The same sound still playing is just
    // moved with the vehicle; one that has ended is started again below.
    if (member.engine_sound != battle::soldier::kNoSoundChannel) {
        if (member.engine_sound_id != sound) {
            sounds->StopSound(member.engine_sound);
        } else if (sounds->IsPlaying(member.engine_sound)) {
            sounds->UpdatePositional(member.engine_sound, member.position, true);
            return;
        }
    }
    member.engine_sound = sounds->PlaySoundAt(sound, member.position, true, true, 0);
    member.engine_sound_id = sound;
}

} // namespace combat
