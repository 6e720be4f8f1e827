/*
 * Turns the number codes written in a vehicle model's texts into the record's table of wheels,
 * mounts, turret, muzzles, sight and crew figures. read_model_frames clears the record, reads the
 * codes on the atomics, then walks the frames for muzzles, and only afterwards matches muzzles to
 * weapons and measures distances. finish_mounts comes last and merges the hull and turret lists
 * into the single list of turned mounts used for aiming and firing. The order matters, since each
 * step reads frames or flags that the one before has stored.
 */
#include "combat/VehicleFrames.h"

#include "battle/records/BattleTables.h"
#include "battle/records/TeamRecord.h"
#include "battle/records/WeaponInstance.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/math/Matrix.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/skin/Skin.h"
#include "gamedata/DatabaseLookups.h"
#include "util/RandomDraws.h"
#include "world/models/AtomicTags.h"
#include "world/models/ClumpAtomics.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace combat {
namespace {

using battle::team_record;
using battle::VehicleMount;

// The codes up to the hidden parts are read from atomics, except 500 to 511, which are read from
// frames. A wheel is followed by its size and a mount by its arc and limit; the other atomic codes
// stand alone.
constexpr std::int32_t kLeftWheel = 1;
constexpr std::int32_t kRightWheel = 2;
constexpr std::int32_t kTurret = 100;
constexpr std::int32_t kLastTurretMount = 103;
// 104 and 109 would name a fifth mount, which the tables do not have: models must not use them, and they are
// passed over with their two numbers.
constexpr std::int32_t kFifthTurretMount = 104;
constexpr std::int32_t kFirstHullMount = 105;
constexpr std::int32_t kLastHullMount = 108;
constexpr std::int32_t kFifthHullMount = 109;
constexpr std::int32_t kSight = 200;
constexpr std::int32_t kSecondSight = 300;
// Hull muzzles are 500 to 504 and turret muzzles 505 to 509, each followed by a weapon id that
// decides which mount gets the frame.
constexpr std::int32_t kFirstHullMuzzle = 500;
constexpr std::int32_t kFirstTurretMuzzle = 505;
constexpr std::int32_t kMuzzleCodes = 5;
constexpr std::int32_t kFirstSpecialFrame = 510;
constexpr std::int32_t kFirstCrew = 1500;
constexpr std::int32_t kLastCrew = 1569;
constexpr std::int32_t kFirstHiddenPart = 2000;
constexpr std::int32_t kSecondHiddenPart = 3000;
// The kind value of the vehicles whose skinned atomics are no crew.
constexpr std::int32_t kNoSkinnedCrewKind = 2;
// Kinds from this one on have no muzzle offsets and no turret.
constexpr std::int32_t kFirstFixedKind = 4;
constexpr std::int32_t kFullCircle = 360;
constexpr std::int32_t kWidestLimited = 90;
constexpr std::int32_t kLimitedCap = 89;
constexpr float kHullMountAngle = -1.0f;
constexpr std::int32_t kTableRate = 12;
constexpr std::int32_t kMountRate = 25;

// A frame's text as codes: a word reads as 0, like the C library's conversion.
class CodeReader {
public:
    // Codes and their values share one stream, so each reader must take exactly the numbers that
    // belong to its code. In "100 360 180" the first number names the turret and the next two are
    // its arc and limit; leaving them unread would make them codes in their own right.
    explicit CodeReader(const std::string& text) : tokens_(TagTokens(text)) {}
    bool done() const { return next_ >= tokens_.size(); }
    // Past the end this gives 0 and does not move on, so a mount code cut short gets an arc or
    // limit of 0.
    std::int32_t number() {
        return done() ? 0 : static_cast<std::int32_t>(std::strtol(tokens_[next_++].c_str(), nullptr, 10));
    }
    float real() { return done() ? 0.0f : std::strtof(tokens_[next_++].c_str(), nullptr); }

private:
    std::vector<std::string> tokens_;
    std::size_t next_ = 0;
};

// Muzzle frames named while the frames are walked, with the weapon id each names.
struct MuzzleCodes {
    // The slot is the code minus the first of its range, so a later frame with the same code
    // replaces an earlier one.
    std::array<engine::EngineFrame*, kMuzzleCodes> hull{};
    std::array<std::int32_t, kMuzzleCodes> hullWeapon{};
    std::array<engine::EngineFrame*, kMuzzleCodes> turret{};
    std::array<std::int32_t, kMuzzleCodes> turretWeapon{};
};

engine::Vector3 world_position(engine::EngineFrame* frame) {
    return engine::FrameGetWorldMatrix(frame)->position;
}

engine::Vector3 difference(const engine::Vector3& a, const engine::Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

std::int32_t kind_value(const team_record& record) {
    return record.vehicle[team_record::kVehicleKindColumn];
}

// Everything goes back to its default except the centre, which is saved across the reset because
// it does not come from the model.
void reset_mount(VehicleMount& mount, float angle, std::int32_t rate) {
    const std::int32_t centre = mount.centre;
    mount = VehicleMount{};
    mount.centre = centre;
    mount.heading = -1.0f;
    mount.angle = angle;
    mount.rate = rate;
}

void set_mount(VehicleMount& mount, engine::EngineFrame* frame, CodeReader& codes) {
    mount.frame = frame;
    mount.arc = codes.number();
    mount.limit = codes.number();
}

// Wheels beyond the table are dropped before the random draw. The others start at a random whole
// angle from 0 to 359, so the wheels do not all show the same position.
void add_wheel(team_record& record, std::int32_t side, float size, engine::EngineFrame* frame) {
    if (record.wheel_count >= team_record::kWheels) {
        return;
    }
    const auto angle = static_cast<float>(QN_Util::CountedEngineRand() % kFullCircle);
    record.wheels[static_cast<std::size_t>(record.wheel_count++)] = {side, size, frame, angle};
}

void add_crew_figure(team_record& record, engine::Atomic* atomic) {
    if (record.crew_figure_count < team_record::kCrewFigures) {
        record.crew_figures[static_cast<std::size_t>(record.crew_figure_count++)] = atomic;
    }
}

void read_atomic_codes(team_record& record, engine::Atomic* atomic) {
    engine::EngineFrame* frame = engine::AtomicGetFrame(atomic);
    for (const std::string& text : AtomicTagTexts(atomic)) {
        CodeReader codes(text);
        while (!codes.done()) {
            const std::int32_t code = codes.number();
            if (code == kLeftWheel || code == kRightWheel) {
                // The size is read before add_wheel checks for room, so a dropped wheel still uses
                // up its number and the next code is read correctly.
                add_wheel(record, code, codes.real(), frame);
            } else if (code >= kTurret && code <= kLastTurretMount) {
                // Code 100 does two jobs: its frame is both the turret itself and the turret's
                // first mount.
                if (code == kTurret) {
                    record.turret_frame = frame;
                }
                set_mount(record.turret_mounts[static_cast<std::size_t>(code - kTurret)], frame, codes);
            } else if (code >= kFirstHullMount && code <= kLastHullMount) {
                set_mount(record.hull_mounts[static_cast<std::size_t>(code - kFirstHullMount)], frame, codes);
            } else if (code == kFifthTurretMount || code == kFifthHullMount) {
                // The two reads only move past the arc and limit, which would otherwise be taken
                // for codes.
                codes.number();
                codes.number();
            } else if (code == kSight || code == kSecondSight) {
                // Both sight codes fill the same field, so the last one read wins.
                record.sight_frame = frame;
            } else if (code >= kFirstCrew && code <= kLastCrew) {
                add_crew_figure(record, atomic);
            } else if (code == kFirstHiddenPart) {
                record.hidden_parts[0] = atomic;
            } else if (code == kSecondHiddenPart) {
                record.hidden_parts[1] = atomic;
            }
        }
    }
}

void read_frame_codes(team_record& record, engine::EngineFrame* frame, MuzzleCodes& muzzles) {
    for (const std::string& text : FrameTagTexts(frame)) {
        CodeReader codes(text);
        while (!codes.done()) {
            const std::int32_t code = codes.number();
            if (code >= kFirstHullMuzzle && code < kFirstHullMuzzle + kMuzzleCodes) {
                const auto i = static_cast<std::size_t>(code - kFirstHullMuzzle);
                muzzles.hull[i] = frame;
                muzzles.hullWeapon[i] = codes.number();
            } else if (code >= kFirstTurretMuzzle && code < kFirstTurretMuzzle + kMuzzleCodes) {
                const auto i = static_cast<std::size_t>(code - kFirstTurretMuzzle);
                muzzles.turret[i] = frame;
                muzzles.turretWeapon[i] = codes.number();
            } else if (code == kFirstSpecialFrame || code == kFirstSpecialFrame + 1) {
                record.special_frames[static_cast<std::size_t>(code - kFirstSpecialFrame)] = frame;
            }
        }
    }
}

struct FrameWalk {
    team_record* record;
    MuzzleCodes* muzzles;
};

// Calls itself for the children with the same data, so the whole tree below the starting frame is
// read into one set of muzzle codes.
engine::EngineFrame* walk_frames(engine::EngineFrame* frame, void* data) {
    auto* walk = static_cast<FrameWalk*>(data);
    read_frame_codes(*walk->record, frame, *walk->muzzles);
    engine::FrameForAllChildren(frame, walk_frames, data);
    return frame;
}

// The first mount of the list whose weapon is of the id's row and that has no muzzle yet takes the frame.
void give_muzzle(team_record& record, std::int32_t list, std::array<VehicleMount, team_record::kMounts>& mounts,
                 engine::EngineFrame* frame, std::int32_t weaponId) {
    const std::int32_t row = RV_GameSystem::FindWeaponIndex(weaponId);
    for (std::int32_t m = 0; m < team_record::kMounts; ++m) {
        const battle::weapon_instance* instance = battle::weapon_instance_at(record.slot_weapon(list, m));
        VehicleMount& mount = mounts[static_cast<std::size_t>(m)];
        // Skipping mounts that already have a muzzle lets two equal weapons share an id. If hull
        // mounts 0 and 1 carry the same weapon, code 500 goes to mount 0 and code 501 to mount 1.
        if (instance != nullptr && instance->weapon_row == row && mount.muzzle == nullptr) {
            mount.muzzle = frame;
            return;
        }
    }
}

// Runs after the walk is complete, so muzzles are handed out in the order of their codes and not
// in the order the model stores its frames.
void place_muzzles(team_record& record, const MuzzleCodes& muzzles) {
    for (std::size_t i = 0; i < kMuzzleCodes; ++i) {
        if (muzzles.hull[i] != nullptr) {
            give_muzzle(record, 0, record.hull_mounts, muzzles.hull[i], muzzles.hullWeapon[i]);
        }
        if (muzzles.turret[i] != nullptr) {
            give_muzzle(record, 1, record.turret_mounts, muzzles.turret[i], muzzles.turretWeapon[i]);
        }
    }
}

void measure_muzzles(team_record& record, engine::Clump* clump) {
    const engine::Vector3 hull = world_position(engine::ClumpGetFrame(clump));
    for (VehicleMount& mount : record.hull_mounts) {
        if (mount.muzzle != nullptr) {
            mount.muzzle_offset = difference(world_position(mount.muzzle), hull);
        }
    }
    // The turret frame may be null without this flag, so the test also guards the position read
    // below. Turret muzzles are measured from the turret, hull muzzles from the model's root
    // frame.
    if (record.turret_present == 0) {
        return;
    }
    const engine::Vector3 turret = world_position(record.turret_frame);
    for (VehicleMount& mount : record.turret_mounts) {
        if (mount.muzzle != nullptr) {
            mount.muzzle_offset = difference(world_position(mount.muzzle), turret);
        }
    }
}

void measure_sight(team_record& record) {
    // The main weapon is the turret's first mount when there is a turret, otherwise the hull's
    // first. If its muzzle or the sight is absent, the distance keeps the 0 set by the reset.
    const VehicleMount& main = record.turret_present != 0 ? record.turret_mounts[0] : record.hull_mounts[0];
    if (record.sight_frame == nullptr || main.muzzle == nullptr) {
        return;
    }
    const engine::Vector3 d = difference(world_position(record.sight_frame), world_position(main.muzzle));
    record.sight_distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Limits up to 90 and the full circle pass unchanged; anything else above 90 is cut to 89. So 45
// stays 45, 120 becomes 89 and 360 stays 360.
std::int32_t held_angle(std::int32_t degrees) {
    return degrees > kWidestLimited && degrees != kFullCircle ? kLimitedCap : degrees;
}

} // namespace

// Has to run before a model is read: the counts say where the next wheel or figure goes, and
// give_muzzle passes over a mount whose muzzle is still set from before.
void reset_model_frames(team_record& record) {
    for (VehicleMount& mount : record.hull_mounts) {
        reset_mount(mount, kHullMountAngle, kTableRate);
    }
    for (VehicleMount& mount : record.turret_mounts) {
        reset_mount(mount, 0.0f, kTableRate);
    }
    for (VehicleMount& mount : record.mounts) {
        reset_mount(mount, 0.0f, kMountRate);
    }
    for (auto& frames : record.mount_frames) {
        frames[0] = 0;
        frames[1] = 0;
    }
    record.wheels.fill({});
    record.wheel_count = 0;
    record.turret_frame = nullptr;
    record.turret_present = 0;
    record.crew_figures.fill(nullptr);
    record.crew_figure_count = 0;
    record.hidden_parts.fill(nullptr);
    record.special_frames.fill(nullptr);
    record.sight_frame = nullptr;
    record.sight_distance = 0.0f;
}

std::int32_t read_model_frames(team_record& record, engine::Clump* clump) {
    reset_model_frames(record);
    if (clump == nullptr) {
        // Without a model the mounts are still finished, which writes the empty frames and zero
        // flags into the merged list.
        finish_mounts(record);
        return 1;
    }
    const bool skinnedAreCrew = kind_value(record) != kNoSkinnedCrewKind;
    for (engine::Atomic* atomic : ClumpAtomics(clump)) {
        // A skinned atomic is never read for codes. It counts as a crew figure or, for the one
        // kind whose skinned parts are no crew, is left out.
        if (engine::GeometryGetSkin(atomic->geometry) != nullptr) {
            if (skinnedAreCrew) {
                add_crew_figure(record, atomic);
            }
            continue;
        }
        read_atomic_codes(record, atomic);
    }
    const bool fixedKind = kind_value(record) >= kFirstFixedKind;
    // Must be decided before the measuring steps, which both choose their frames by this flag. For
    // fixed kinds it stays 0, so the sight is measured from the hull's first mount.
    if (!fixedKind && record.turret_frame != nullptr) {
        record.turret_present = 1;
    }
    MuzzleCodes muzzles;
    FrameWalk walk{&record, &muzzles};
    engine::FrameForAllChildren(engine::ClumpGetFrame(clump), walk_frames, &walk);
    place_muzzles(record, muzzles);
    if (!fixedKind) {
        measure_muzzles(record, clump);
    }
    measure_sight(record);
    finish_mounts(record);
    return 1;
}

void finish_mounts(team_record& record) {
    const bool fixedKind = kind_value(record) >= kFirstFixedKind;
    for (std::int32_t e = 0; e < team_record::kTurnedMounts; ++e) {
        const bool onTurret = e >= team_record::kFirstTurretMount;
        // The merged list holds the hull mounts first and the turret mounts after them, so entry 5
        // is turret mount 1.
        const VehicleMount& source = onTurret ? record.turret_mounts[static_cast<std::size_t>(e - team_record::kMounts)]
                                              : record.hull_mounts[static_cast<std::size_t>(e)];
        VehicleMount& entry = record.mounts[static_cast<std::size_t>(e)];
        entry.frame = source.frame;
        entry.muzzle = source.muzzle;
        entry.arc = held_angle(source.arc);
        entry.limit = held_angle(source.limit);
        entry.angle = 0.0f;
        // Zero means that no heading is wanted, so a freshly read model does not start out
        // turning.
        entry.wanted_heading = 0.0f;
        entry.muzzle_offset = {};
        // A mount frame without a muzzle frame gives no offset: the round leaves from the mount itself.
        if (!fixedKind && entry.frame != nullptr && entry.muzzle != nullptr) {
            // This offset is measured from the mount's own frame, unlike those in the hull and
            // turret lists, which start from the hull or the turret.
            entry.muzzle_offset = difference(world_position(entry.muzzle), world_position(entry.frame));
        }
        // What the fire rules ask of a weapon position: whether the model gives it a frame and a muzzle.
        auto& frames = record.mount_frames[static_cast<std::size_t>(e)];
        frames[0] = entry.frame != nullptr ? 1 : 0;
        frames[1] = entry.muzzle != nullptr ? 1 : 0;
    }
}

// Takes an index into the merged list and reads the muzzle's place at the time of the call, not
// from the stored offset. When it returns false, the point is left as the caller had it.
bool muzzle_position(engine::Vector3& point, const team_record& record, std::int32_t mount) {
    if (mount < 0 || mount >= team_record::kTurnedMounts) {
        return false;
    }
    engine::EngineFrame* muzzle = record.mounts[static_cast<std::size_t>(mount)].muzzle;
    if (muzzle == nullptr) {
        return false;
    }
    point = world_position(muzzle);
    return true;
}

} // namespace combat
