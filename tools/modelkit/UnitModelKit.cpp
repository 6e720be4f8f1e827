/*
 * Builds soldiers, and vehicles whose frames carry codes as text tags, and turns them into files
 * named by model id. MakeCodedVehicle collects boxes on coded frames and hands the list to
 * Assemble, while the soldiers come from the skeleton through MakeFigureBelowBareRoot.
 * UnitModelFiles starts an engine for the whole run and makes, writes and destroys one model at a
 * time; the makers called on their own need an engine already running with the model plugins.
 */
#include "tools/modelkit/UnitModelKit.h"

#include "engine/core/stream/ChunkHeader.h"
#include "tools/modelkit/KitParts.h"
#include "tools/modelkit/ModelEngine.h"
#include "tools/modelkit/TaggedModels.h"

namespace modelkit {
namespace {

constexpr engine::Rgba kHullColour{80, 90, 60, 255};
constexpr engine::Rgba kTurretColour{90, 100, 70, 255};
constexpr engine::Rgba kDark{50, 50, 50, 255};
constexpr std::string_view kLevelLetters = "mnopqrstu";
constexpr int kWheelsPerSide = 4;

// A frame at the offset that names itself by its codes.
engine::EngineFrame* CodedFrame(engine::EngineFrame* parent, const engine::Vector3& offset, const std::string& codes) {
    engine::EngineFrame* frame = FrameAt(parent, offset);
    AddFrameTag(frame, codes);
    return frame;
}

std::string Id(std::int32_t id) {
    return std::to_string(id);
}

} // namespace

// Only the uniform depends on `german`; both sides share the face picture. No boxes are passed, so
// the figure gets the small box on every bone.
engine::Clump* MakeUnitSoldier(const std::string& skeletonFrameList, bool german) {
    return MakeFigureBelowBareRoot(skeletonFrameList,
                                   {german ? "ge_skin_export00" : "us_skin_export00", "Qn_face_export00"});
}

engine::Clump* MakeCodedVehicle(const KitVehicleModel& model) {
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    std::vector<Part> parts{{root, {0, 1, 0}, {1.6f, 0.7f, 3}, "tank_hull", kHullColour}};
    // Wheels along both sides, each on a frame of its own so that it can spin.
    for (int side = 1; side <= 2; ++side) {
        for (int n = 0; n < kWheelsPerSide; ++n) {
            // Side 1 is at negative x. The four wheels stand at z -2.2, -0.7, 0.8 and 2.3, and
            // their half height of 0.5 around y 0.5 rests them on y 0.
            const float x = side == 1 ? -1.5f : 1.5f;
            engine::EngineFrame* wheel =
                CodedFrame(root, {x, 0.5f, -2.2f + 1.5f * static_cast<float>(n)}, std::to_string(side) + " 0.5");
            parts.push_back({wheel, {0, 0, 0}, {0.2f, 0.5f, 0.5f}, "tank_hull", kDark});
        }
    }
    // The collision hull the game hides, and the commander standing in his hatch.
    parts.push_back({CodedFrame(root, {0, 1, 0}, "2000"), {0, 0, 0}, {1.6f, 0.7f, 3}, "tank_hull", kHullColour});
    if (model.turret) {
        engine::EngineFrame* turret = CodedFrame(root, {0, 2, -0.5f}, "100 360 360");
        parts.push_back({turret, {0, 0.5f, 0}, {1, 0.5f, 1.2f}, "tank_turret", kTurretColour});
        parts.push_back({turret, {0, 0.3f, 1.5f}, {0.12f, 0.12f, 1.5f}, "tank_turret", kDark});
        // A frame without a box, marking the barrel's end: the barrel reaches 1.5 either way from
        // z 1.5, so it ends at 3.0 in the turret's space, 2.5 in the model's. As a child of the
        // turret it turns with it.
        CodedFrame(turret, {0, 0.3f, 3.0f}, "505 " + Id(model.mainGun));
        // Hung on the turret but with a frame and code of its own. Its box runs from z 0 to 0.4,
        // where the next frame marks the end.
        engine::EngineFrame* coaxial = CodedFrame(turret, {0.4f, 0.3f, 1.2f}, "101 360 360");
        parts.push_back({coaxial, {0, 0, 0.2f}, {0.05f, 0.05f, 0.2f}, "tank_turret", kDark});
        CodedFrame(coaxial, {0, 0, 0.4f}, "506 " + Id(model.coaxialGun));
        parts.push_back(
            {CodedFrame(turret, {-0.5f, 1.0f, 0.6f}, "200"), {0, 0, 0}, {0.1f, 0.1f, 0.1f}, "tank_turret", kDark});
        parts.push_back({CodedFrame(turret, {0.3f, 1.3f, -0.4f}, "1500"),
                         {0, 0, 0},
                         {0.2f, 0.3f, 0.2f},
                         "soldier_uniform",
                         kHullColour});
    }
    // A hullGun of 0 means no mount at all. This one hangs on the root, so it doesn't follow the
    // turret and is also made for a vehicle without one.
    if (model.hullGun != 0) {
        // A hull mount within 90 degrees either way, its muzzle at the front.
        engine::EngineFrame* hull = CodedFrame(root, {0.6f, 1.4f, 2.8f}, "105 90 90");
        parts.push_back({hull, {0, 0, 0.3f}, {0.06f, 0.06f, 0.3f}, "tank_hull", kDark});
        CodedFrame(hull, {0, 0, 0.6f}, "500 " + Id(model.hullGun));
    }
    return Assemble(root, parts);
}

std::vector<ModelFile> UnitModelFiles(const std::string& skeletonFrameListChunk) {
    // Declared before anything is built, so that the engine stops only after the last clump is
    // destroyed.
    const ModelEngine started;
    std::vector<ModelFile> files;
    if (!started.Started() || skeletonFrameListChunk.size() < engine::kChunkHeaderSize) {
        return files;
    }
    // The makers take the chunk's contents without its header. The size test above keeps substr
    // from throwing on shorter input.
    const std::string skeletonFrameList = skeletonFrameListChunk.substr(engine::kChunkHeaderSize);
    // Takes over the clump and destroys it once written. A null clump adds no file, so the list
    // can be shorter than the calls made.
    const auto add = [&files](const std::string& name, engine::Clump* clump) {
        if (clump != nullptr) {
            files.push_back({name, ClumpFile(clump)});
            engine::ClumpDestroy(clump);
        }
    };
    for (const bool german : {false, true}) {
        const std::string id = Id(german ? kGermanSoldierModel : kAlliedSoldierModel);
        add("models/unit_dff/" + id + ".dff", MakeUnitSoldier(skeletonFrameList, german));
        // Nine letters and the plain name give ten files a side, each a figure made anew in the
        // same shape.
        for (const char letter : kLevelLetters) {
            add("models/unit_dff/" + id + letter + ".dff", MakeUnitSoldier(skeletonFrameList, german));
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
