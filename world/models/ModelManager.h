#pragma once

#include "engine/core/math/Vector.h"
#include "shell/base/Updateable.h"
#include "util/Installed.h"
#include "world/file/WorldFileChunks.h"
#include "world/models/ClumpWrapper.h"

#include <cstdint>
#include <string>

// A scenery model of the manager: a placed model, drawn only near the viewer when near-only.
class ManagedModel : public ClumpWrapperClass {
public:
    std::uint8_t nearOnly = 0;
    ManagedModel* next = nullptr;
};

// What is offered a placed scenery model before the manager: the water animation keeps its water surfaces. The
// heading is the value as the file holds it.
class SceneryModelTaker {
public:
    virtual ~SceneryModelTaker() = default;
    // True when it kept the model.
    virtual bool TakeModel(const std::string& name, const engine::Vector3& position, float heading) = 0;
};

inline QN_Util::Installed<SceneryModelTaker> waterModelTaker;

// The fixed scenery models of the loaded map (chunk 29), from "models\wrenns_objects\". Made and deleted with the
// environment, which also empties it at each reset: its models are gone before the shut-down frees every wrapper
// still alive. Scenery never blocks a line query.
class ModelManager : public shell::Updateable {
public:
    static constexpr const char* kFolder = "models\\wrenns_objects\\";
    static constexpr float kNearDistanceSquared = 2500.0f;

    ModelManager();
    ~ModelManager() override;
    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;

    // False, adding nothing, when the file gives no clump.
    bool AddModel(const std::string& path, const engine::Vector3& position, float heading);
    // Shows the near-only models within the near distance of the viewer and hides the others.
    void Update(float stepSeconds) override;
    void Clear();
    void AddToList(ManagedModel* model);
    // Takes the model off the list when it is the head.
    void RemoveHead(ManagedModel* model);

    ManagedModel* First() const { return models_; }

private:
    ManagedModel* models_ = nullptr;
};

// Null outside the environment's life.
inline ModelManager* TheModelManager = nullptr;

// The models chunk: each record is offered to the water, then added to the manager; a model that cannot be loaded
// is passed over.
class ModelsChunk : public WorldChunkOwner {
public:
    bool ReadPayload(WorldStream& stream, std::int32_t payloadEnd) override;
    void WritePayload(WorldStream& stream) override;
    std::int32_t PayloadSize() override;
};
