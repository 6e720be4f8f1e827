/*
 * Keeps the placed scenery models in a linked list it owns, and moves them between that list and
 * the world file's models chunk. Reading offers each record to the water taker first and gives the
 * rest to AddModel, which loads the clump, places it and links it in. Update then switches the
 * atomics of near-only models by their distance to the viewer. Writing and sizing walk the same
 * list, so it must not change between the two.
 */
#include "world/models/ModelManager.h"

#include "engine/world/atomic/Atomic.h"
#include "world/ViewerPosition.h"
#include "world/file/PlacementRecords.h"
#include "world/models/ClumpAtomics.h"

#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kUpdatePriority = 3;
constexpr float kLowered = 0.1f;
constexpr std::uint8_t kShown = engine::AtomicRender | engine::AtomicCollisionTest;

} // namespace

ModelManager::ModelManager() : Updateable(kUpdatePriority, "ModelManageUpdate") {}

ModelManager::~ModelManager() {
    Clear();
}

bool ModelManager::AddModel(const std::string& path, const engine::Vector3& position, float heading) {
    // Until the list takes over, the unique_ptr owns the model, so a failed load deletes it on
    // return.
    auto model = std::make_unique<ManagedModel>();
    // Only the bare folder marks a model near-only: a world file always names a file behind it.
    model->nearOnly = path == kFolder ? 1 : 0;
    if (model->LoadClump(path.c_str(), ClumpWrapperClass::kPartsNone) == 0) {
        return false;
    }
    model->category = Collideable::CategoryNone;
    model->SetPosition(position);
    model->SetHeading(heading);
    // Ownership passes to the list here, and Clear later deletes the model.
    AddToList(model.release());
    return true;
}

void ModelManager::Update(float /*stepSeconds*/) {
    for (ManagedModel* model = models_; model != nullptr; model = model->next) {
        if (model->nearOnly == 0 || model->GetClump() == nullptr) {
            continue;
        }
        const engine::Vector3& at = model->GetPosition();
        const float dx = ViewerPosition.x - at.x;
        const float dy = ViewerPosition.y - at.y;
        const float dz = ViewerPosition.z - at.z;
        // Squares are compared to spare a root; 2500 is a distance of 50, edge included. An offset
        // of (30, 0, 40) gives exactly 2500 and is shown. A zero flag takes the atomic out of both
        // drawing and collision tests.
        const std::uint8_t flags = dx * dx + dy * dy + dz * dz <= kNearDistanceSquared ? kShown : 0;
        for (engine::Atomic* atomic : ClumpAtomics(model->GetClump())) {
            atomic->object.flags = flags;
        }
    }
}

void ModelManager::Clear() {
    while (ManagedModel* model = models_) {
        // The head is unlinked first, since that reads the model's next pointer and moves the list
        // on; deleting first would leave models_ pointing at freed memory.
        RemoveHead(model);
        delete model;
    }
}

void ModelManager::AddToList(ManagedModel* model) {
    // The newest model becomes the head, so walks run in the reverse of the order of adding.
    model->next = models_;
    models_ = model;
}

void ModelManager::RemoveHead(ManagedModel* model) {
    if (model != nullptr && model == models_) {
        models_ = model->next;
        model->next = nullptr;
    }
}

bool ModelsChunk::ReadPayload(WorldStream& stream, std::int32_t payloadEnd) {
    return ReadPlacementRecords(stream, payloadEnd, [](const PlacementRecord& record) {
        // A name that ends within its fillers names no model.
        if (record.fileName.empty()) {
            return;
        }
        engine::Vector3 position = record.position;
        position.y -= kLowered;
        // The taker gets the bare file name and the lowered position; the folder is put in front
        // for the manager alone.
        if (SceneryModelTaker* water = waterModelTaker.Get();
            water != nullptr && water->TakeModel(record.fileName, position, record.heading)) {
            return;
        }
        if (TheModelManager != nullptr) {
            TheModelManager->AddModel(ModelManager::kFolder + record.fileName, position, record.heading);
        }
    });
}

void ModelsChunk::WritePayload(WorldStream& stream) {
    std::vector<PlacementRecord> records;
    for (const ManagedModel* model = TheModelManager != nullptr ? TheModelManager->First() : nullptr; model != nullptr;
         model = model->next) {
        PlacementRecord record;
        // Records hold names without the folder, because reading adds it again.
        record.fileName = NameInFolder(model->ModelName(), ModelManager::kFolder);
        record.heading = model->GetHeading();
        record.position = model->GetPosition();
        record.position.y += kLowered;
        records.push_back(record);
    }
    WritePlacementRecords(stream, records);
}

// Counts the list that WritePayload walks, so the size matches the number of records written.
std::int32_t ModelsChunk::PayloadSize() {
    std::size_t count = 0;
    for (const ManagedModel* model = TheModelManager != nullptr ? TheModelManager->First() : nullptr; model != nullptr;
         model = model->next) {
        ++count;
    }
    return PlacementRecordsSize(count);
}
