/*
 * Checks how tracers move, end and reuse their slots, and what they leave behind: a dirt kick, a
 * held or freed light. Most tests add a tracer with AddTracer, step time with Update and then read
 * the slot's Record, which stays readable after the tracer has ended. Effects on the ground go out
 * through the installed links object, whose recorded kicks are the evidence. The streak test is
 * the exception: it fills in a Tracer by hand and checks the matrix built from it.
 */
#include "world/effects/TracerController.h"

#include "tests/world/effects/EffectPoolFixture.h"
#include "tests/world/support/FrozenNet.h"
#include "world/effects/TracerLinks.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace worldtest {
namespace {

constexpr float kStep = 0.035f;

// Weapons by instance with their cartridges per shot; every kick-up thrown.
class RecordingLinks : public TracerLinks {
public:
    // A weapon missing from the map makes at() throw, so a lookup for kNoWeapon would fail the
    // test instead of passing as some default count.
    std::int32_t CartridgesPerShot(std::int32_t weapon) const override { return cartridges.at(weapon); }
    void KickDirt(const DirtKick& kick) override { kicks.push_back(kick); }

    std::map<std::int32_t, std::int32_t> cartridges{{7, 1}, {8, 5}};
    std::vector<DirtKick> kicks;
};

class TracerControllerTest : public EffectPoolTest {
protected:
    // Until it ends: the updates it took.
    int UpdatesUntilEnded(std::int32_t slot) {
        // Gives 0 for a tracer that has already ended. The cap of 1000 turns one that never ends
        // into a wrong count instead of a hang.
        int updates = 0;
        while (tracers.Record(slot).active && updates < 1000) {
            tracers.Update(kStep);
            ++updates;
        }
        return updates;
    }

    TracerControllerClass tracers;
    RecordingLinks links;
    // Declared after links so that it is destroyed first: members go in reverse order, and the
    // installed object must outlive its installation.
    QN_Util::ScopedInstall<decltype(tracerLinks)> installed{tracerLinks, links};
};

TEST_F(TracerControllerTest, ARifleTracerOver150UnitsEndsAtThe58thUpdateOnItsEndPoint) {
    const engine::Vector3 end{150.0f, 0.0f, 0.0f};
    const std::int32_t slot = tracers.AddTracer({}, end, 100.0f, 1, TracerLinks::kNoWeapon, false);
    tracers.Update(kStep);
    EXPECT_NEAR(tracers.Record(slot).advance, 2.625f, 1e-4f);
    EXPECT_EQ(tracers.LiveCount(), 1);
    // 150 / 2.625 is about 57.1, so the 58th update is the first to reach the end. The 1 added is
    // the update made above.
    EXPECT_EQ(UpdatesUntilEnded(slot) + 1, 58);
    // The engine's lengths come from its square-root table: a few thousandths over 150 units.
    EXPECT_NEAR(Distance(tracers.Record(slot).current, end), 0.0f, 0.01f);
    EXPECT_EQ(tracers.LiveCount(), 0);
}

TEST_F(TracerControllerTest, EachKindFliesAtItsSpeed) {
    for (std::int32_t kind = 0; kind < TracerControllerClass::kKinds; ++kind) {
        // One update of a whole second makes the distance flown equal the speed, and the end at
        // 500 units is too far to cut any kind short.
        const float speed = kind == 4 ? 30.0f : kind == 5 ? 20.0f : 75.0f;
        const std::int32_t slot = tracers.AddTracer({}, {0.0f, 0.0f, 500.0f}, 100.0f, kind, -1, false);
        tracers.Update(1.0f);
        EXPECT_NEAR(tracers.Record(slot).current.z, speed, 0.01f) << kind;
        tracers.ClearAll();
    }
}

TEST_F(TracerControllerTest, AFullPoolReplacesSlotZeroAndAFreedSlotIsTakenFirst) {
    for (int i = 0; i < TracerControllerClass::kPoolSize; ++i) {
        EXPECT_EQ(tracers.AddTracer({}, {0, 0, 500.0f}, 100.0f, 0, -1, false), i);
    }
    EXPECT_EQ(tracers.AddTracer({}, {9.0f, 0, 0}, 100.0f, 4, -1, false), 0);
    EXPECT_EQ(tracers.Record(0).end.x, 9.0f);
    EXPECT_EQ(tracers.Record(0).speed, 30.0f);
    tracers.Update(kStep);
    // Still 64, not 65: the tracer added to the full pool took over slot 0. At 30 units a second
    // it has flown about 1 of its 9 units, so it is still live.
    EXPECT_EQ(tracers.LiveCount(), 64);
    tracers.ClearAll();
    tracers.Update(kStep);
    EXPECT_EQ(tracers.LiveCount(), 0);
    EXPECT_EQ(tracers.AddTracer({}, {1, 0, 0}, 100.0f, 0, -1, false), 0);
}

// The kick-up at the end: half size on the ground, a trail of one for each cartridge past the first.
TEST_F(TracerControllerTest, AnEndingTracerKicksDirtWithATrailForEachFurtherCartridge) {
    struct Case {
        std::int32_t weapon;
        bool kicksDirt;
        int kicks;
        std::int32_t trailCount;
    };
    // Weapon 8 fires five cartridges, giving one kick with a trail of 5 - 1 = 4; weapon 7 fires
    // one, giving a trail of 0. The last row shows that the flag alone suppresses the kick,
    // whatever the weapon.
    const Case cases[] = {{7, true, 1, 0}, {8, true, 1, 4}, {TracerLinks::kNoWeapon, true, 1, 0}, {8, false, 0, 0}};
    for (const Case& c : cases) {
        // The links object is shared by all the cases, so kicks left from the previous one would
        // spoil the count.
        links.kicks.clear();
        const std::int32_t slot = tracers.AddTracer({}, {3.0f, 2.0f, 4.0f}, 100.0f, 1, c.weapon, c.kicksDirt);
        UpdatesUntilEnded(slot);
        ASSERT_EQ(static_cast<int>(links.kicks.size()), c.kicks) << c.weapon;
        // With no kick recorded, front() below would be undefined.
        if (c.kicks == 0) {
            continue;
        }
        const TracerLinks::DirtKick& kick = links.kicks.front();
        EXPECT_EQ(kick.ground.x, 3.0f);
        EXPECT_EQ(kick.ground.z, 4.0f);
        EXPECT_EQ(kick.scale, 0.5f);
        EXPECT_EQ(kick.sequenceSet, 0);
        EXPECT_NEAR(kick.frameDuration, 1.0f / 33.0f, 1e-6f);
        EXPECT_EQ(kick.trailInterval, 0.25f);
        EXPECT_EQ(kick.trailOffsetX, 1.0f);
        EXPECT_EQ(kick.trailCount, c.trailCount) << c.weapon;
    }
}

TEST_F(TracerControllerTest, ATracerStartingOnItsEndEndsAtItsFirstUpdate) {
    const std::int32_t slot = tracers.AddTracer({5, 5, 5}, {5, 5, 5}, 100.0f, 0, -1, true);
    tracers.Update(kStep);
    EXPECT_FALSE(tracers.Record(slot).active);
    // Start and end coincide, so there is no length to take a fraction of; the progress must still
    // come out as 1.
    EXPECT_EQ(tracers.Record(slot).progress, 1.0f);
    EXPECT_EQ(tracers.Record(slot).current.x, 5.0f);
    EXPECT_EQ(links.kicks.size(), 1u);
}

TEST_F(TracerControllerTest, APausedOrStalledNetworkHoldsTracersAndTheirCount) {
    const std::int32_t slot = tracers.AddTracer({}, {0, 0, 100.0f}, 100.0f, 0, -1, false);
    tracers.Update(kStep);
    for (const bool stalled : {false, true}) {
        FrozenNet frozen(stalled);
        // The template argument is deduced here, and the cast presents the argument as the
        // interface, not as FrozenNet. Being declared after frozen, the installation ends before
        // that object does.
        QN_Util::ScopedInstall frozenNet(shell::netServices, static_cast<shell::NetServices&>(frozen));
        // Ten seconds would take it past its end.
        tracers.Update(10.0f);
        EXPECT_TRUE(tracers.Record(slot).active) << stalled;
        EXPECT_EQ(tracers.LiveCount(), 1) << stalled;
        // 2.625 is where the single update before the freeze left it; ten seconds at speed 75
        // would have covered 750 units.
        EXPECT_NEAR(tracers.Record(slot).current.z, 2.625f, 1e-4f) << stalled;
    }
}

// Halfway along, the streak's near end stands on the head (or, for a flame, halfway to it) and its far end lies back
// towards the muzzle: 14.4 units for a bullet, 7.2 for a flame; an anti-tank streak grows from the muzzle instead.
TEST_F(TracerControllerTest, TheStreakGrowsWithTheFractionTravelled) {
    struct Case {
        std::int32_t kind;
        engine::Vector3 nearEnd;
        engine::Vector3 farEnd;
    };
    const Case cases[] = {
        {0, {0, 0, 50.0f}, {0, 0, 35.6f}},
        {5, {0, 0, 25.0f}, {0, 0, 32.2f}},
        {4, {0, 0, 0}, {0, 0, 14.4f}},
    };
    for (const Case& c : cases) {
        Tracer tracer;
        tracer.kind = c.kind;
        tracer.end = {0, 0, 100.0f};
        tracer.current = {0, 0, 50.0f};
        tracer.progress = 0.5f;
        const RowMatrix m = StreakTransform(tracer);
        const engine::Vector3 nearEnd = Placed(m, {0, 0, 0});
        // In the streak's own space the near end is the origin and the far end lies kStreakLength
        // along z; the matrix supplies both placement and growth.
        const engine::Vector3 farEnd = Placed(m, {0, 0, TracerControllerClass::kStreakLength});
        EXPECT_NEAR(Distance(nearEnd, c.nearEnd), 0.0f, 1e-3f) << c.kind;
        EXPECT_NEAR(Distance(farEnd, c.farEnd), 0.0f, 1e-3f) << c.kind;
    }
}

TEST_F(TracerControllerTest, AClaimedTracerCarriesTheLightUntilItEnds) {
    const std::int32_t slot = tracers.AddTracer({}, {0, 0, 10.0f}, 100.0f, 0, -1, false);
    const std::int32_t other = tracers.AddTracer({}, {0, 0, 10.0f}, 100.0f, 0, -1, false);
    EXPECT_TRUE(tracers.ClaimLight(slot));
    EXPECT_FALSE(tracers.ClaimLight(other));
    tracers.Update(kStep);
    EXPECT_TRUE(tracers.TracerLightOn());
    EXPECT_EQ(tracers.TracerLight().range, 40.0f);
    EXPECT_EQ(tracers.TracerLight().diffuse.r, 5.0f);
    EXPECT_EQ(tracers.TracerLight().diffuse.a, 1.0f);
    UpdatesUntilEnded(slot);
    EXPECT_FALSE(tracers.TracerLightOn());
    // Both tracers fly the same 10 units, so this one has ended as well; the claim succeeds
    // because the first no longer holds the light.
    EXPECT_TRUE(tracers.ClaimLight(other));
}

} // namespace
} // namespace worldtest
