/*
 * Checks how support calls spend a player's stock, turn into timed missions and fire as the clock
 * advances. The fixture installs a hand-set clock, a recording battlefield and a recording signal
 * sink behind the globals the battle code reads. Order tests set the slot counts, seed the
 * generator, give an order and then inspect the queue; since each random draw moves the stream on,
 * seeding has to come right before the order. Firing tests queue missions, step the clock with an
 * update after each step, and read what the two recorders were handed.
 */
#include "battle/OrderDispatch.h"
#include "battle/SupportFireSignals.h"
#include "battle/SupportMissions.h"
#include "battle/records/BattleMessages.h"
#include "battle/records/Scenario.h"
#include "battle/records/SupportImpacts.h"
#include "gamedata/AIOptionsC.h"
#include "gamedata/DatabaseLookups.h"
#include "util/GameClock.h"
#include "util/RandomDraws.h"
#include "util/StateHash.h"

#include "tests/battle/records/support/TestBattle.h"
#include "tests/battle/records/support/TwoPlayers.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using battle::AISupportFireC;
using battle::scenario;

// Delay, in clock milliseconds, between an order and its side's warning, and also the earliest
// moment a barrage shell may fall.
constexpr std::int32_t kW = 30000;
constexpr float kFieldSize = 200.0f;
// Barrage shells scatter at most 62.5 from their target on either axis, so aiming here keeps them
// between 37.5 and 162.5. None is dropped for leaving the field, and shell counts stay exact.
constexpr engine::Vector3 kMiddle{100.0f, 0.0f, 100.0f};

// Time stands still until a test writes `now`, and it may be set backwards, so missions can be
// queued at chosen moments and checked on their exact due time.
class TestClock : public QN_Util::GameClock {
public:
    std::int32_t GameClockMilliseconds() const override { return now; }
    std::int32_t now = 0;
};

// One call to the battlefield, kept as it was received. `hit` is borrowed from the battle and is
// null when the shell struck nobody.
struct Impact {
    std::int32_t row;
    std::int32_t kind;
    engine::Vector3 point;
    battle::soldier* hit;
};

// A square battlefield of 200 units from the origin that takes down the impacts it is handed.
class TestBattlefield : public battle::SupportImpacts {
public:
    // Both axes are half-open: 0 is on the field and 200 is off it, so the corner at the origin is
    // a valid target. Height plays no part.
    bool on_battlefield(const engine::Vector3& point) const override {
        return point.x >= 0.0f && point.x < kFieldSize && point.z >= 0.0f && point.z < kFieldSize;
    }
    void apply_support_impact(std::int32_t row, std::int32_t kind, const engine::Vector3& point,
                              battle::soldier* hit) override {
        impacts.push_back({row, kind, point, hit});
    }
    std::vector<Impact> impacts;
};

// Sounds and side events share one list of strings, so a test can check their order across both
// kinds. Marker smokes are counted apart, with just the latest one kept.
class RecordingSignals : public battle::SupportFireSignals {
public:
    void add_marker_smoke(const battle::MarkerSmoke& smoke) override {
        ++marker_smokes;
        last_marker_smoke = smoke;
    }
    void play_sound(std::int32_t sound, const engine::Vector3& /*point*/) override {
        told.push_back("sound " + std::to_string(sound));
    }
    void post_side_event(std::int32_t type, battle::Side side) override {
        told.push_back("message " + std::to_string(type) + " to " + std::to_string(side));
    }
    std::vector<std::string> told;
    std::int32_t marker_smokes = 0;
    battle::MarkerSmoke last_marker_smoke;
};

class SupportFireTest : public battletest::BattleTest {
protected:
    using Counts = std::array<std::int32_t, scenario::kSupportSlots>;

    // Sorted by due time, not by queueing, so neighbours in the result are neighbours in firing
    // order.
    std::vector<AISupportFireC> Missions() const { return Battle().support_fire_queue.in_due_order(); }

    // Splits shells (`impacts` true) from warnings and engine sounds (false). The copy keeps the
    // input's order, so a list in due order stays in due order.
    static std::vector<AISupportFireC> Only(const std::vector<AISupportFireC>& missions, bool impacts) {
        std::vector<AISupportFireC> kept;
        std::copy_if(missions.begin(), missions.end(), std::back_inserter(kept),
                     [&](const AISupportFireC& m) { return m.is_impact() == impacts; });
        return kept;
    }

    // Fires what is due at each clock step up to `until`.
    void RunClockTo(std::int32_t until, std::int32_t step = 100) {
        // The clock moves before each update, so a mission due exactly at `until` has fired on
        // return. When the distance is no multiple of `step` the clock ends past `until`, and when
        // it is already there no update runs.
        while (clock_.now < until) {
            clock_.now += step;
            Battle().update_support_fire();
        }
    }

    // Teams turn to a mission's point with the engine's headings.
    enginetest::ScopedScriptedEngine engine_;
    TestClock clock_;
    TestBattlefield field_;
    RecordingSignals signals_;
    // Each install is declared after the object it refers to. Members are destroyed in reverse
    // order, so the global lets go of the object before the object dies; reordering these members
    // would break that.
    QN_Util::ScopedInstall<decltype(QN_Util::gameClock)> useClock_{QN_Util::gameClock, clock_};
    QN_Util::ScopedInstall<decltype(battle::supportImpacts)> useField_{battle::supportImpacts, field_};
    QN_Util::ScopedInstall<decltype(battle::supportFireSignals)> useSignals_{battle::supportFireSignals, signals_};
    battletest::TwoPlayers players_;
    QN_Util::ScopedInstall<decltype(battle::forceManagers)> usePlayers_{battle::forceManagers, players_};
    QN_Util::RefPtr<QN_AI::AIOptionsC> options_{new QN_AI::AIOptionsC()};
    // Held in an optional so that one test can take the options away midway by resetting it. It
    // follows `options_` for the same lifetime reason as the installs above.
    std::optional<QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)>> useOptions_{std::in_place, QN_AI::TheOptions,
                                                                                   *options_};
};

TEST_F(SupportFireTest, EachKindTakesItsSlotAndNegativeCountsLastForEver) {
    // `barrage`, `strike` and `smoke` are the slots the lookup should pick, with -1 for none;
    // `afterUsingEach` is the stock once each kind has been used one time.
    struct Case {
        const char* name;
        Counts counts;
        std::int32_t barrage;
        std::int32_t strike;
        std::int32_t smoke;
        Counts afterUsingEach;
    };
    // Barrages come from slots 0 to 3, smoke from slot 4 and strikes from slots 5 to 8, the lowest
    // usable slot first. A count of -1 is endless in slots 1 and 6, where use leaves it at -1, but
    // in slots 0, 4 and 5 it means there is none.
    const Case cases[] = {
        {"slot 2 after an empty slot 0", {0, 0, 3, 0, 0, 0, 0, 0, 0}, 2, -1, -1, {0, 0, 2, 0, 0, 0, 0, 0, 0}},
        {"-1 in slot 1 never runs out", {0, -1, 0, 0, 0, 0, 0, 0, 0}, 1, -1, -1, {0, -1, 0, 0, 0, 0, 0, 0, 0}},
        {"-1 in slot 0 alone is none", {-1, 0, 0, 0, -1, -1, 0, 0, 0}, -1, -1, -1, {-1, 0, 0, 0, -1, -1, 0, 0, 0}},
        {"slot 0 first when positive", {1, 2, 0, 0, 1, 1, 5, 0, 0}, 0, 5, 4, {0, 2, 0, 0, 0, 0, 5, 0, 0}},
        {"-1 in slot 6 after an empty 5", {0, 0, 0, 0, 0, 0, -1, 2, 0}, -1, 6, -1, {0, 0, 0, 0, 0, 0, -1, 2, 0}},
        {"slot 8 last", {0, 0, 0, 4, 0, 0, 0, 0, 1}, 3, 8, -1, {0, 0, 0, 3, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle().support_counts[1] = c.counts;
        EXPECT_EQ(Battle().barrage_support_slot(1), c.barrage);
        EXPECT_EQ(Battle().strike_support_slot(1), c.strike);
        EXPECT_EQ(Battle().smoke_support_slot(1), c.smoke);
        EXPECT_EQ(Battle().has_barrage_support(1), c.barrage >= 0);
        EXPECT_EQ(Battle().has_strike_support(1), c.strike >= 0);
        EXPECT_EQ(Battle().has_smoke_support(1), c.smoke >= 0);
        // All three are used even where the lookup found no slot, which must leave the counts
        // alone: in the third case the whole row comes out unchanged.
        Battle().use_barrage_support(1);
        Battle().use_strike_support(1);
        Battle().use_smoke_support(1);
        EXPECT_EQ(Battle().support_counts[1], c.afterUsingEach);
    }
    // Players and slots out of range.
    Battle().support_counts[0] = {3, 3, 3, 3, 3, 3, 3, 3, 3};
    // Each pair lies one step outside a limit: players run from 0 to 1 and slots from 0 to 8. The
    // count reads -1 and use must not write anywhere.
    for (const auto& [player, slot] : std::vector<std::pair<int, int>>{{-1, 0}, {2, 0}, {0, -1}, {0, 9}}) {
        EXPECT_EQ(Battle().support_count(player, slot), -1);
        Battle().use_support(player, slot);
        // Player 0 is valid in the last two pairs, where just the slot is bad, so the lookup still
        // finds slot 0 for that player.
        EXPECT_EQ(Battle().barrage_support_slot(player), player == 0 ? 0 : -1);
    }
    EXPECT_EQ(Battle().support_counts[0], (Counts{3, 3, 3, 3, 3, 3, 3, 3, 3}));
}

TEST_F(SupportFireTest, QueueingRefusesImpactsOffTheFieldOrWithoutAWeaponAndWarningsToNoSide) {
    const std::int32_t rows = RV_GameSystem::Weapon_data_base.count;
    struct Case {
        const char* name;
        engine::Vector3 point;
        std::int32_t row;
        std::int32_t kind;
        std::int32_t side;
        std::int32_t sound;
        bool queued;
    };
    // The sound decides which rules apply. Below zero the mission is an impact and needs a point
    // on the field, a row from 0 to `rows - 1` and a shot kind of at least -1. Otherwise it is a
    // sound or warning, which may lie off the field but needs a side from -1 to 1.
    const Case cases[] = {
        {"impact", kMiddle, 0, 1, -1, -1, true},
        {"impact of shot kind -1", kMiddle, rows - 1, -1, -1, -1, true},
        {"impact off the field", {-1.0f, 0.0f, 50.0f}, 0, 1, -1, -1, false},
        {"impact of row -1", kMiddle, -1, 1, -1, -1, false},
        {"impact past the last row", kMiddle, rows, 1, -1, -1, false},
        {"impact of shot kind -2", kMiddle, 0, -2, -1, -1, false},
        {"warning to side 1 off the field", {-50.0f, 0.0f, -50.0f}, -1, -1, 1, 37, true},
        {"sound for everyone", kMiddle, 5, 5, -1, 601, true},
        {"warning to side 2", kMiddle, -1, -1, 2, 37, false},
        {"warning to side -2", kMiddle, -1, -1, -2, 37, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that the size is exactly 0 or 1 and `front()` is the mission
        // just queued.
        Battle().support_fire_queue.clear();
        EXPECT_EQ(Battle().queue_support_mission(c.point, 700, c.row, c.kind, c.side, c.sound), c.queued);
        ASSERT_EQ(Battle().support_fire_queue.size(), c.queued ? 1u : 0u);
        if (c.queued) {
            const AISupportFireC& mission = Battle().support_fire_queue.front();
            // A mission with a sound drops the weapon it was given: the case passing row 5 and
            // kind 5 with sound 601 stores -1 for both, so it can't be mistaken for an impact.
            EXPECT_EQ(mission.weapon_row, c.sound < 0 ? c.row : -1);
            EXPECT_EQ(mission.shot_kind, c.sound < 0 ? c.kind : -1);
            EXPECT_EQ(mission.sound, c.sound < 0 ? -1 : c.sound);
            EXPECT_EQ(mission.timer.period, 700u);
        }
    }
}

TEST_F(SupportFireTest, ABarrageQueuesOneWarningAndThreeToFiveSalvosOfFourShells) {
    std::int32_t largest = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Battle().support_fire_queue.clear();
        // With two in stock, the remaining 1 shows that an order takes one unit however many
        // salvos it fires.
        Battle().support_counts[0] = {2, 0, 0, 0, 0, 0, 0, 0, 0};
        QN_Util::SeedCRand(seed);
        ASSERT_TRUE(Battle().order_barrage(0, kMiddle));
        EXPECT_EQ(Battle().support_counts[0][0], 1);
        const auto missions = Missions();
        const auto warnings = Only(missions, false);
        const auto impacts = Only(missions, true);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].sound, battle::support_sound::kBarrageWarning);
        EXPECT_EQ(warnings[0].side, 0);
        EXPECT_EQ(warnings[0].delay, kW);
        // Every salvo has four shells, so the division gives the salvo count and the remainder
        // check catches a salvo that lost one.
        const auto salvos = static_cast<std::int32_t>(impacts.size() / 4);
        EXPECT_EQ(impacts.size() % 4, 0u);
        EXPECT_GE(salvos, 3);
        EXPECT_LE(salvos, 5);
        largest = std::max(largest, salvos * 4);
        // Two draws on the first tally; six for every salvo centre and every shell on the second.
        EXPECT_EQ(QN_Util::CRandDrawCount, 2);
        // A salvo needs five scattered points, its centre and four shells, at six draws each: 90
        // draws for three salvos and 150 for five.
        EXPECT_EQ(QN_Util::CRandDrawCount2, 6 * salvos * 5);
        EXPECT_GE(impacts.front().delay, kW);
        EXPECT_LT(impacts.front().delay, kW + 5000);
        for (std::size_t k = 1; k < impacts.size(); ++k) {
            // Shells within a salvo are 500 apart and the next salvo follows 2500 after the last
            // shell. Salvos therefore start 4000 apart, with shells at 0, 500, 1000, 1500, then
            // 4000 and so on.
            EXPECT_EQ(impacts[k].delay - impacts[k - 1].delay, k % 4 == 0 ? 2500 : 500);
            EXPECT_EQ(impacts[k].weapon_row, RV_GameSystem::FindWeaponIndex(1040));
            EXPECT_EQ(impacts[k].shot_kind, 1);
        }
    }
    // At least one of the twelve seeds has to reach the upper limit of five salvos, otherwise the
    // range checks in the loop would also pass for a barrage that never grew that long.
    EXPECT_EQ(largest, 20);
}

// Each salvo's centre is scattered 40 about the point and each of its shells 10 about that centre, salvo after
// salvo from the one generator: nothing carries one salvo on from the last, and the caller's place is no input, so
// a barrage never walks, toward the caller or anywhere else. No shell lands more than 1.25 x (40 + 10) off.
TEST_F(SupportFireTest, ABarrageScattersEachSalvoAboutThePointAndEachShellAboutItsSalvo) {
    // Rebuilds one scattered point from the generator. The six draws go into an array first
    // because their order matters: used directly in the expression below, they could be evaluated
    // in any order. Draws 0 to 2 shape x and 3 to 5 shape z.
    const auto scattered = [](const engine::Vector3& centre, float radius) {
        std::array<float, 6> u{};
        for (float& value : u) {
            value = static_cast<float>(QN_Util::CountedCRand() % 1000) * 0.001f;
        }
        return engine::Vector3{centre.x + radius * (u[2] - u[1]) + (radius / 2.0f) * (u[0] - 0.5f), 0.0f,
                               centre.z + radius * (u[5] - u[4]) + (radius / 2.0f) * (u[3] - 0.5f)};
    };
    // Each draw lies in 0 to 0.999, so one scatter reaches just under radius + radius / 4, or 1.25
    // radii. For the two scatters together that is 1.25 x 50 = 62.5.
    constexpr float kFarthest = 1.25f * (40.0f + 10.0f);
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Battle().support_fire_queue.clear();
        Battle().support_counts[0] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
        QN_Util::SeedCRand(seed);
        ASSERT_TRUE(Battle().order_barrage(0, kMiddle));
        const auto impacts = Only(Missions(), true);

        // Seeding again replays the stream the order consumed, so from here the draws must be
        // taken in the order's own sequence.
        QN_Util::SeedCRand(seed);
        const std::int32_t salvos = 3 + QN_Util::CountedCRand() % 3;
        // The order makes two draws before it scatters anything. The second doesn't affect
        // positions, but it has to be taken or every later point would be computed from shifted
        // draws.
        QN_Util::CountedCRand();
        ASSERT_EQ(impacts.size(), 4u * static_cast<std::size_t>(salvos));
        for (std::size_t salvo = 0; salvo < static_cast<std::size_t>(salvos); ++salvo) {
            // The centre is drawn before its four shells, and the next salvo's centre after them;
            // the loops have to keep this nesting to stay in step with the stream.
            const engine::Vector3 centre = scattered(kMiddle, 40.0f);
            for (std::size_t shell = 0; shell < 4; ++shell) {
                const engine::Vector3 expected = scattered(centre, 10.0f);
                const engine::Vector3& landed = impacts[4 * salvo + shell].target;
                EXPECT_FLOAT_EQ(landed.x, expected.x) << "salvo " << salvo << ", shell " << shell;
                EXPECT_FLOAT_EQ(landed.z, expected.z) << "salvo " << salvo << ", shell " << shell;
                EXPECT_LE(std::fabs(landed.x - kMiddle.x), kFarthest);
                EXPECT_LE(std::fabs(landed.z - kMiddle.z), kFarthest);
            }
        }
    }
}

TEST_F(SupportFireTest, ImpactsOffTheFieldAreDroppedAndTheRestKeepTheirTiming) {
    Battle().support_counts[1] = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    QN_Util::SeedCRand(7);
    ASSERT_TRUE(Battle().order_smoke(1, kMiddle));
    const auto whole = Only(Missions(), true);

    Battle().support_fire_queue.clear();
    // The first order used up the single unit, so the stock is refilled. With the same seed again,
    // the target is the only difference between the two orders.
    Battle().support_counts[1][4] = 1;
    QN_Util::SeedCRand(7);
    const engine::Vector3 corner{0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(Battle().order_smoke(1, corner));
    // Shells that fall off the field still take their draws. Skipping them would shift the stream
    // and move every later shell, so the tally is that of the whole pattern.
    EXPECT_EQ(QN_Util::CRandDrawCount2, 6 * static_cast<std::int32_t>(whole.size() / 4) * 5);
    const auto kept = Only(Missions(), true);
    ASSERT_FALSE(kept.empty());
    ASSERT_LT(kept.size(), whole.size());
    for (const AISupportFireC& mission : kept) {
        // The same shell as around the middle, moved with its target, at the same time.
        const auto same = std::find_if(whole.begin(), whole.end(), [&](const AISupportFireC& m) {
            // The corner is the origin, so a kept shell's target is its bare offset; subtracting
            // the middle from the other shell gives the same offset. The tolerance absorbs float
            // rounding, as the sums are made around different values.
            return m.delay == mission.delay && std::fabs(m.target.x - kMiddle.x - mission.target.x) < 1e-3f &&
                   std::fabs(m.target.z - kMiddle.z - mission.target.z) < 1e-3f;
        });
        EXPECT_NE(same, whole.end()) << mission.delay;
        EXPECT_EQ(mission.weapon_row, RV_GameSystem::FindWeaponIndex(12079));
    }
    EXPECT_EQ(Battle().support_counts[1][4], 0);
}

TEST_F(SupportFireTest, LineStrikesQueueTheirPatternAndTheEngineThreeSecondsBeforeTheStrikeTime) {
    struct Case {
        std::int32_t player;
        std::int32_t slot;
        std::int32_t engine;
        // Impacts by weapon id and shot kind.
        std::vector<std::array<std::int32_t, 3>> impacts;
        // The strike time t from the first impact.
        std::int32_t firstImpactAfterT;
    };
    // The weapons depend on the player as well as the slot: slot 7 gives 1038 and 1039 to player 0
    // but 12065 and 12066 to player 1.
    const Case cases[] = {
        {0, 5, 602, {{1038, 0, 32}}, 125},
        {0, 6, 602, {{1038, 0, 32}, {1004, 1, 1}}, 125},
        {0, 7, 602, {{1038, 0, 32}, {1039, 2, 4}}, 125},
        {1, 7, 602, {{12065, 0, 32}, {12066, 0, 4}}, 125},
        {1, 8, 601, {{1004, 1, 11}}, 375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Battle().support_fire_queue.clear();
        // The other slots are cleared because the strike lookup takes the lowest usable one;
        // leftover stock in slot 5 would hide slot 7.
        Battle().support_counts[c.player] = {};
        Battle().support_counts[c.player][c.slot] = 1;
        QN_Util::SeedCRand(3);
        ASSERT_TRUE(Battle().order_line_strike(c.player, kMiddle));
        EXPECT_EQ(Battle().support_counts[c.player][c.slot], 0);
        EXPECT_EQ(QN_Util::CRandDrawCount, 1);
        EXPECT_EQ(QN_Util::CRandDrawCount2, 7);
        const auto missions = Missions();
        const auto others = Only(missions, false);
        const auto impacts = Only(missions, true);
        ASSERT_EQ(others.size(), 2u);
        // Either sound may be due first, so they are told apart by side: the warning goes to the
        // caller's side, while the engine has side -1 and is for everyone.
        const AISupportFireC& warning = others[0].side >= 0 ? others[0] : others[1];
        const AISupportFireC& engine = others[0].side >= 0 ? others[1] : others[0];
        EXPECT_EQ(warning.sound, battle::support_sound::kStrikeWarning);
        EXPECT_EQ(warning.side, c.player);
        EXPECT_EQ(warning.delay, kW);
        EXPECT_EQ(engine.sound, c.engine);
        EXPECT_EQ(engine.side, -1);
        // The strike time isn't stored, so it is worked back from the first impact. With 125, the
        // engine is heard 3125 before the first impact; with 375, it is 3375 before.
        EXPECT_EQ(engine.delay + 3000, impacts.front().delay - c.firstImpactAfterT);
        std::size_t total = 0;
        for (const auto& weapon : c.impacts) {
            const auto matching = std::count_if(impacts.begin(), impacts.end(), [&](const AISupportFireC& m) {
                return m.weapon_row == RV_GameSystem::FindWeaponIndex(weapon[0]) && m.shot_kind == weapon[1];
            });
            EXPECT_EQ(matching, weapon[2]) << weapon[0];
            total += static_cast<std::size_t>(weapon[2]);
        }
        // The counts per weapon would miss a shell of some other weapon, so the total has to match
        // as well.
        EXPECT_EQ(impacts.size(), total);
    }
}

TEST_F(SupportFireTest, StrikeLinesRunParallelInEveryDirection) {
    // Set once a strike runs with x and z of opposite sign. Without it the test would also pass if
    // headings were confined to a single quarter.
    bool secondQuarter = false;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Battle().support_fire_queue.clear();
        Battle().support_counts[0] = {0, 0, 0, 0, 0, 1, 0, 0, 0};
        QN_Util::SeedCRand(seed);
        ASSERT_TRUE(Battle().order_line_strike(0, kMiddle));
        const auto impacts = Only(Missions(), true);
        ASSERT_EQ(impacts.size(), 32u);
        // Pairs share their time; consecutive pairs are 2 units apart along the strike, each pair 3 across it.
        const auto mid = [&](std::size_t k) {
            // The midpoint of a pair lies on the strike's centre line, which cancels the sideways
            // offset and leaves just the movement along the strike.
            return engine::Vector3{(impacts[2 * k].target.x + impacts[2 * k + 1].target.x) / 2.0f, 0.0f,
                                   (impacts[2 * k].target.z + impacts[2 * k + 1].target.z) / 2.0f};
        };
        for (std::size_t k = 0; k + 1 < 16; ++k) {
            const float ax = mid(k + 1).x - mid(k).x;
            const float az = mid(k + 1).z - mid(k).z;
            const float cx = impacts[2 * k].target.x - impacts[2 * k + 1].target.x;
            const float cz = impacts[2 * k].target.z - impacts[2 * k + 1].target.z;
            EXPECT_NEAR(std::hypot(ax, az), 2.0f, 1e-3f);
            EXPECT_NEAR(std::hypot(cx, cz), 3.0f, 1e-3f);
            // A zero dot product means the pair lies square across the direction of travel,
            // whatever the heading.
            EXPECT_NEAR(ax * cx + az * cz, 0.0f, 1e-3f);
            // A step is 2 long, so the product runs from -2 to 2. The margin of 0.1 keeps a
            // heading along an axis, where rounding alone picks the sign, from counting.
            secondQuarter = secondQuarter || ax * az < -0.1f;
        }
    }
    EXPECT_TRUE(secondQuarter);
}

TEST_F(SupportFireTest, MissionsFireByDueTimeAndEqualTimesInQueueingOrder) {
    // The older mission falls due first although its delay is longer; equal due times go in queueing order.
    Battle().queue_support_mission(kMiddle, 10000, -1, -1, -1, 1);
    clock_.now = 9000;
    Battle().queue_support_mission(kMiddle, 5000, -1, -1, -1, 2);
    // The clock goes back so that later calls can match earlier due times: 1000 + 13000 equals
    // 9000 + 5000 for sounds 3 and 2, and 1000 + 9000 equals 10000 for sounds 4 and 1.
    clock_.now = 1000;
    Battle().queue_support_mission(kMiddle, 13000, -1, -1, -1, 3);
    Battle().queue_support_mission(kMiddle, 9000, -1, -1, -1, 4);
    RunClockTo(9900);
    EXPECT_TRUE(signals_.told.empty());
    RunClockTo(10000);
    EXPECT_EQ(signals_.told, (std::vector<std::string>{"sound 1", "sound 4"}));
    RunClockTo(14000);
    EXPECT_EQ(signals_.told, (std::vector<std::string>{"sound 1", "sound 4", "sound 2", "sound 3"}));
    EXPECT_TRUE(Battle().support_fire_queue.empty());
}

TEST_F(SupportFireTest, WarningsTellTheirSideAndStirTheMenOnFootNearby) {
    battle::full_group& group = NewGroup(0);
    NewTeam(group, 4, battletest::kRifleman, 0.0f);
    // Distances from the middle are 49.5, about 50.5, 49 and roughly 28.3, which puts the first
    // two men on either side of the limit.
    const std::array<engine::Vector3, 4> places{{{149.5f, 0, 100}, {150.5f, 0, 100}, {100, 0, 51}, {120, 0, 120}}};
    std::vector<battle::soldier*> men;
    for (battle::soldier* member = group.first_soldier; member != nullptr; member = member->next_in_group) {
        member->position = places[men.size()];
        member->posture_timer.period = 5000;
        men.push_back(member);
    }
    // He is well inside the range, so riding is the only thing that can spare him.
    men[3]->riding = 1;
    struct Case {
        std::int32_t sound;
        std::int32_t side;
        const char* told;
    };
    // The three side warnings arrive as events 8, 9 and 10 and are not played as sounds. Sound 602
    // with side -1 is played instead, yet it stirs the men just the same.
    const Case cases[] = {
        {37, 0, "message 8 to 0"}, {39, 1, "message 9 to 1"}, {41, 0, "message 10 to 0"}, {602, -1, "sound 602"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        signals_.told.clear();
        // A stirred man's period stays at 0, so it is set again or a later case would pass on the
        // result of an earlier one.
        for (battle::soldier* member : men) {
            member->posture_timer.period = 5000;
        }
        Battle().queue_support_mission(kMiddle, 100, -1, -1, c.side, c.sound);
        RunClockTo(clock_.now + 100);
        EXPECT_EQ(signals_.told, std::vector<std::string>{c.told});
        // Within 49 whole units (149.5 truncates to 49), not at 50, and nobody riding.
        EXPECT_EQ(men[0]->posture_timer.period, 0u);
        EXPECT_EQ(men[0]->posture_timer.start, clock_.now);
        EXPECT_EQ(men[1]->posture_timer.period, 5000u);
        EXPECT_EQ(men[2]->posture_timer.period, 0u);
        EXPECT_EQ(men[3]->posture_timer.period, 5000u);
    }
}

// A warning queued far beyond any map (as the dispatcher never lets a peer's call be, but the queue does not
// know) is measured as far as an int reaches: nobody is stirred, and no distance overflows.
TEST_F(SupportFireTest, AWarningFarOffTheFieldStirsNobody) {
    battle::full_group& group = NewGroup(0);
    NewTeam(group, 1, battletest::kRifleman, 100.0f);
    battle::soldier& man = *group.first_soldier;
    // Squaring 1e30 already exceeds the range of a float, and 3e38 is close to that range by
    // itself, so the distance can't be computed plainly and then cast to an int.
    for (const engine::Vector3& far : {engine::Vector3{1e30f, 0, -1e30f}, engine::Vector3{-3e38f, 0, 3e38f}}) {
        man.posture_timer.period = 5000;
        Battle().queue_support_mission(far, 100, -1, -1, 0, battle::support_sound::kStrikeWarning);
        RunClockTo(clock_.now + 100);
        // The side is still told: distance limits who is stirred, not whether the warning is
        // delivered.
        EXPECT_EQ(signals_.told.size(), 1u);
        signals_.told.clear();
        EXPECT_EQ(man.posture_timer.period, 5000u) << far.x;
    }
}

TEST_F(SupportFireTest, ImpactsStrikeTheNearestUnitAtThePoint) {
    battle::full_group& group = NewGroup(1);
    NewTeam(group, 1, battletest::kRifleman, 0.0f);
    group.first_soldier->position = {101.0f, 0.0f, 100.0f};
    // The man stands 1 unit from this point and 9 from the next one, so the first impact hits him
    // and the second hits nobody. Both are due at 500 and fire in queueing order, which fixes the
    // indexes below.
    Battle().queue_support_mission(kMiddle, 500, 3, 1, -1, -1);
    Battle().queue_support_mission({110.0f, 0.0f, 100.0f}, 500, 4, 0, -1, -1);
    RunClockTo(500);
    ASSERT_EQ(field_.impacts.size(), 2u);
    EXPECT_EQ(field_.impacts[0].row, 3);
    EXPECT_EQ(field_.impacts[0].kind, 1);
    EXPECT_EQ(field_.impacts[0].hit, group.first_soldier);
    EXPECT_EQ(field_.impacts[1].hit, nullptr);
    EXPECT_TRUE(signals_.told.empty());
}

TEST_F(SupportFireTest, ABarrageReplayedFromOneSeedGivesOneHashAtEveryStep) {
    battle::full_group& group = NewGroup(1);
    NewTeam(group, 3, battletest::kRifleman, 90.0f);
    const auto run = [&] {
        // A run of five salvos can outlast the loop: starting just under 35000, its last shell
        // falls 17500 later, near 52500. Leftovers would enter the second run's hashes, so the
        // queue is emptied.
        Battle().support_fire_queue.clear();
        clock_.now = 0;
        signals_.told.clear();
        Battle().support_counts[0] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
        QN_Util::SeedCRand(11);
        Battle().order_barrage(0, kMiddle);
        std::vector<std::uint64_t> hashes;
        while (clock_.now < 50000) {
            clock_.now += 250;
            Battle().update_support_fire();
            QN_Util::StateHasher hasher;
            Battle().AddToStateHash(hasher);
            hashes.push_back(hasher.Value());
        }
        return hashes;
    };
    const std::vector<std::uint64_t> first = run();
    const std::size_t impacts = field_.impacts.size();
    // Three salvos are certain to land in time: the latest start is below 35000 and their last
    // shell follows 9500 later, before 50000.
    EXPECT_GE(impacts, 12u);
    EXPECT_EQ(run(), first);
    // The recorder isn't cleared between runs, so an equal second run exactly doubles the total.
    EXPECT_EQ(field_.impacts.size(), 2 * impacts);
    // The queue is in the hash: the step before the warning fired differs from the one after.
    EXPECT_NE(first[118], first[119]);
}

TEST_F(SupportFireTest, AnOrderWithoutStockDoesNothing) {
    Battle().support_counts[0] = {};
    QN_Util::SeedCRand(5);
    const auto markers = signals_.marker_smokes;
    EXPECT_FALSE(Battle().order_barrage(0, kMiddle));
    EXPECT_FALSE(Battle().order_line_strike(0, kMiddle));
    EXPECT_FALSE(Battle().order_smoke(0, kMiddle));
    // Player 2 is out of range and is refused in the same way as a player with no stock.
    EXPECT_FALSE(Battle().order_barrage(2, kMiddle));
    EXPECT_TRUE(Battle().support_fire_queue.empty());
    // A refused order must not touch the generator, or it would change the outcome of everything
    // drawn after it.
    EXPECT_EQ(QN_Util::CRandDrawCount + QN_Util::CRandDrawCount2, 0);
    EXPECT_EQ(signals_.marker_smokes, markers);

    Battle().support_counts[0][0] = 1;
    EXPECT_TRUE(Battle().order_barrage(0, kMiddle));
    // A successful order puts down one marker smoke at the called point straight away, without
    // waiting for the clock.
    EXPECT_EQ(signals_.marker_smokes, markers + 1);
    EXPECT_EQ(signals_.last_marker_smoke.point.x, kMiddle.x);
    EXPECT_EQ(signals_.last_marker_smoke.sprite_set, 4);
}

// The game lends its options record while its tables are loaded: without one nothing runs, and a call for support
// reaching the battle from the order events queues nothing, draws nothing and keeps the stock.
TEST_F(SupportFireTest, WithoutTheOptionsASupportEventCallsNothing) {
    // Ends the install, so the battle code no longer sees this fixture's options for the rest of
    // the test.
    useOptions_.reset();
    Battle().started = 1;
    for (const std::int32_t kind :
         {battle::OrderEvent::kBarrage, battle::OrderEvent::kLineStrike, battle::OrderEvent::kSmokeMission}) {
        SCOPED_TRACE(kind);
        // One unit for each kind, in slots 0, 4 and 5, so a refusal can't be put down to missing
        // stock.
        const Counts stock{1, 0, 0, 0, 1, 1, 0, 0, 0};
        Battle().support_counts[0] = stock;
        QN_Util::SeedCRand(5);
        battle::OrderEvent call;
        call.order_class = battle::OrderClass::Support;
        call.kind = kind;
        call.player = 0;
        call.position = kMiddle;
        EXPECT_FALSE(battle::apply_order_event(call));
        EXPECT_TRUE(Battle().support_fire_queue.empty());
        EXPECT_EQ(Battle().support_counts[0], stock);
        EXPECT_EQ(QN_Util::CRandDrawCount + QN_Util::CRandDrawCount2, 0);
        EXPECT_EQ(signals_.marker_smokes, 0);
    }
}

TEST_F(SupportFireTest, AMissingWeaponFailsTheOrderYetUsesItUpAndTheOtherPatternsStillFall) {
    // Blanks a weapon's id in the table so that a lookup by that id no longer finds its row. A
    // failed assertion here leaves only the lambda, not the test.
    const auto removeWeapon = [](std::int32_t id) {
        const std::int32_t row = RV_GameSystem::FindWeaponIndex(id);
        ASSERT_GE(row, 0);
        RV_GameSystem::Weapon_data_base.records[static_cast<std::size_t>(row)].slots[RV_GameSystem::weapon_slot::kId] =
            0;
    };
    removeWeapon(1041);
    removeWeapon(1039);
    // Slot 0 is empty, so the barrage falls to slot 1, whose weapon was removed. Slot 7 is the
    // strike that adds four impacts of weapon 1039 to its 32 of weapon 1038.
    Battle().support_counts[0] = {0, 2, 0, 0, 0, 0, 0, 1, 0};
    QN_Util::SeedCRand(9);
    EXPECT_FALSE(Battle().order_barrage(0, kMiddle));
    EXPECT_EQ(Battle().support_counts[0][1], 1);
    EXPECT_TRUE(Battle().support_fire_queue.empty());
    // The barrage gives up before its first draw, so the generator is where the seed left it,
    // although a unit of stock is gone.
    EXPECT_EQ(QN_Util::CRandDrawCount + QN_Util::CRandDrawCount2, 0);

    // False doesn't mean that nothing was queued: the strike reports the missing weapon but keeps
    // its sounds and the 32 impacts whose weapon was found.
    EXPECT_FALSE(Battle().order_line_strike(0, kMiddle));
    EXPECT_EQ(Battle().support_counts[0][7], 0);
    // The warning, the engine and the two lines; no bombs.
    EXPECT_EQ(Battle().support_fire_queue.size(), 2u + 32u);
}

} // namespace
