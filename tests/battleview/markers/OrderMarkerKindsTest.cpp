/*
 * Builds order markers through MarkerFactory by type number (4 the fire line, 5 the defend arc, 8
 * the smoke line) and checks where their elements lie after Rebuild. MarkerWorld stands in for the
 * battle: a test first fills its orderLines with the selection, the shooter and the distances,
 * then makes the marker, which takes its layout from them. The lines mostly run along z from the
 * origin, so an element's z reads directly as a distance along the line.
 */
#include "battleview/markers/DefendOrderArc.h"
#include "battleview/markers/FireOrderLine.h"
#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/MarkerFactory.h"
#include "battleview/markers/SmokeOrderLine.h"
#include "tests/battleview/markers/MarkerFakes.h"
#include "tests/engine/core/support/EngineTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>

namespace markertest {
namespace {

using engine::Vector3;
using Ref = QN_Util::RefPtr<Marker>;

constexpr Vector3 kA{0, 0, 0};
constexpr Vector3 kB{0, 0, 100};

// Where a band shows, as distances along the line from A to B; a hidden band is {-1, -1}.
struct Band {
    float from;
    float to;
};
// No shown band can be mistaken for this, since the fire lines here start at z 0 and run towards
// positive z.
constexpr Band kHidden{-1, -1};
using Bands = std::array<Band, FireOrderLine::kBands>;

// An empty band keeps equal ends, such as {10, 10}, and so stays distinct from a hidden one.
Bands ShownBands(const Marker& line) {
    Bands bands{};
    for (std::int32_t i = 0; i < FireOrderLine::kBands; ++i) {
        const MarkerElement& band = *line.GetElement(i);
        bands[static_cast<std::size_t>(i)] = band.IsHidden() ? kHidden : Band{band.GetStart().z, band.GetEnd().z};
    }
    return bands;
}

std::string Describe(const Bands& bands) {
    std::ostringstream text;
    for (const Band& band : bands) {
        text << '[' << band.from << ", " << band.to << "] ";
    }
    return text.str();
}

class OrderMarkerKindsTest : public testing::Test {
protected:
    // Both ends are set before Rebuild lays out the elements. World state that the marker depends
    // on must be in place before this call.
    Ref Make(std::int32_t type, const Vector3& a = kA, const Vector3& b = kB) {
        Ref marker(factory.Create(type));
        marker->SetStart(a);
        marker->SetEnd(b);
        marker->Rebuild();
        return marker;
    }

    MarkerWorld world;
    MarkerFactory factory;
};

// Distances of the fire-order walk are map cells of 2.5 units.
TEST_F(OrderMarkerKindsTest, FireLineBandsFollowTheObstructionAndTheReach) {
    // A range of 1000 is far past the 100-unit line, so it never cuts this shooter's bands.
    FireLineShooter rifleman;
    rifleman.maximumRange = 1000;
    // The ranges 30 and 60 split the support cases: a target at 20 is all black, one at 50 is all
    // in the fourth band, and one at 100 turns black from 60.
    FireLineShooter support = rifleman;
    support.support = true;
    support.minimumRange = 30;
    support.maximumRange = 60;
    FireLineShooter vehicle;
    vehicle.vehicle = true;
    vehicle.maximumRange = 10;
    // With range 0, the obstructed walk {4, 8, 0, 10} has its distances of 10, 20 and 25 units all
    // cut to 0. That leaves the same zeros as open ground, so the same full first band is
    // expected.
    FireLineShooter bareHands = rifleman;
    bareHands.maximumRange = 0;
    FireLineShooter unarmed;
    unarmed.armed = false;
    // Range 40 matters only once something obstructs the line: a walk stopped at 20 cells, or 50
    // units, turns black from 40, while open ground keeps its first band up to 100.
    FireLineShooter shortRifle = rifleman;
    shortRifle.maximumRange = 40;
    // Range 20 cuts a second threshold of 12 cells, or 30 units, back to 20, and the line is black
    // from there.
    FireLineShooter shortReach = rifleman;
    shortReach.maximumRange = 20;

    // The expected bands join without gaps: the first starts at 0, each later one starts where the
    // one before ends, and the last ends at the target. A band with equal ends is empty.
    struct Case {
        const char* what;
        FireLineShooter shooter;
        Vector3 end;
        LineOfFireDistances walked;
        bool reaches;
        Bands bands;
    };
    // The first three walked numbers are thresholds and the fourth is where the walk stopped, with
    // 0 for one not met. {4, 8, 12, 0} gives 10, 20 and 30 units, and the fourth band takes the
    // rest up to 100. {4, 0, 0, 10} without reaching gives 10 and a stop at 25: the second and
    // third bands are empty, the fourth runs from 10 to 25, and black follows.
    const Case cases[] = {
        {"support weapon, target inside the minimum range",
         support,
         {0, 0, 20},
         {},
         true,
         {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 20}}}},
        {"support weapon between its ranges",
         support,
         {0, 0, 50},
         {},
         true,
         {{{0, 0}, {0, 0}, {0, 0}, {0, 50}, {50, 50}}}},
        {"support weapon beyond its maximum range",
         support,
         kB,
         {},
         true,
         {{{0, 0}, {0, 0}, {0, 0}, {0, 60}, {60, 100}}}},
        {"open ground within reach",
         rifleman,
         kB,
         {},
         true,
         {{{0, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}}}},
        {"open ground beyond the reach stays green",
         shortRifle,
         kB,
         {},
         true,
         {{{0, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}}}},
        {"bare hands over open ground",
         bareHands,
         kB,
         {},
         true,
         {{{0, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}}}},
        {"bare hands through obstruction: every distance cut to 0",
         bareHands,
         kB,
         {4, 8, 0, 10},
         false,
         {{{0, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}}}},
        {"obstruction beyond the reach: black from the reach",
         shortRifle,
         kB,
         {4, 0, 0, 20},
         false,
         {{{0, 10}, {10, 10}, {10, 10}, {10, 40}, {40, 100}}}},
        {"a vehicle's reach plays no part",
         vehicle,
         kB,
         {},
         true,
         {{{0, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}}}},
        {"no weapon row: cannot fire, all black",
         unarmed,
         kB,
         {4, 0, 0, 0},
         true,
         {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 100}}}},
        {"no weapon row over open ground", unarmed, kB, {}, true, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 100}}}},
        {"obstruction passing three thresholds",
         rifleman,
         kB,
         {4, 8, 12, 0},
         true,
         {{{0, 10}, {10, 20}, {20, 30}, {30, 100}, {100, 100}}}},
        {"stopped after the first threshold",
         rifleman,
         kB,
         {4, 0, 0, 10},
         false,
         {{{0, 10}, {10, 10}, {10, 10}, {10, 25}, {25, 100}}}},
        {"stopped before any threshold",
         rifleman,
         kB,
         {0, 0, 0, 10},
         false,
         {{{0, 25}, {25, 25}, {25, 25}, {25, 25}, {25, 100}}}},
        {"the second threshold lies beyond the reach",
         shortReach,
         kB,
         {4, 12, 0, 0},
         true,
         {{{0, 10}, {10, 20}, {20, 20}, {20, 20}, {20, 100}}}},
        {"a target on the firer", rifleman, kA, {4, 8, 12, 0}, true, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        // One world serves all the cases, so each sets all three values and none carries over from
        // the case before.
        world.orderLines.shooter = c.shooter;
        world.orderLines.walked = c.walked;
        world.orderLines.lineReaches = c.reaches;
        const Ref line = Make(4, kA, c.end);
        const Bands bands = ShownBands(*line);
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_NEAR(bands[i].from, c.bands[i].from, 1e-4f) << c.what << ": " << Describe(bands);
            EXPECT_NEAR(bands[i].to, c.bands[i].to, 1e-4f) << c.what << ": " << Describe(bands);
        }
    }
}

TEST_F(OrderMarkerKindsTest, FireLineShowsNothingWithoutASelectedSoldier) {
    world.orderLines.selected = false;
    const Ref line = Make(4);
    const Bands bands = ShownBands(*line);
    for (const Band& band : bands) {
        EXPECT_EQ(band.from, kHidden.from) << Describe(bands);
    }
    // The cast is unchecked and relies on the factory making a FireOrderLine for type 4.
    EXPECT_EQ(static_cast<FireOrderLine&>(*line).ComputeBands(), 0);
}

TEST_F(OrderMarkerKindsTest, SmokeLineIsGreyWithinReachAndBlackBeyond) {
    struct Case {
        const char* what;
        bool reaches;
        std::int32_t shortfall;
        Vector3 end;
        float reach;
        bool blackShown;
    };
    // The reach is the line's length less the shortfall, never below 0: 100 less 30 gives 70, and
    // a shortfall of 10000 gives 0. With the target on the group the length is 0, so no black part
    // remains to show.
    for (const Case& c : {Case{"the group reaches the target", true, 0, kB, 100.0f, false},
                          Case{"a shortfall of 30", false, 30, kB, 70.0f, true},
                          Case{"a shortfall of the whole line", false, 100, kB, 0.0f, true},
                          Case{"no team can fire: nothing behind the group", false, 10000, kB, 0.0f, true},
                          Case{"a target on the group", false, 30, kA, 0.0f, false}}) {
        world.orderLines.reaches = c.reaches;
        world.orderLines.shortfall = c.shortfall;
        const Ref line = Make(8, kA, c.end);
        const auto& smoke = static_cast<SmokeOrderLine&>(*line);
        const MarkerElement& grey = *line->GetElement(0);
        const MarkerElement& black = *line->GetElement(1);
        EXPECT_FLOAT_EQ(smoke.GetReachPoint().z, c.reach) << c.what;
        EXPECT_FLOAT_EQ(grey.GetStart().z, 0.0f) << c.what;
        EXPECT_FLOAT_EQ(grey.GetEnd().z, c.reach) << c.what;
        // The grey part stays shown even when its length is 0.
        EXPECT_FALSE(grey.IsHidden()) << c.what;
        EXPECT_EQ(black.IsHidden(), !c.blackShown) << c.what;
        if (c.blackShown) {
            EXPECT_FLOAT_EQ(black.GetStart().z, c.reach) << c.what;
            EXPECT_FLOAT_EQ(black.GetEnd().z, 100.0f) << c.what;
        }
    }
}

TEST_F(OrderMarkerKindsTest, SmokeLineWithoutASelectionStartsAtItsStartAndKeepsItsReach) {
    world.orderLines.selected = false;
    const Ref line = Make(8, {5, 0, 5}, kB);
    const auto& smoke = static_cast<SmokeOrderLine&>(*line);
    EXPECT_FLOAT_EQ(smoke.GetReachPoint().x, 5.0f) << "a fresh line's reach is its start";
    EXPECT_FLOAT_EQ(smoke.GetReachPoint().z, 5.0f);
    EXPECT_TRUE(line->GetElement(1)->IsHidden());

    world.orderLines.selected = true;
    // With the start moved to the origin, the 100-unit line falls 50 short, so its reach becomes
    // 50.
    world.orderLines.shortfall = 50;
    line->SetStart(kA);
    line->Rebuild();
    world.orderLines.selected = false;
    // Working the reach out again for the longer line would give 200 less 50, or 150; the old 50
    // shows that it was kept.
    line->SetEnd({0, 0, 200});
    line->Rebuild();
    EXPECT_FLOAT_EQ(smoke.GetReachPoint().z, 50.0f) << "kept while nobody is selected";
    EXPECT_FLOAT_EQ(line->GetElement(0)->GetEnd().z, 50.0f);
    EXPECT_TRUE(line->GetElement(1)->IsHidden());
}

// The engine fixture is the base class, so it is constructed before world and factory and outlives
// them.
class DefendOrderArcTest : public enginetest::StartedEngineTest {
protected:
    MarkerWorld world;
    MarkerFactory factory;
};

TEST_F(DefendOrderArcTest, ChordsSpanThirtyDegreesEachSideOfTheTarget) {
    const Vector3 a{10, 2, 20};
    const Ref arc(factory.Create(5));
    arc->SetStart(a);
    // Heading 0 is towards -z; the end's height plays no part in the radius.
    arc->SetEnd({10, 9, 0});
    arc->Rebuild();
    constexpr float kRadius = 20.0f;
    // A quarter of 30 degrees in radians: four chords of 7.5 degrees cover each side.
    constexpr float kChord = 0.25f * 0.5235988f;
    for (std::int32_t i = 0; i < 4; ++i) {
        for (const std::int32_t side : {1, -1}) {
            // The sides alternate: even elements go towards +x and odd ones towards -x. Element 3,
            // for example, is the second chord on the -x side, from -7.5 to -15 degrees.
            const MarkerElement& chord = *arc->GetElement(2 * i + (side == 1 ? 0 : 1));
            const float from = static_cast<float>(side * i) * kChord;
            const float to = static_cast<float>(side * (i + 1)) * kChord;
            EXPECT_NEAR(chord.GetStart().x, a.x + kRadius * std::sin(from), 5e-3f) << i << " " << side;
            EXPECT_NEAR(chord.GetStart().z, a.z - kRadius * std::cos(from), 5e-3f) << i << " " << side;
            EXPECT_NEAR(chord.GetEnd().x, a.x + kRadius * std::sin(to), 5e-3f) << i << " " << side;
            EXPECT_NEAR(chord.GetEnd().z, a.z - kRadius * std::cos(to), 5e-3f) << i << " " << side;
            // Chords lie at the target's height of 9, not the start's 2. Had height counted, the
            // radius would be about 21.2 instead of 20.
            EXPECT_NEAR(chord.GetEnd().y, 9.0f, 1e-5f);
        }
    }
    // The middle chords meet on the target.
    EXPECT_NEAR(arc->GetElement(0)->GetStart().z, 0.0f, 5e-3f);
    EXPECT_NEAR(arc->GetElement(1)->GetStart().x, 10.0f, 5e-3f);
}

} // namespace
} // namespace markertest
