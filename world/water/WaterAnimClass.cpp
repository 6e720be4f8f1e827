/*
 * Keeps the loaded world's water in static records, one per set, and draws them each frame.
 * AddWaterModel turns a model's file name into a set number; the first placement of a set reads
 * its mesh and frame textures into the record with that number, and later ones only add a position
 * and heading. Render adds up wall-clock time into ticks, steps each record's frame counter on a
 * tick and draws the record's mesh once per placement. The records outlive the object, so the
 * constructor has to clear what the previous world left in them.
 */
#include "world/water/WaterAnimClass.h"

#include "engine/core/base/EngineDevice.h"
#include "engine/core/base/RenderStateIds.h"
#include "engine/core/frame/Frame.h"
#include "engine/core/math/Angles.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "shell/base/SharedState.h"
#include "util/2d/TextureFiles.h"
#include "util/TimeDeltaClock.h"
#include "world/EnvironmentSystem.h"
#include "world/collide/RowMatrix.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ModelFiles.h"

#include <algorithm>
#include <cstdio>

namespace {

// Added to the height only when drawing; the stored placements and WaterLevel do not include it.
constexpr float kRaise = 0.1f;
// Degrees, added once when a placement is stored, so Render uses the stored headings as they are.
constexpr float kPlacementTurn = 180.0f;
constexpr char kFirstNames[2][20] = {"pegasus_water.DFF", "80_80water.DFF"};

// The offset is added on x and y but subtracted on z. A placement at (10, 2, 30) with offset (1,
// 0.5, 4) is stored as (11, 2.5, 26), and a heading of 90 as 270.
void AddPlacement(WaterModelRecord& record, const engine::Vector3& p, float heading) {
    if (record.placementCount >= WaterModelRecord::kMaxPlacements) {
        return;
    }
    // The count before the increment is the free slot, shared by both arrays; the test above keeps
    // it below kMaxPlacements.
    const auto n = static_cast<std::size_t>(record.placementCount++);
    const engine::Vector3& offset = record.modelOffset;
    record.placements[n] = {p.x + offset.x, p.y + offset.y, p.z - offset.z};
    record.headings[n] = heading + kPlacementTurn;
}

// Lets go of the mesh and textures only. The counters and flags stay as they are, so a caller that
// reuses the record must reset them.
void FreeRecord(WaterModelRecord& record) {
    record.mesh.reset();
    for (auto& frame : record.frames) {
        frame.Reset();
    }
}

} // namespace

std::array<WaterModelRecord, WaterAnimClass::kRecords> WaterAnimClass::records;

std::string WaterModelName(std::int32_t set) {
    // Only these two sets have names outside the numbered pattern; set 2 gives "water_2.DFF".
    if (set == 0 || set == 1) {
        return kFirstNames[set];
    }
    return "water_" + std::to_string(set) + ".DFF";
}

std::int32_t WaterSetOfName(const char* name) {
    if (name == nullptr) {
        return -1;
    }
    for (std::int32_t set = 0; set < WaterAnimClass::kSets; ++set) {
        if (WaterModelName(set) == name) {
            return set;
        }
    }
    return -1;
}

std::string WaterFrameName(std::int32_t set, std::int32_t frame) {
    // Room for any two ints: at the longest 6 + 11 + 1 + 11 + 4 = 33 characters and the
    // terminator.
    char name[48];
    std::snprintf(name, sizeof name, "water_%d_%02d.bmp", set, frame);
    return name;
}

std::int32_t LoadWaterFrames(std::int32_t set) {
    if (set < 0 || set >= WaterAnimClass::kSets) {
        return 0;
    }
    WaterModelRecord& record = WaterAnimClass::records[static_cast<std::size_t>(set)];
    record.frameCount = 0;
    // The limit keeps the index inside the frames array: a FRAME_NUMBER of 250 becomes 100, and a
    // negative one loads nothing.
    const std::int32_t most = std::clamp(shell::FRAME_NUMBER, 0, WaterModelRecord::kMaxFrames);
    // Without a device (the headless battle runner) no texture can be made: the frames whose files a drawing machine
    // would load count instead, so that the water takes the same models, and the world keeps the same scenery, as
    // there.
    const bool drawing = EnvironmentDevice() != nullptr;
    // Stops at the first gap, so the count is also the length of an unbroken run from 0: with
    // files 0, 1 and 3 present the result is 2.
    for (std::int32_t i = 0; i < most; ++i) {
        if (!drawing) {
            QN_Util::String path(WaterFrameName(set, i).c_str());
            if (!QN_Util::LocateTextureFile(path)) {
                break;
            }
            ++record.frameCount;
            continue;
        }
        QN_Util::Texture* texture = QN_Util::Texture::Load(QN_Util::String(WaterFrameName(set, i).c_str()),
                                                           QN_Util::TextureFlagReserved, QN_Util::String());
        // Stored before the null test, so a failed load also empties a slot that held an older
        // texture; that slot lies past frameCount.
        record.frames[static_cast<std::size_t>(i)] = texture;
        if (texture == nullptr) {
            break;
        }
        ++record.frameCount;
    }
    return record.frameCount;
}

WaterAnimClass::WaterAnimClass() : Renderable(kPriority, "WaterAnim"), Updateable(kPriority, "WaterAnim") {
    for (WaterModelRecord& record : records) {
        FreeRecord(record);
        record.used = false;
        record.framesLoaded = false;
        record.frameCount = 0;
        // With -1 here AddWaterModel finds no loaded set and reads the model and its frames again
        // for the new world.
        record.setIndex = -1;
        record.placementCount = 0;
    }
    // A world without water must not keep the level of the one before.
    WaterLevel = 0.0f;
}

WaterAnimClass::~WaterAnimClass() {
    for (WaterModelRecord& record : records) {
        if (record.used) {
            FreeRecord(record);
        }
    }
}

bool WaterAnimClass::AddWaterModel(const char* name, const engine::Vector3& position, float heading) {
    const std::int32_t set = WaterSetOfName(name);
    if (set < 0) {
        return false;
    }
    // setIndex is filled in only after both mesh and frames loaded, so a match means the record
    // can be drawn. This path returns true even when the record is full, and leaves WaterLevel
    // alone.
    for (std::int32_t r = 0; r < kSets; ++r) {
        if (records[static_cast<std::size_t>(r)].setIndex == set) {
            AddPlacement(records[static_cast<std::size_t>(r)], position, heading);
            return true;
        }
    }
    const std::string path = std::string(kFolder) + name;
    engine::Clump* clump = read_dff_file(path.c_str(), nullptr);
    if (clump == nullptr) {
        return true;
    }
    WaterModelRecord& record = records[static_cast<std::size_t>(set)];
    // With several atomics the last one that has a frame decides the offset. It must be known
    // before AddPlacement below uses it.
    for (engine::Atomic* atomic : ClumpAtomics(clump)) {
        if (engine::EngineFrame* frame = engine::AtomicGetFrame(atomic)) {
            record.modelOffset = engine::FrameGetWorldMatrix(frame)->position;
        }
    }
    record.mesh = MeshSnapshot::FromClump(clump);
    record.placementCount = 0;
    AddPlacement(record, position, heading);
    // The level with the same sign of the offset as the placement itself.
    WaterLevel = position.y + record.modelOffset.y;
    record.used = record.mesh != nullptr;
    record.frameCounter = 0;
    bool taken = true;
    if (!record.framesLoaded) {
        // The mesh is tested first, so no textures are loaded for a model without one.
        if (record.mesh != nullptr && LoadWaterFrames(set) > 0) {
            record.framesLoaded = true;
            record.setIndex = set;
            record.placementCount = 1;
        } else {
            // Undoes the record. setIndex is still -1, so the next placement of the same model
            // tries the files again.
            record.mesh.reset();
            record.used = false;
            record.placementCount = 0;
            taken = false;
        }
    }
    // Reached with the record kept or undone. The snapshot goes on being drawn after its clump is
    // gone.
    engine::ClumpDestroy(clump);
    return taken;
}

void WaterAnimClass::Render() {
    namespace d3d = platform::d3d;
    // Counted before the device test, so time also adds up while there is nothing to draw on.
    tickAccumulator_ += QN_Util::GetWaterTimeDelta();
    bool tick = false;
    if (tickAccumulator_ >= kTickMilliseconds) {
        // The remainder is dropped and not carried over: 130 ms since the last tick gives one
        // tick, and so does a pause of several seconds.
        tickAccumulator_ = 0;
        tick = true;
    }
    d3d::Device* device = EnvironmentDevice();
    if (device == nullptr) {
        return;
    }
    std::uint32_t sourceBlend = 0;
    std::uint32_t destinationBlend = 0;
    std::uint32_t alphaBlend = 0;
    std::uintptr_t depthWrite = 0;
    std::uintptr_t depthTest = 0;
    device->GetRenderState(d3d::RenderState::SrcBlend, sourceBlend);
    device->GetRenderState(d3d::RenderState::DestBlend, destinationBlend);
    device->GetRenderState(d3d::RenderState::AlphaBlendEnable, alphaBlend);
    engine::RenderStateGet(engine::RenderStateZWriteEnable, &depthWrite);
    engine::RenderStateGet(engine::RenderStateZTestEnable, &depthTest);
    // The surfaces are drawn opaque, whatever blending was on before.
    device->SetRenderState(d3d::RenderState::AlphaBlendEnable, 0);
    device->SetTransform(d3d::TransformState::World, IdentityMatrix);

    // FRAME_DIVIDE can change between frames by console: the counter is brought into range before each use.
    const std::int32_t divide = std::max(shell::FRAME_DIVIDE, 1);
    for (WaterModelRecord& record : records) {
        if (!record.used || record.mesh == nullptr || record.mesh->Groups().empty() || record.frameCount <= 0) {
            continue;
        }
        // Only the first material group of a mesh is drawn.
        const MeshSnapshot::MaterialGroup& group = record.mesh->Groups().front();
        for (std::int32_t n = 0; n < record.placementCount; ++n) {
            RowMatrix turn;
            RowMatrix move;
            RowMatrix world;
            const engine::Vector3& at = record.placements[static_cast<std::size_t>(n)];
            MakeRotationYMatrix(turn, record.headings[static_cast<std::size_t>(n)] * engine::kRadiansPerDegree);
            MakeTranslationMatrix(move, {at.x, at.y + kRaise, at.z});
            // Turn first, then move, so that each surface turns about its own origin and not about
            // the world's.
            Matrix4Multiply(world, turn, move);
            device->SetTransform(d3d::TransformState::World, world);
            // With 10 frames and a divide of 3, counters 27 to 29 show frame 9, and 30 goes back
            // to 0.
            if (record.frameCounter < 0 || record.frameCounter / divide >= record.frameCount) {
                record.frameCounter = 0;
            }
            QN_Util::Texture* frame = record.frames[static_cast<std::size_t>(record.frameCounter / divide)].Get();
            device->SetTexture(0, frame != nullptr ? frame->GetSurface() : nullptr);
            // Inside the placement loop: a record with three placements counts three on one tick,
            // and its later placements may show a later frame.
            if (tick) {
                ++record.frameCounter;
            }
            // Wraps at once, so the counter is left in range for the next placement.
            if (record.frameCounter / divide >= record.frameCount) {
                record.frameCounter = 0;
            }
            device->SetTextureStageState(0, d3d::TextureStageState::AlphaOp, d3d::TextureOp::Modulate);
            device->DrawIndexedPrimitive(d3d::PrimitiveType::TriangleList, MeshSnapshot::kVertexFormat,
                                         record.mesh->Vertices().data(),
                                         static_cast<std::uint32_t>(record.mesh->Vertices().size()),
                                         group.indices.data(), static_cast<std::uint32_t>(group.indices.size()), 0);
        }
    }
    // Left at identity, not at the matrix found on entry; the blend and depth states do get their
    // earlier values back.
    device->SetTransform(d3d::TransformState::World, IdentityMatrix);
    engine::RenderStateSet(engine::RenderStateZWriteEnable, depthWrite);
    engine::RenderStateSet(engine::RenderStateZTestEnable, depthTest);
    device->SetRenderState(d3d::RenderState::AlphaBlendEnable, alphaBlend);
    device->SetRenderState(d3d::RenderState::SrcBlend, sourceBlend);
    device->SetRenderState(d3d::RenderState::DestBlend, destinationBlend);
}
