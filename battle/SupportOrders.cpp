/*
 * Turns a player's call for support into delayed entries in the scenario's support fire queue: a
 * warning cue for his side, then impacts scattered around the target. The order methods find a
 * stocked slot, salvo_mission or StrikePattern works out points and times, queue_support_mission
 * checks and adds each entry, and the stock is lowered last. Points and times come from random
 * draws, so two machines agree only while the number and order of the draws stay the same.
 */
#include "battle/SupportFireSignals.h"
#include "battle/SupportMissions.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/ForceManagers.h"
#include "battle/records/Scenario.h"
#include "battle/records/SupportImpacts.h"
#include "battle/records/WeaponTable.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/DatabaseLookups.h"
#include "util/RandomDraws.h"
#include "world/terrain/TerrainHeight.h"

#include <array>
#include <cmath>
#include <numbers>

namespace battle {
namespace {

constexpr std::int32_t kNoWeapon = -1;
constexpr std::int32_t kNoKind = -1;
constexpr std::int32_t kToNobody = -1;

// Weapon ids by side 0 and side 1.
struct SideWeapons {
    std::int32_t side0;
    std::int32_t side1;

    std::int32_t row_for(Side side) const { return RV_GameSystem::FindWeaponIndex(side == 0 ? side0 : side1); }
};

// A barrage or smoke mission: salvos scattered around the target, shells scattered around each salvo's centre.
struct SalvoPlan {
    std::int32_t first_slot;
    std::int32_t last_slot;
    // By slot from the first.
    std::array<SideWeapons, 4> weapons;
    std::int32_t warning;
    float centre_spread;
    float shell_spread;
    // Milliseconds added after each shell and, on top of that, after each salvo: a barrage salvo
    // starts 4 x 500 + 2000 = 4000 ms after the one before, a smoke salvo 4 x 200 + 2500 = 3300
    // ms.
    std::int32_t shell_step_ms;
    std::int32_t salvo_step_ms;
};

constexpr std::int32_t kSalvoShells = 4;
constexpr std::int32_t kShotKind = 1;
constexpr SalvoPlan kBarrage{0,
                             3,
                             {{{1040, 12075}, {1041, 12076}, {1042, 12077}, {1043, 12078}}},
                             support_sound::kBarrageWarning,
                             40.0f,
                             10.0f,
                             500,
                             2000};
constexpr SalvoPlan kSmoke{4, 4, {{{1044, 12079}}}, support_sound::kSmokeWarning, 60.0f, 6.0f, 200, 2500};

// Line strikes: two lines of fire, four bombs, one bomb on the strike point, a long line.
constexpr SideWeapons kStrikeLine{1038, 12065};
constexpr SideWeapons kBomb{1039, 12066};
constexpr SideWeapons kHeavyBomb{1004, 1004};
constexpr float kStrikeSpread = 15.0f;
constexpr std::int32_t kEngineLeadMs = 3000;
constexpr std::int32_t kLeadSlot = 5;
constexpr std::int32_t kLastStrikeSlot = 8;
constexpr std::int32_t kTimeSpread = 5000;
constexpr std::int32_t kStepPerUnitMs = 125;

// The delays from an order to its arrival are the options' choice; the game lends its options record while its
// tables are loaded, so without one no battle runs and no support is called.
const QN_AI::AIOptionsC* options() {
    return QN_AI::TheOptions.Get();
}

float unit_draw() {
    return static_cast<float>(QN_Util::CountedCRand2() % 1000) * 0.001f;
}

void start_marker_smoke(const engine::Vector3& target) {
    MarkerSmoke smoke;
    smoke.point = target;
    if (SupportFireSignals* signals = supportFireSignals.Get()) {
        signals->add_marker_smoke(smoke);
    }
}

// Queues the pattern's impacts at h + e dir + s off, skipping points off the battlefield.
class StrikePattern {
public:
    StrikePattern(scenario& battle, const engine::Vector3& h, float angle, std::int32_t t)
        : battle_(battle),
          h_(h), dir_{std::cos(angle), 0.0f, std::sin(angle)}, off_{-std::sin(angle), 0.0f, std::cos(angle)}, t_(t) {}

    // Along runs in the direction of the angle and across at a right angle to it: with angle 0,
    // along 5 and across 1.5 give h.x + 5 and h.z + 1.5. A point off the battlefield answers true,
    // so a strike near the edge loses those impacts without being reported as failed.
    bool impact(std::int32_t row, std::int32_t kind, float along, float across, std::int32_t delay) {
        engine::Vector3 point{h_.x + along * dir_.x + across * off_.x, 0.0f, h_.z + along * dir_.z + across * off_.z};
        if (!ground_on_battlefield(point)) {
            return true;
        }
        return battle_.queue_support_mission(point, delay, row, kind, kToNobody, kNone);
    }

    // Two lines 3 units apart, 16 pairs 2 units apart along the strike.
    bool lines(Side side) {
        const std::int32_t row = kStrikeLine.row_for(side);
        if (row == kNoWeapon) {
            return false;
        }
        bool queued = true;
        for (std::int32_t e = -15; e <= 15; e += 2) {
            // The pairs arrive from t_ + 125 ms at e = -15 to t_ + 3875 ms at e = 15, one every
            // 250 ms.
            const std::int32_t delay = t_ + 2000 + kStepPerUnitMs * e;
            const float along = static_cast<float>(e);
            // The &= still calls impact after an earlier one was refused, so the rest of the
            // pattern is queued; && would stop at the first refusal.
            queued &= impact(row, 0, along, 1.5f, delay);
            queued &= impact(row, 0, along, -1.5f, delay);
        }
        return queued;
    }

    bool four_bombs(Side side) {
        const std::int32_t row = kBomb.row_for(side);
        if (row == kNoWeapon) {
            return false;
        }
        const std::int32_t kind = side == 0 ? 2 : 0;
        bool queued = true;
        std::int32_t across = -1;
        // The sign of across flips after each bomb: they fall at -6, -2, 2 and 6 along and at
        // -2.5, 2.5, -2.5 and 2.5 across, from t_ + 3250 to t_ + 4750 ms.
        for (const std::int32_t e : {-6, -2, 2, 6}) {
            queued &= impact(row, kind, static_cast<float>(e), static_cast<float>(across) * 2.5f,
                             t_ + 4000 + kStepPerUnitMs * e);
            across = -across;
        }
        return queued;
    }

    // The bomb goes to h_ without the edge check in impact, so here a strike point off the
    // battlefield is refused by queue_support_mission and the answer is false.
    bool one_bomb(Side side) {
        const std::int32_t row = kHeavyBomb.row_for(side);
        return row != kNoWeapon && battle_.queue_support_mission(h_, t_ + 6000, row, 1, kToNobody, kNone);
    }

    bool long_line(Side side) {
        const std::int32_t row = kHeavyBomb.row_for(side);
        if (row == kNoWeapon) {
            return false;
        }
        bool queued = true;
        std::int32_t across = -1;
        // Eleven bombs, 5 units to either side in turn: the first lies 45 units before h_ at t_ +
        // 375 ms, the last 55 beyond it at t_ + 12875 ms.
        for (std::int32_t e = -45; e <= 55; e += 10) {
            queued &= impact(row, 1, static_cast<float>(e), static_cast<float>(across) * 5.0f,
                             t_ + 6000 + kStepPerUnitMs * e);
            across = -across;
        }
        return queued;
    }

private:
    scenario& battle_;
    engine::Vector3 h_;
    engine::Vector3 dir_;
    engine::Vector3 off_;
    std::int32_t t_;
};

// The slot indexes the plan's weapons, so it must lie within the plan's range; the order methods
// check that first. The answer is false when the weapon has no row or the queue refuses an entry,
// while shells left out at the battlefield's edge do not count as failures.
bool salvo_mission(scenario& battle, std::int32_t player, const engine::Vector3& target, const SalvoPlan& plan,
                   std::int32_t slot, std::int32_t warningDelay) {
    const Side side = force_managers().side_of_slot(player);
    start_marker_smoke(target);
    const std::int32_t row = plan.weapons[static_cast<std::size_t>(slot - plan.first_slot)].row_for(side);
    if (row == kNoWeapon) {
        return false;
    }
    // The first draw sets the number of salvos, 3 + m % 3 or three to five, and the second starts
    // them 0 to 4999 ms after the warning. Swapping the two lines would change both.
    const std::int32_t m = QN_Util::CountedCRand();
    const std::int32_t v = QN_Util::CountedCRand();
    bool queued = battle.queue_support_mission(target, warningDelay, kNoWeapon, kNoKind, side, plan.warning);
    std::int32_t t = warningDelay + v % kTimeSpread;
    for (std::int32_t salvo = 0; salvo < 3 + m % 3; ++salvo) {
        const engine::Vector3 centre = scatter_point(target, plan.centre_spread);
        for (std::int32_t shell = 0; shell < kSalvoShells; ++shell) {
            engine::Vector3 point = scatter_point(centre, plan.shell_spread);
            if (ground_on_battlefield(point)) {
                queued &= battle.queue_support_mission(point, t, row, kShotKind, kToNobody, kNone);
            }
            // The clock also moves on for a shell that was left out, so the others keep their
            // times.
            t += plan.shell_step_ms;
        }
        t += plan.salvo_step_ms;
    }
    return queued;
}

bool in_range(std::int32_t slot, std::int32_t first, std::int32_t last) {
    return slot >= first && slot <= last;
}

} // namespace

std::int32_t warning_message(std::int32_t cue) {
    switch (cue) {
        case support_sound::kStrikeWarning:
            return battle_message::kAirAttackIncoming;
        case support_sound::kSmokeWarning:
            return battle_message::kNavalBarrageIncoming;
        default:
            return battle_message::kArtilleryIncoming;
    }
}

// While no impacts are installed, no point counts as on the battlefield. When the answer is false
// the point keeps the height it had.
bool ground_on_battlefield(engine::Vector3& point) {
    const SupportImpacts* impacts = supportImpacts.Get();
    if (impacts == nullptr || !impacts->on_battlefield(point)) {
        return false;
    }
    point.y = TerrainHeight(point.x, point.z);
    return true;
}

engine::Vector3 scatter_point(const engine::Vector3& centre, float radius) {
    // All six draws are stored before use, because C++ leaves open in which order the operands of
    // one sum are evaluated. Entries 0 to 2 shift x and 3 to 5 shift z; with radius 40 each axis
    // moves by up to about 40 + 10 = 50 units.
    std::array<float, 6> u{};
    for (float& value : u) {
        value = unit_draw();
    }
    engine::Vector3 point{centre.x + radius * (u[2] - u[1]) + (radius / 2.0f) * (u[0] - 0.5f), 0.0f,
                          centre.z + radius * (u[5] - u[4]) + (radius / 2.0f) * (u[3] - 0.5f)};
    ground_on_battlefield(point);
    return point;
}

// Adds one of two kinds of entry. A negative sound means an impact, which needs a point on the
// battlefield, a valid weapon row and a shot kind of -1 or more; any other sound means a cue for
// side 0, side 1 or nobody, whose point is not checked. A failed check adds nothing.
bool scenario::queue_support_mission(const engine::Vector3& point, std::int32_t delay, std::int32_t weaponRow,
                                     std::int32_t shotKind, std::int32_t side, std::int32_t sound) {
    if (sound < 0) {
        // The check moves its argument to the ground, so it works on a copy and the caller's point
        // is queued as given.
        engine::Vector3 ground = point;
        if (!ground_on_battlefield(ground) || !valid_weapon_row(weaponRow) || shotKind < kNoKind) {
            return false;
        }
        support_fire_queue.Add(weaponRow, shotKind, side, kNone, point, delay);
        return true;
    }
    if (side < kToNobody || side > 1) {
        return false;
    }
    support_fire_queue.Add(kNoWeapon, kNoKind, side, sound, point, delay);
    return true;
}

bool scenario::order_barrage(std::int32_t player, const engine::Vector3& target) {
    // With no stock the slot is -1, which fails the range check below, so the order ends before
    // anything is drawn, queued or spent.
    const std::int32_t slot = barrage_support_slot(player);
    const QN_AI::AIOptionsC* choice = options();
    if (choice == nullptr || !in_range(slot, kBarrage.first_slot, kBarrage.last_slot)) {
        return false;
    }
    const bool queued =
        salvo_mission(*this, player, target, kBarrage, slot, static_cast<std::int32_t>(choice->barrageDelay));
    use_barrage_support(player);
    return queued;
}

bool scenario::order_smoke(std::int32_t player, const engine::Vector3& target) {
    const std::int32_t slot = smoke_support_slot(player);
    const QN_AI::AIOptionsC* choice = options();
    if (choice == nullptr || !in_range(slot, kSmoke.first_slot, kSmoke.last_slot)) {
        return false;
    }
    const bool queued =
        salvo_mission(*this, player, target, kSmoke, slot, static_cast<std::int32_t>(choice->smokeDelay));
    use_smoke_support(player);
    return queued;
}

bool scenario::order_line_strike(std::int32_t player, const engine::Vector3& target) {
    const std::int32_t slot = strike_support_slot(player);
    const QN_AI::AIOptionsC* choice = options();
    if (choice == nullptr || !in_range(slot, kLeadSlot, kLastStrikeSlot)) {
        return false;
    }
    const Side side = force_managers().side_of_slot(player);
    start_marker_smoke(target);
    const engine::Vector3 h = scatter_point(target, kStrikeSpread);
    float angle = unit_draw() * std::numbers::pi_v<float>;
    // The rules' nudge off a right angle, kept so that both machines strike along the same line as ever.
    if (angle == std::numbers::pi_v<float> / 2.0f) {
        angle += 0.01f;
    }
    const std::int32_t u = QN_Util::CountedCRand();
    const auto warningDelay = static_cast<std::int32_t>(choice->lineStrikeDelay);
    bool queued = queue_support_mission(target, warningDelay, kNoWeapon, kNoKind, side, support_sound::kStrikeWarning);
    // With a delay of 10000 and u % 5000 = 1200, t is 11200: the engines sound at 8200 ms, the
    // warning comes at 10000 and the two lines strike from 11325 to 15075.
    const std::int32_t t = warningDelay + u % kTimeSpread;
    const std::int32_t engine = slot == kLastStrikeSlot ? support_sound::kHeavyBombers : support_sound::kFighterBombers;
    queued &= queue_support_mission(target, t - kEngineLeadMs, kNoWeapon, kNoKind, kToNobody, engine);

    StrikePattern pattern(*this, h, angle, t);
    switch (slot) {
        case 5:
            queued &= pattern.lines(side);
            break;
        case 6:
            queued &= pattern.lines(side);
            queued &= pattern.one_bomb(side);
            break;
        case 7:
            queued &= pattern.lines(side);
            queued &= pattern.four_bombs(side);
            break;
        // The range check above lets through slots 5 to 8, so only 8 arrives here.
        default:
            queued &= pattern.long_line(side);
            break;
    }
    use_strike_support(player);
    return queued;
}

} // namespace battle
