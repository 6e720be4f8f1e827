/*
 * Builds the list that ties each animation offset to a recipe for its clip and to its ground
 * speed, looping, follow-on and firing. SoldierAnimations runs the four Add functions once, and
 * they make most rows through Rest, GaitCycle, Once and Fires. No clip is made here: a row holds a
 * function that calls a builder from SoldierClips when it is given a weapon hold, so one table
 * serves different holds. Rows stand in order of kind, not of offset, so the offset must be looked
 * up and not used as an index.
 */
#include "tools/datakit/units/SoldierAnimationTable.h"

namespace datakit {
namespace {

using enum Posture;

// The gaits' ground speeds (units a second) and cycles (frames): a crouched walk, an upright walk, a run, a crawl.
constexpr float kCrouchedPace = 0.962f;
constexpr float kWalkPace = 1.5f;
constexpr float kRunPace = 3.0f;
constexpr float kCrawlPace = 0.203f;
// GaitClip multiplies the pace by the cycle's duration to get the stride, so a change to either
// one changes how far the feet reach.
constexpr std::int32_t kCrouchedCycle = 16;
constexpr std::int32_t kWalkCycle = 14;
constexpr std::int32_t kRunCycle = 10;
constexpr std::int32_t kCrawlCycle = 31;
// Over a wall he keeps going, slower.
constexpr float kClimbPace = 0.8f;

// The lambda copies its posture and variant, because the row is called long after this function
// has returned.
SoldierAnimation Rest(std::int32_t offset, Posture posture, std::int32_t variant) {
    return {offset, [=](const WeaponHold& hold) { return RestClip(posture, hold, variant); }, 0.0f, true, kNoFollowOn};
}

// A looping cycle of the gait, its row giving the pace the battle moves him on at.
SoldierAnimation GaitCycle(std::int32_t offset, Gait gait, float pace, std::int32_t cycle, std::int32_t variant) {
    // The same pace goes into the clip and into the row. If they differed, the feet would slide
    // over the ground as he moves.
    return {offset, [=](const WeaponHold& hold) { return GaitClip(gait, hold, pace, cycle, variant); }, pace, true,
            kNoFollowOn};
}

SoldierAnimation Once(std::int32_t offset, std::function<Clip(const WeaponHold&)> clip,
                      std::int32_t followOn = kFollowRest) {
    return {offset, std::move(clip), 0.0f, false, followOn};
}

// The last `true` marks the row as firing. Unlike Once, this has no default follow-on, so the
// caller must choose whether he stays aimed or goes back to rest.
SoldierAnimation Fires(std::int32_t offset, std::function<Clip(const WeaponHold&)> clip, std::int32_t followOn) {
    return {offset, std::move(clip), 0.0f, false, followOn, true};
}

// Rests in each posture and their variants; the aimed rests.
void AddRests(std::vector<SoldierAnimation>& table) {
    table.push_back(Rest(1, Crouching, 0));
    table.push_back(Rest(17, Crouching, 1));
    table.push_back(Rest(22, Prone, 0));
    table.push_back(Rest(41, Standing, 0));
    // Crouching already has variants 0 and 1 at offsets 1 and 17, so 124 to 127 take variants 2 to
    // 5.
    for (std::int32_t variant = 0; variant < 4; ++variant) {
        table.push_back(Rest(124 + variant, Crouching, variant + 2));
    }
    // Standing and prone have just variant 0 above, so these take 1 to 5: 128 to 132 standing, 133
    // to 137 prone. Each posture thus gets the six looks that RestVariant knows.
    for (std::int32_t variant = 0; variant < 5; ++variant) {
        table.push_back(Rest(128 + variant, Standing, variant + 1));
        table.push_back(Rest(133 + variant, Prone, variant + 1));
    }
    for (const auto& [offset, posture] : {std::pair{100, Prone}, std::pair{103, Crouching}, std::pair{106, Standing}}) {
        // `posture = posture` gives the closure a copy of its own, which outlives the loop's pair.
        table.push_back({offset, [posture = posture](const WeaponHold& hold) { return AimRestClip(posture, hold); },
                         0.0f, true, kNoFollowOn});
    }
}

void AddMoves(std::vector<SoldierAnimation>& table) {
    using enum Gait;
    table.push_back(GaitCycle(2, CrouchedWalk, kCrouchedPace, kCrouchedCycle, 0));
    // Variants 1 and 2 of the crouched walk and the run lean 3 and 6 degrees further forward;
    // those of the crawl carry the pelvis 0.03 and 0.06 higher.
    table.push_back(GaitCycle(138, CrouchedWalk, kCrouchedPace, kCrouchedCycle, 1));
    table.push_back(GaitCycle(139, CrouchedWalk, kCrouchedPace, kCrouchedCycle, 2));
    table.push_back(GaitCycle(19, Walk, kWalkPace, kWalkCycle, 0));
    table.push_back(GaitCycle(15, Run, kRunPace, kRunCycle, 0));
    table.push_back(GaitCycle(140, Run, kRunPace, kRunCycle, 1));
    table.push_back(GaitCycle(141, Run, kRunPace, kRunCycle, 2));
    table.push_back(GaitCycle(25, Crawl, kCrawlPace, kCrawlCycle, 0));
    table.push_back(GaitCycle(142, Crawl, kCrawlPace, kCrawlCycle, 1));
    table.push_back(GaitCycle(143, Crawl, kCrawlPace, kCrawlCycle, 2));
    // A stop ends in the rest pose of the gait's posture, so the default follow-on carries on from
    // there without a jump.
    table.push_back(Once(3, [](const WeaponHold& hold) { return StopClip(CrouchedWalk, hold); }));
    table.push_back(Once(20, [](const WeaponHold& hold) { return StopClip(Walk, hold); }));
    table.push_back(Once(26, [](const WeaponHold& hold) { return StopClip(Crawl, hold); }));
    // Turns to the left and right, crouching, prone and upright.
    for (const auto& [offset, posture, left] :
         {std::tuple{4, Crouching, true}, std::tuple{5, Crouching, false}, std::tuple{31, Prone, true},
          std::tuple{30, Prone, false}, std::tuple{51, Standing, true}, std::tuple{50, Standing, false}}) {
        // The lower number is the left turn only when crouching (4 left, 5 right); prone and
        // standing have it the other way round (30 and 50 right, 31 and 51 left).
        table.push_back(Once(offset, [posture = posture, left = left](const WeaponHold& hold) {
            return TurnClip(posture, hold, left);
        }));
    }
    SoldierAnimation climb = Once(53, [](const WeaponHold& hold) { return ClimbClip(hold); });
    // Once sets the ground speed to zero, so the climb's pace is put in afterwards.
    climb.groundSpeed = kClimbPace;
    table.push_back(climb);
    // push_back has stored a copy, so changing the offset here leaves row 53 alone and adds the
    // same climb again as 54.
    climb.offset = 54;
    table.push_back(climb);
    // Between the postures.
    const auto stance = [](Posture from, Posture to) {
        return [=](const WeaponHold& hold) { return StanceClip(from, to, hold); };
    };
    // Crouching is the step between the other two: there is no row straight from prone to standing
    // or back.
    table.push_back(Once(21, stance(Crouching, Prone)));
    table.push_back(Once(23, stance(Prone, Crouching)));
    table.push_back(Once(40, stance(Crouching, Standing)));
    table.push_back(Once(42, stance(Standing, Crouching)));
}

// Aiming, firing, reloading and throwing in each posture: (prone, crouching, standing) offsets.
void AddFighting(std::vector<SoldierAnimation>& table) {
    // The braces in the calls below fill these by position. All three are plain integers, so a
    // changed order would compile and give the postures each other's animations.
    struct ByPosture {
        std::int32_t prone;
        std::int32_t crouching;
        std::int32_t standing;
    };
    const auto each = [&](ByPosture offsets, const auto& make) {
        table.push_back(make(offsets.prone, Prone));
        table.push_back(make(offsets.crouching, Crouching));
        table.push_back(make(offsets.standing, Standing));
    };
    // Raising ends in the aim pose and so goes on to the aimed rest, not to the default one.
    each({27, 9, 43}, [](std::int32_t offset, Posture posture) {
        return Once(
            offset, [=](const WeaponHold& hold) { return RaiseClip(posture, hold); }, kFollowAimRest);
    });
    each({28, 10, 44}, [](std::int32_t offset, Posture posture) {
        return Fires(
            offset, [=](const WeaponHold& hold) { return FireClip(posture, hold, kKitFrames, kKitFireFrame); },
            kFollowAimRest);
    });
    // The same clip as the rows above; just the follow-on differs, taking him back to rest after
    // the shot.
    each({122, 121, 123}, [](std::int32_t offset, Posture posture) {
        return Fires(
            offset, [=](const WeaponHold& hold) { return FireClip(posture, hold, kKitFrames, kKitFireFrame); },
            kFollowRest);
    });
    each({29, 11, 45}, [](std::int32_t offset, Posture posture) {
        return Once(offset, [=](const WeaponHold& hold) { return LowerClip(posture, hold); });
    });
    each({33, 6, 47}, [](std::int32_t offset, Posture posture) {
        return Once(offset, [=](const WeaponHold& hold) { return ReloadClip(posture, hold); });
    });
    // The release uses the same fire frame as the shots, so the hand comes through in the clip on
    // frame 5 of 15.
    each({32, 8, 48}, [](std::int32_t offset, Posture posture) {
        return Fires(
            offset, [=](const WeaponHold& hold) { return ThrowClip(posture, hold, kKitFrames, kKitFireFrame); },
            kFollowRest);
    });
    for (const auto& [offset, blow] : {std::pair{36, Blow::Butt}, std::pair{37, Blow::Thrust},
                                       std::pair{38, Blow::Block}, std::pair{66, Blow::Butt}}) {
        // BlowClip takes no posture and starts from the standing aim. The butt blow is entered
        // twice, as 36 and as 66.
        table.push_back(Once(offset, [blow = blow](const WeaponHold& hold) { return BlowClip(blow, hold); }));
    }
}

// Wounds, falls, surrender and cowering. A fall follows on with nothing: the fallen man stays down.
void AddHurt(std::vector<SoldierAnimation>& table) {
    for (std::int32_t variant = 0; variant < 10; ++variant) {
        for (const auto& [first, posture] : {std::pair{67, Crouching}, std::pair{77, Standing}, std::pair{87, Prone}}) {
            // Ten variants for each posture give 67 to 76 crouching, 77 to 86 standing and 87 to
            // 96 prone, with no gaps between the blocks.
            table.push_back(Once(first + variant, [posture = posture, variant](const WeaponHold& hold) {
                return WoundClip(posture, hold, variant);
            }));
        }
    }
    for (const auto& [offset, posture, fallen] :
         {std::tuple{12, Crouching, Fallen::OnSide}, std::tuple{13, Crouching, Fallen::OnBack},
          std::tuple{35, Prone, Fallen::RolledOver}, std::tuple{39, Prone, Fallen::FaceDown},
          std::tuple{46, Standing, Fallen::OnBack}}) {
        table.push_back(Once(
            offset,
            [posture = posture, fallen = fallen](const WeaponHold& hold) { return FallClip(posture, fallen, hold); },
            kNoFollowOn));
    }
    for (const auto& [going, staying, posture] :
         {std::tuple{109, 110, Crouching}, std::tuple{111, 112, Prone}, std::tuple{113, 114, Standing}}) {
        // The follow-on is the staying row's own number, so 109 leads into 110, which loops until
        // the battle plays something else.
        table.push_back(Once(
            going, [posture = posture](const WeaponHold& hold) { return SurrenderClip(posture, hold); }, staying));
        table.push_back({staying,
                         [posture = posture](const WeaponHold& hold) { return SurrenderRestClip(posture, hold); }, 0.0f,
                         true, kNoFollowOn});
    }
    // Cowering works in the same pairs, but has rows for crouching and prone only.
    for (const auto& [going, staying, posture] : {std::tuple{60, 61, Crouching}, std::tuple{63, 64, Prone}}) {
        table.push_back(Once(
            going, [posture = posture](const WeaponHold& hold) { return CowerClip(posture, hold); }, staying));
        table.push_back({staying, [posture = posture](const WeaponHold& hold) { return CowerRestClip(posture, hold); },
                         0.0f, true, kNoFollowOn});
    }
}

} // namespace

const std::vector<SoldierAnimation>& SoldierAnimations() {
    // Filled on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<SoldierAnimation> table = [] {
        std::vector<SoldierAnimation> animations;
        AddRests(animations);
        AddMoves(animations);
        AddFighting(animations);
        AddHurt(animations);
        return animations;
    }();
    return table;
}

} // namespace datakit
