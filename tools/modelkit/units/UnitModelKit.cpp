#include "tools/modelkit/units/UnitModelKit.h"

#include "engine/core/stream/ChunkHeader.h"
#include "tools/modelkit/KitMesh.h"
#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/ModelEngine.h"
#include "tools/modelkit/TaggedModels.h"

#include <algorithm>
#include <numbers>

namespace modelkit {
namespace {

constexpr std::string_view kLevelLetters = "mnopqrstu";
// The game writes no face number into the farthest level's file (its last letter): the face named there stays as
// written, the first of the faces, which every man shows from that far.
constexpr char kFarthestLevel = 'u';
constexpr const char* kFaceNumberRoom = "Qn_face_export00";
constexpr const char* kFarthestFace = "Qn_face_export1";
constexpr int kWheelsPerSide = 4;
// Where the wheels' axles are, and the size the game reads from each wheel's frame.
constexpr float kWheelRadius = 0.5f;
constexpr float kTyreHalfWidth = 0.2f;
// Enough flat sides that a wheel or a turret's ring looks round from the battle's camera at every turn.
constexpr std::int32_t kRoundSides = 24;
// The tyre picture's dark corner, its tread.
constexpr engine::TexCoords kTreadFrom{0.0f, 0.0f};
constexpr engine::TexCoords kTreadTo{0.06f, 0.06f};
// The skeleton's node ids: the left arm's bones (clavicle to hand) come before the right arm's, the left leg's before
// the right leg's.
constexpr std::int32_t kArmBones = 4;
constexpr std::int32_t kLegBones = 3;
constexpr std::int32_t kFirstLegNode = 15;

// The paints and the parts' own colours; each part shows its picture times its colour (TintParts).
struct Livery {
    engine::Rgba paint;
    engine::Rgba dark;
    const char* marking;
};
constexpr Livery kAlliedLivery{{92, 98, 58, 255}, {70, 74, 44, 255}, "us_star"};
constexpr Livery kGermanLivery{{196, 170, 110, 255}, {150, 128, 84, 255}, "ge_cross"};
constexpr engine::Rgba kSteel{60, 60, 62, 255};
constexpr engine::Rgba kTrack{74, 70, 64, 255};
constexpr engine::Rgba kRubber{40, 40, 40, 255};
// The tyre picture's steel hub and its nuts stay light enough to be seen turning.
constexpr engine::Rgba kTyreTint{130, 130, 125, 255};
constexpr engine::Rgba kCanvas{150, 140, 100, 255};
constexpr engine::Rgba kWhite{255, 255, 255, 255};
constexpr engine::Rgba kCrew{110, 100, 70, 255};
constexpr const char* kPaint = "vehicle_paint";
constexpr const char* kTread = "vehicle_track";
constexpr const char* kTyre = "vehicle_tyre";

// A frame at the offset that names itself by its codes.
engine::EngineFrame* CodedFrame(engine::EngineFrame* parent, const engine::Vector3& offset, const std::string& codes) {
    engine::EngineFrame* frame = FrameAt(parent, offset);
    AddFrameTag(frame, codes);
    return frame;
}

// The game sets a turning part's frame to a bare rotation about the frame's z axis, dropping any offset and turn of
// its own: so a turning part hangs at no offset below a pivot frame that places it and turns the axis it turns
// about (the model's up for turrets and mounts, across the hull for wheels) onto that z axis.
engine::EngineFrame* TurningFrame(engine::EngineFrame* parent, const engine::Vector3& offset,
                                  const engine::Vector3& axis, float degrees, const std::string& codes) {
    engine::EngineFrame* pivot = engine::FrameCreate();
    engine::FrameRotate(pivot, &axis, degrees, engine::MatrixCombineReplace);
    engine::FrameTranslate(pivot, &offset, engine::MatrixCombinePostConcat);
    engine::FrameAddChild(parent, pivot);
    return CodedFrame(pivot, {0, 0, 0}, codes);
}

// Below a frame turned up-is-z: the point (x, y, z) of the hull's axes (y up, z forward).
engine::Vector3 UpIsZ(const engine::Vector3& hullAxes) {
    return {hullAxes.x, -hullAxes.z, hullAxes.y};
}
constexpr engine::Vector3 kAcross{1, 0, 0};
constexpr engine::Vector3 kUp{0, 1, 0};

engine::EngineFrame* MountFrame(engine::EngineFrame* parent, const engine::Vector3& offset, const std::string& codes) {
    return TurningFrame(parent, offset, kAcross, -90.0f, codes);
}

std::string Id(std::int32_t id) {
    return std::to_string(id);
}

bool IsGerman(const KitVehicleModel& model) {
    return model.id >= kKitVehicleModels[kKitVehicleModels.size() / 2].id;
}

// What the vehicle is, by its place in its side's list: tank, half-track, gun, truck.
enum class Build { Tank, HalfTrack, Gun, Truck };
Build BuildOf(const KitVehicleModel& model) {
    const auto place =
        static_cast<std::size_t>(std::find_if(kKitVehicleModels.begin(), kKitVehicleModels.end(),
                                              [&](const KitVehicleModel& kit) { return kit.id == model.id; }) -
                                 kKitVehicleModels.begin());
    constexpr std::array<Build, 4> kBuilds{Build::Tank, Build::HalfTrack, Build::Gun, Build::Truck};
    return kBuilds[place % kBuilds.size()];
}

// Along the hull, from the back: the axles of the wheels on each side.
float WheelZ(int n) {
    return -2.2f + 1.5f * static_cast<float>(n);
}

// The wheels as drawn: the tank's and the half-track's rear ones turn inside their tracks.
float DrawnWheelRadius(Build build, int n) {
    if (build == Build::Tank) {
        return 0.4f;
    }
    return build == Build::HalfTrack && n < 2 ? 0.42f : kWheelRadius;
}

// The body on the root frame, in the model's axes (x across, y up, z forward): hull or chassis, tracks, the axles
// and frame the wheels hang on, the markings. The gun's barrel and shield turn on its mount (AddGunMount).
void AddBody(std::vector<Part>& parts, engine::EngineFrame* root, Build build, const Livery& livery) {
    const auto box = [&](const engine::Vector3& centre, const engine::Vector3& half, const char* picture,
                         engine::Rgba colour) {
        parts.push_back({root, centre, half, picture, colour});
    };
    const auto axle = [&](float z, float halfWidth) {
        box({0, kWheelRadius, z}, {halfWidth, 0.1f, 0.1f}, kPaint, kSteel);
    };
    switch (build) {
        case Build::Tank:
            box({0, 0.95f, 0}, {1.25f, 0.45f, 2.9f}, kPaint, livery.paint);
            box({0, 1.55f, -0.3f}, {1.3f, 0.2f, 2.5f}, kPaint, livery.paint);
            box({0, 1.3f, 2.55f}, {1.1f, 0.35f, 0.45f}, kPaint, livery.dark);
            for (const float side : {-1.0f, 1.0f}) {
                box({side * 1.5f, 0.6f, 0}, {0.28f, 0.55f, 3.0f}, kTread, kTrack);
                box({side * 1.33f, 1.0f, 0.2f}, {0.04f, 0.2f, 0.2f}, livery.marking, kWhite);
            }
            break;
        case Build::HalfTrack:
            box({0, 1.05f, -0.6f}, {1.05f, 0.55f, 2.0f}, kPaint, livery.paint);
            box({0, 1.0f, 2.0f}, {0.75f, 0.4f, 0.7f}, kPaint, livery.dark);
            box({0, 1.9f, 1.25f}, {1.0f, 0.3f, 0.05f}, kPaint, livery.dark);
            for (const float side : {-1.0f, 1.0f}) {
                // Wide enough to hold the rear wheels turning inside it.
                box({side * 1.4f, 0.5f, -1.2f}, {0.32f, 0.45f, 1.4f}, kTread, kTrack);
                box({side * 1.08f, 1.2f, -0.6f}, {0.04f, 0.25f, 0.25f}, livery.marking, kWhite);
            }
            for (const float z : {0.8f, 2.3f}) {
                axle(z, 1.35f);
            }
            // The post that carries the machine gun's mount at the front of the bonnet.
            box({0.6f, 1.33f, 2.72f}, {0.06f, 0.1f, 0.1f}, kPaint, kSteel);
            break;
        case Build::Gun:
            axle(0, 1.0f);
            box({0, 0.62f, 0}, {0.3f, 0.12f, 0.45f}, kPaint, livery.dark);
            for (const float side : {-1.0f, 1.0f}) {
                box({side * 0.22f, 0.45f, -1.7f}, {0.07f, 0.07f, 1.35f}, kPaint, livery.dark);
            }
            break;
        case Build::Truck:
            box({0, 1.2f, 2.3f}, {0.8f, 0.45f, 0.7f}, kPaint, livery.paint);
            box({0, 1.7f, 1.2f}, {1.0f, 0.7f, 0.5f}, kPaint, livery.paint);
            box({0, 1.05f, -1.0f}, {1.15f, 0.3f, 2.2f}, kPaint, livery.dark);
            box({0, 2.0f, -1.0f}, {1.15f, 0.7f, 2.2f}, kPaint, kCanvas);
            box({0, 1.75f, 1.72f}, {0.9f, 0.35f, 0.02f}, kTread, kRubber);
            // The frame under cab and bed that the axles hang from.
            box({0, 0.66f, -0.1f}, {0.5f, 0.1f, 3.0f}, kPaint, kSteel);
            for (int n = 0; n < kWheelsPerSide; ++n) {
                axle(WheelZ(n), 1.35f);
            }
            break;
    }
}

// The gun's barrel, cradle and shield on its mount above the axle, turning together, the muzzle at the barrel's end.
void AddGunMount(std::vector<Part>& parts, const KitVehicleModel& model, engine::EngineFrame* root,
                 const Livery& livery) {
    engine::EngineFrame* mount = MountFrame(root, {0, 0.74f, 0.1f}, "105 90 90");
    const auto box = [&](const engine::Vector3& centre, const engine::Vector3& half, engine::Rgba colour) {
        parts.push_back({mount, UpIsZ(centre), {half.x, half.z, half.y}, kPaint, colour});
    };
    box({0, 0.12f, 0.1f}, {0.12f, 0.12f, 0.45f}, livery.dark);
    box({0, 0.26f, 1.4f}, {0.07f, 0.07f, 1.5f}, kSteel);
    box({0, 0.6f, 0.45f}, {0.65f, 0.36f, 0.03f}, livery.paint);
    CodedFrame(mount, UpIsZ({0, 0.26f, 2.9f}), "500 " + Id(model.hullGun));
}

// The turret with its gun and the machine gun beside it, below the turret frame (turned up-is-z), on a round
// ring down into the hull.
void AddTurret(std::vector<Part>& parts, std::vector<MeshPart>& round, engine::EngineFrame* turret,
               const KitVehicleModel& model, const Livery& livery) {
    const auto box = [&](engine::EngineFrame* frame, const engine::Vector3& centre, const engine::Vector3& half,
                         const char* picture, engine::Rgba colour) {
        parts.push_back({frame, UpIsZ(centre), {half.x, half.z, half.y}, picture, colour});
    };
    const bool german = IsGerman(model);
    box(turret, {0, 0.45f, 0}, german ? engine::Vector3{0.95f, 0.4f, 1.2f} : engine::Vector3{1.0f, 0.45f, 1.1f}, kPaint,
        livery.paint);
    KitMesh ring;
    AddCylinder(ring, UpIsZ({0, -0.13f, 0}), 0.85f, 0.2f, kRoundSides, {0, 0}, {1, 1});
    round.push_back({turret, ring, kPaint, livery.dark});
    box(turret, {0, 0.35f, 1.25f}, {0.5f, 0.3f, 0.2f}, kPaint, livery.dark);
    // The gun, longer on the Panzer IV, its muzzle at the barrel's end.
    const float barrel = german ? 1.75f : 1.35f;
    box(turret, {0, 0.3f, 1.45f + barrel}, {0.09f, 0.09f, barrel}, kPaint, kSteel);
    CodedFrame(turret, UpIsZ({0, 0.3f, 1.45f + 2.0f * barrel}), "505 " + Id(model.mainGun));
    for (const float side : {-1.0f, 1.0f}) {
        box(turret, {side * 1.02f, 0.5f, 0}, {0.03f, 0.22f, 0.22f}, livery.marking, kWhite);
    }
    // The turret's own axes are turned already: the machine gun's pivot only places it.
    engine::EngineFrame* coaxial = TurningFrame(turret, UpIsZ({0.4f, 0.3f, 1.2f}), kUp, 0.0f, "101 360 360");
    box(coaxial, {0, 0, 0.2f}, {0.04f, 0.04f, 0.25f}, kPaint, kSteel);
    CodedFrame(coaxial, UpIsZ({0, 0, 0.4f}), "506 " + Id(model.coaxialGun));
    // The sight and the commander standing in his hatch reach down to the turret's roof.
    box(CodedFrame(turret, UpIsZ({-0.5f, 1.0f, 0.6f}), "200"), {0, -0.06f, 0}, {0.08f, 0.12f, 0.08f}, kPaint, kSteel);
    box(CodedFrame(turret, UpIsZ({0.3f, 1.3f, -0.4f}), "1500"), {0, -0.1f, 0}, {0.2f, 0.4f, 0.15f}, kPaint, kCrew);
}

// The soldier's body on the data kit's skeleton (node ids as its bones), in his uniform's picture but for his head,
// neck and left hand in his skin (his face only on the front of his head): hips, trunk, webbing, limbs, boots, the
// rifle in his right hand with its muzzle flash, and the helmet of his side. The two heavy-weapon bones carry nothing.
std::vector<FigureBox> SoldierBody(bool german) {
    using enum FigurePicture;
    std::vector<FigureBox> body = {
        {1, {0, -0.02f, 0}, {0.16f, 0.1f, 0.11f}, Uniform},
        {2, {0, 0.08f, 0}, {0.15f, 0.16f, 0.1f}, Uniform},
        {3, {0, 0.06f, 0}, {0.19f, 0.14f, 0.11f}, Uniform},
        {3, {0, 0.02f, -0.14f}, {0.13f, 0.12f, 0.05f}, Uniform},
        {4, {0, 0.03f, 0}, {0.05f, 0.05f, 0.05f}, Skin},
        {5, {0, 0.11f, 0.01f}, {0.085f, 0.11f, 0.095f}, Face},
        {9, {0, -0.05f, 0}, {0.04f, 0.05f, 0.045f}, Skin},
        {13, {0, 0, -0.05f}, {0.025f, 0.045f, 0.32f}, Uniform},
        {13, {0, 0.02f, 0.42f}, {0.012f, 0.012f, 0.2f}, Uniform},
        {14, {0, 0, 0.08f}, {0.05f, 0.05f, 0.1f}, Flash},
    };
    // The left arm and leg, then the right ones on the bones as many node ids on, mirrored across.
    const FigureBox kLeftLimbs[] = {
        {6, {0.05f, -0.02f, 0}, {0.07f, 0.05f, 0.09f}, Uniform},
        {7, {0, -0.13f, 0}, {0.055f, 0.14f, 0.06f}, Uniform},
        {8, {0, -0.12f, 0}, {0.05f, 0.13f, 0.055f}, Uniform},
        {15, {0, -0.22f, 0}, {0.075f, 0.23f, 0.085f}, Uniform},
        {16, {0, -0.22f, 0}, {0.06f, 0.22f, 0.07f}, Uniform},
        {17, {0, -0.01f, 0.04f}, {0.055f, 0.04f, 0.12f}, Uniform},
    };
    for (const FigureBox& left : kLeftLimbs) {
        body.push_back(left);
        const std::int32_t toRight = left.nodeId < kFirstLegNode ? kArmBones : kLegBones;
        body.push_back({left.nodeId + toRight, {-left.centre.x, left.centre.y, left.centre.z}, left.half, Uniform});
    }
    if (german) {
        // The coal-scuttle helmet: its dome, the skirt flaring low over the neck and ears, a short visor.
        body.push_back({5, {0, 0.2f, -0.005f}, {0.11f, 0.075f, 0.12f}, Uniform});
        body.push_back({5, {0, 0.12f, -0.03f}, {0.13f, 0.045f, 0.125f}, Uniform});
        body.push_back({5, {0, 0.155f, 0.11f}, {0.11f, 0.015f, 0.03f}, Uniform});
    } else {
        // The round M1 helmet: its dome over an even brim.
        body.push_back({5, {0, 0.21f, 0}, {0.115f, 0.07f, 0.125f}, Uniform});
        body.push_back({5, {0, 0.15f, 0}, {0.145f, 0.015f, 0.155f}, Uniform});
    }
    return body;
}

} // namespace

engine::Clump* MakeUnitSoldier(const std::string& skeletonFrameList, bool german, SoldierWeapon weapon, bool farthest) {
    return MakeFigureBelowBareRoot(
        skeletonFrameList,
        {german ? "ge_skin_export00" : "us_skin_export00", farthest ? kFarthestFace : kFaceNumberRoom},
        Armed(SoldierBody(german), weapon));
}

engine::Clump* MakeCodedVehicle(const KitVehicleModel& model) {
    const Livery& livery = IsGerman(model) ? kGermanLivery : kAlliedLivery;
    const Build build = BuildOf(model);
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    std::vector<Part> parts;
    std::vector<MeshPart> round;
    AddBody(parts, root, build, livery);
    // Wheels along both sides, each a tyre turning on its axle across the hull. The gun has one wheel a side: its
    // other three frames there hold smaller wheels inside it. A wheel's code gives the ground it rolls over in one
    // turn, its circumference, so that it turns as fast as the vehicle goes.
    for (int side = 1; side <= 2; ++side) {
        const float x = (side == 1 ? -1.0f : 1.0f) * (build == Build::Gun ? 1.05f : 1.5f);
        for (int n = 0; n < kWheelsPerSide; ++n) {
            const float z = build == Build::Gun ? 0.0f : WheelZ(n);
            const float rolled = 2.0f * std::numbers::pi_v<float> * DrawnWheelRadius(build, n);
            engine::EngineFrame* wheel = TurningFrame(root, {x, kWheelRadius, z}, kUp, 90.0f,
                                                      std::to_string(side) + " " + std::to_string(rolled));
            const float inside = build == Build::Gun ? 0.02f * static_cast<float>(n) : 0.0f;
            KitMesh tyre;
            AddCylinder(tyre, {0, 0, 0}, DrawnWheelRadius(build, n) - inside, kTyreHalfWidth - inside, kRoundSides,
                        kTreadFrom, kTreadTo);
            round.push_back({wheel, tyre, kTyre, kTyreTint});
        }
    }
    // The collision hull the game hides, just inside the body: the game draws it again once the vehicle is seen.
    const Part& body = parts.front();
    const engine::Vector3 inside{body.half.x - 0.02f, body.half.y - 0.02f, body.half.z - 0.02f};
    parts.push_back({CodedFrame(root, body.centre, "2000"), {0, 0, 0}, inside, kPaint, livery.paint});
    if (model.turret) {
        AddTurret(parts, round, MountFrame(root, {0, 2, -0.5f}, "100 360 360"), model, livery);
    }
    if (build == Build::Gun) {
        AddGunMount(parts, model, root, livery);
    } else if (model.hullGun != 0) {
        // A hull mount within 90 degrees either way, its muzzle at the front.
        engine::EngineFrame* hull = MountFrame(root, {0.6f, 1.4f, 2.8f}, "105 90 90");
        parts.push_back({hull, UpIsZ({0, 0, 0.3f}), {0.05f, 0.3f, 0.05f}, kPaint, kSteel});
        CodedFrame(hull, UpIsZ({0, 0, 0.6f}), "500 " + Id(model.hullGun));
    }
    engine::Clump* clump = AssembleMeshes(root, parts, round);
    if (clump != nullptr) {
        TintParts(clump);
    }
    return clump;
}

const std::vector<std::string>& UnitModelTextureNames() {
    static const std::vector<std::string> names{kPaint, kTread, kTyre, kAlliedLivery.marking, kGermanLivery.marking};
    return names;
}

std::vector<ModelFile> UnitModelFiles(const std::string& skeletonFrameListChunk) {
    const ModelEngine started;
    std::vector<ModelFile> files;
    if (!started.Started() || skeletonFrameListChunk.size() < engine::kChunkHeaderSize) {
        return files;
    }
    const std::string skeletonFrameList = skeletonFrameListChunk.substr(engine::kChunkHeaderSize);
    const auto add = [&files](const std::string& name, engine::Clump* clump) {
        if (clump != nullptr) {
            files.push_back({name, ClumpFile(clump)});
            engine::ClumpDestroy(clump);
        }
    };
    for (const KitSoldierModel& soldier : kKitSoldierModels) {
        for (const bool german : {false, true}) {
            const std::string id = Id(german ? soldier.german : soldier.allied);
            add("models/unit_dff/" + id + ".dff", MakeUnitSoldier(skeletonFrameList, german, soldier.weapon));
            for (const char letter : kLevelLetters) {
                add("models/unit_dff/" + id + letter + ".dff",
                    MakeUnitSoldier(skeletonFrameList, german, soldier.weapon, letter == kFarthestLevel));
            }
        }
    }
    for (const KitVehicleModel& model : kKitVehicleModels) {
        add("models/vehicle/" + Id(model.id) + ".dff", MakeCodedVehicle(model));
    }
    add("models/" + Id(kFallbackModel) + ".dff", MakeFigureBelowBareRoot(skeletonFrameList));
    add("models/" + Id(kSecondFallbackModel) + ".dff", MakeFigureBelowBareRoot(skeletonFrameList));
    return files;
}

} // namespace modelkit
