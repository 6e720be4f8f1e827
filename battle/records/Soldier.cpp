/*
 * Builds, copies and tears down a battle unit and keeps its personal record, names, medals and
 * current order. Profile slots fill the record in a fixed sequence, and a copy takes the lasting
 * data while starting without a path, orders or models. Medal changes go to this soldier and to
 * his carried copy when one is found, with the morale gain stored beside the rating so that a
 * revocation can subtract it. The order methods hand over to the order list.
 */
#include "battle/records/Soldier.h"

#include "battle/records/BattleTables.h"
#include "battle/records/SoldierModels.h"
#include "engine/world/toolkits/Spline.h"
#include "util/ClassRegistry.h"

#include <algorithm>
#include <array>

namespace battle {
namespace {

constexpr std::uint32_t kNoPeriod = static_cast<std::uint32_t>(-1);
constexpr std::uint32_t kEngagedPeriod = 120000;
constexpr int kMoraleRating = 2;
constexpr int kMedalsThatRaiseMorale = 5;
constexpr int kUnitNameChars = 25;
// How much of the way to a perfect morale rating each medal kind takes him, per mille.
constexpr std::array<std::int32_t, kMedalsThatRaiseMorale> kMedalMoraleFactor{100, 70, 50, 30, 20};

// Exists for the call in its initialiser, which registers the class during static initialisation;
// the value is not read.
[[maybe_unused]] const int registered = RegisterClass_soldier();

// Guards the indexing of the medal counts: kinds 0 to 5 pass, -1 and 6 do not.
bool valid_medal(std::int32_t medalKind) {
    return medalKind >= 0 && medalKind < PersonalRecord::kMedalKinds;
}

// Replaces the stored gain instead of adding to it, so gains[0], the entry for rating 2, holds
// just the latest increase.
void add_morale_gain(PersonalRecord& record, std::int32_t gain) {
    record.ratings[kMoraleRating] += gain;
    record.gain_of(kMoraleRating) = gain;
}

} // namespace

int RegisterClass_soldier() {
    QN_Util::ClassRegistry::Register(soldier::classInfo.name, QN_Util::CreateObject<soldier>);
    return 0;
}

void PersonalRecord::take_profile(const RV_GameSystem::SoldierFacts& profile) {
    const std::string text = profile.GetText(0, kNameBytes - 1);
    name.fill('\0');
    std::copy(text.begin(), text.end(), name.begin());
    // The 28 name bytes take up slots 0 to 6, so the numbers start at slot 7.
    std::size_t slot = kNameBytes / 4;
    const auto next = [&] { return profile.slots[slot++]; };
    const auto fill = [&](auto& values) {
        for (std::int32_t& value : values) {
            value = next();
        }
    };
    // Each fill moves the shared slot counter on, so the order of these calls is the layout:
    // ratings take slots 7 to 14, profile_values 15 to 19, and so on to gains in 45 to 50.
    // Swapping calls or resizing an array puts values in the wrong fields.
    fill(ratings);
    fill(profile_values);
    fill(profile_extra);
    unit_class = next();
    unit_id = next();
    role_code = next();
    rank_class = next();
    profile_value = next();
    fill(action_counts);
    fill(ids);
    fill(medals);
    fill(after_medals);
    fill(gains);
}

soldier::soldier()
    : target_timer(0), resupply_timer(kNoPeriod), engaged_timer(kEngagedPeriod), posture_timer(kNoPeriod),
      smoke_timer(kNoPeriod) {}

// Delegates to the default constructor first, so a member not assigned here keeps its initial
// value, and the references chosen_target, firing and tracked_enemy bind to this object's own
// members. A new lasting field has to join the list below, or copies lose it.
soldier::soldier(const soldier& other) : soldier() {
    SetName(other.GetName());
    stream_version = other.stream_version;
    identity = other.identity;
    own_record = other.own_record;
    vehicle_id = other.vehicle_id;
    riding = other.riding;
    vehicle_flag = other.vehicle_flag;
    kind = other.kind;
    shot_pending = other.shot_pending;
    // Assigning the whole record would overwrite the gains, so they are put back afterwards; in a
    // new object they are all 0.
    const std::array<std::int32_t, PersonalRecord::kMedalKinds> ownGains = facts.gains;
    facts = other.facts;
    facts.gains = ownGains;
    unit_row = other.unit_row;
    team_slot = other.team_slot;
    model_variant = other.model_variant;
    model_set = other.model_set;
    unit_model_type = other.unit_model_type;
    weapons = other.weapons;
    ammunition = other.ammunition;
    casualty_state = other.casualty_state;
    crowded = other.crowded;
    stepping_aside = other.stepping_aside;
    cover_search_size = other.cover_search_size;
    eye_height = other.eye_height;
    forced_slot = other.forced_slot;
    forced_kind = other.forced_kind;
    preferred_slot = other.preferred_slot;
    weapon_position = other.weapon_position;
    choices = other.choices;
    pending_status = other.pending_status;
    status = other.status;
    life_state = other.life_state;
    hits_taken = other.hits_taken;
    state_work = other.state_work;
    morale_level = other.morale_level;
    morale_strength = other.morale_strength;
    state_values = other.state_values;
    square_threat = other.square_threat;
    cell_costs = other.cell_costs;
    grid_x = other.grid_x;
    grid_z = other.grid_z;
    previous_grid_x = other.previous_grid_x;
    grid_value = other.grid_value;
    octant = other.octant;
    cover_heading = other.cover_heading;
    state_ids = other.state_ids;
    out_of_play = other.out_of_play;
    out_of_action = other.out_of_action;
    delay_factor = other.delay_factor;
    location_protection = other.location_protection;
    speed_level = other.speed_level;
    ordered_speed_level = other.ordered_speed_level;
    spare_ids = other.spare_ids;
    // The default is 1, so without this the copy's destructor would call free_unit_models as well.
    owns_world_model = 0;
}

soldier::~soldier() {
    if (path != nullptr) {
        engine::SplineDestroy(path);
    }
    if (owns_world_model != 0) {
        free_unit_models(*this);
    }
}

AIGroupOrder soldier::current_order_copy() const {
    return orders.follow_list != 0 && orders.IsValidOrder(orders.current) ? orders.GetListOrder()
                                                                          : orders.current_order;
}

// Chooses its source by the same test as current_order_copy; the two must change together, or the
// kind and the order would disagree.
std::int32_t soldier::current_order_kind() const {
    if (orders.follow_list != 0 && orders.IsValidOrder(orders.current)) {
        return orders.KindAt(orders.current);
    }
    return orders.current_order.valid != 0 ? orders.current_order.kind : Defend;
}

const QN_Util::ClassInfo* soldier::GetClassInfo() const {
    return &classInfo;
}

// The search stops at the end of the array, so a record with no terminator yields all 28
// characters.
std::string soldier::name() const {
    return {facts.name.data(),
            static_cast<std::size_t>(std::find(facts.name.begin(), facts.name.end(), '\0') - facts.name.begin())};
}

QN_Util::String& soldier::get_name(QN_Util::String& text) const {
    text = QN_Util::String(name().c_str());
    return text;
}

// Clears the whole array and then copies at most 27 characters, which leaves a terminator and
// nothing of a longer old name. The text must not view facts.name itself, since that is cleared
// before the copy.
void soldier::set_name(std::string_view text) {
    facts.name.fill('\0');
    const std::size_t length = std::min(text.size(), facts.name.size() - 1);
    std::copy_n(text.begin(), length, facts.name.begin());
}

void soldier::give_name(std::string_view text) {
    set_name(text);
    // Reads the name back, so the row gets the text as set_name has already cut it.
    unit_row.SetText(0, kUnitNameChars, name());
}

bool soldier::add_point_order(bool append, std::int32_t orderKind, std::int32_t turn, const engine::Vector3& offset) {
    // Here append goes on unchanged, whereas the three methods below first pass it through
    // ChainAppends.
    return orders.AddChainedPointOrder(append, orderKind, turn, position, offset);
}

bool soldier::add_fire_at_point_order(bool append, std::int32_t orderKind, std::int32_t turn,
                                      const engine::Vector3& point) {
    return orders.AddFireAtPointOrder(orders.ChainAppends(append), orderKind, turn, point);
}

bool soldier::add_fire_at_group_order(bool append, std::int32_t orderKind, std::int32_t turn, GroupIndex targetGroup) {
    return orders.AddFireAtGroupOrder(orders.ChainAppends(append), orderKind, turn, targetGroup);
}

bool soldier::add_around_target_order(bool append, std::int32_t orderKind, std::int32_t turn, std::int32_t facing,
                                      std::int32_t radius, std::int32_t arc) {
    return orders.AddAroundTargetOrder(orders.ChainAppends(append), orderKind, turn, facing, radius, arc);
}

void soldier::award_medal(std::int32_t medalKind) {
    if (!valid_medal(medalKind)) {
        return;
    }
    const auto k = static_cast<std::size_t>(medalKind);
    soldier* carried = object_maker().find_carried_soldier(identity.soldier_index);
    ++facts.medals[k];
    if (carried != nullptr) {
        ++carried->facts.medals[k];
    }
    // Kind 5 is counted above but leaves the morale rating alone.
    if (medalKind >= kMedalsThatRaiseMorale) {
        return;
    }
    // A rating read from a save may be anything: the product is taken in 64 bits; the gain moves the rating at
    // most a tenth of its way toward 1000, so the sum stays an int.
    const std::int64_t lacking = 1000 - static_cast<std::int64_t>(facts.ratings[kMoraleRating]);
    // Kind 0 at rating 600 gives 100 * 400 / 1000 = 40, so the rating becomes 640. The division
    // drops fractions, and a rating above 1000 gives a negative gain: 1100 gives -10.
    const auto gain = static_cast<std::int32_t>(kMedalMoraleFactor[k] * lacking / 1000);
    add_morale_gain(facts, gain);
    // The man who goes on to the next battle is the carried copy: he keeps the medal's effect too.
    if (carried != nullptr) {
        // Takes the gain worked out from this soldier's rating, not one recomputed from the
        // copy's.
        add_morale_gain(carried->facts, gain);
    }
}

void soldier::revoke_medal(std::int32_t medalKind) {
    if (!valid_medal(medalKind)) {
        return;
    }
    const auto k = static_cast<std::size_t>(medalKind);
    soldier* carried = object_maker().find_carried_soldier(identity.soldier_index);
    --facts.medals[k];
    if (carried != nullptr) {
        --carried->facts.medals[k];
    }
    if (medalKind < kMedalsThatRaiseMorale) {
        // Subtracts the stored gain because the raised rating no longer gives the same figure:
        // after 600 became 640, the formula would yield 36, not 40. The carried copy uses its own
        // stored gain.
        facts.ratings[kMoraleRating] -= facts.gain_of(kMoraleRating);
        if (carried != nullptr) {
            carried->facts.ratings[kMoraleRating] -= carried->facts.gain_of(kMoraleRating);
        }
    }
}

} // namespace battle
