#pragma once

#include "engine/core/math/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ClumpWrapperClass;
struct PlacementRecord;

namespace engine {
struct Atomic;
}

namespace QN_Util {
class StateHasher;
}

// One atomic of a building's model and what its frame's tag says of it: the piece code (walls 0-39 by side, roofs
// 50-59), a second code whose tens give the building's type, and the direction a wall faces.
struct BuildingPiece {
    engine::Atomic* atomic = nullptr;
    std::int32_t code = -1;
    std::int32_t secondCode = -1;
    float wallDirection = 0.0f;
};

// An enterable house or industrial building of the battle map: its model, its pieces, its place, the terrain-logic
// cells it is tied to by its map number, and the damage that carries it through its stage models to rubble.
class Building {
public:
    static constexpr std::int32_t kMaxPieces = 10;
    static constexpr std::int32_t kUnlinked = -1;
    static constexpr std::int32_t kTypes = 4;
    static constexpr std::int32_t kStages = 5;
    // The damage above which a building of a type leaves a stage.
    static constexpr std::array<std::array<std::int32_t, kStages>, kTypes> kDamageThresholds = {{
        {40, 100, 170, 270, 300},
        {40, 100, 170, 270, 300},
        {40, 100, 170, 270, 300},
        {0, 0, 0, 0, 0},
    }};

    explicit Building(std::int32_t slot);
    ~Building();
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    // Loads the placed model (the default house when the record names none or its file gives no clump), places it
    // and sets up the pieces and the damage stages.
    void Place(const PlacementRecord& record);
    // The pieces and the type from the model's atomics and their tags, the radius, and the wall directions.
    void BuildPieces();

    void InitDamageStages();
    // Loads the model `stages` later (rubble at the last); false at the last stage already.
    bool AdvanceDamage(std::int32_t stages);
    // Flags the building's cells burning; -1, flagging nothing, at the last stage, for type 2 or without cells.
    std::int32_t MarkCells(std::int32_t marker);
    void ReduceToRubble();
    // The damage threshold of the present type and stage.
    std::int32_t Threshold() const;
    // Present but not called in play: a burning building falls one stage a call and, at the last, stops burning.
    void BurnStep();
    void UnmarkCells();

    // The battle-grid cells of the building: the square of side E around it, those of its seed's number. Empty
    // without a seed.
    std::vector<std::int32_t> Cells() const;
    // The first building cell of the growing squares around the building (sides 1 to E - 1); -1 none.
    std::int32_t SeedCell() const;

    // Damage, stages, type, fire marker and map link, for the battle-state hash; open is view state and stays out.
    void AddToStateHash(QN_Util::StateHasher& hasher) const;

    std::array<BuildingPiece, kMaxPieces> pieces{};
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    float heading = 0.0f;
    float radius = 0.0f;
    float floorHeight = 0.0f;
    std::unique_ptr<ClumpWrapperClass> model;
    std::int32_t pieceCount = 0;
    std::int32_t index = 0;
    std::int32_t open = 0;
    bool hasDamageModels = false;
    std::int32_t damage = 0;
    std::int32_t stage = 0;
    std::int32_t lastStage = 0;
    std::int32_t type = 0;
    std::int32_t fireMarker = 0;
    std::int32_t mapNumber = kUnlinked;
    std::int32_t mapByte = 0;
    std::int32_t standardModel = 0;

private:
    // The side of the square the building's cells are looked for in: 2 + floor(0.4 x ceil(radius)).
    std::int32_t SearchSide() const;
    // The model file without its extension.
    std::string ModelBase() const;
    void LoadStageModel(const std::string& path);
};

// The folder building models are read from, and the model a building without its own falls back on.
constexpr const char* kBuildingFolder = "models\\Buildings\\";
constexpr const char* kDefaultBuildingModel = "models\\buildings\\house_a_01.dff";
