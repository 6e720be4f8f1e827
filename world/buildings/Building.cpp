/*
 * Turns a placement record into a standing building and finds the battle cells it covers. Place
 * loads and positions the model, then BuildPieces reads the tags on its atomics, and the damage
 * stages are set up last from the type found there. Cell lookup starts from position and radius,
 * so it has answers only after Place and only while a battle grid is installed.
 */
#include "world/buildings/Building.h"

#include "util/StateHash.h"
#include "world/buildings/BuildingGrid.h"
#include "world/buildings/Buildings.h"
#include "world/collide/Collideable.h"
#include "world/file/PlacementRecords.h"
#include "world/models/AtomicTags.h"
#include "world/models/ClumpAtomics.h"
#include "world/models/ClumpWrapper.h"
#include "world/terrainlogic/TerrainLogicGrid.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kModelRaise = 0.36f;
constexpr float kFloorAboveModel = 0.2f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalvesPi = 4.712389f;
constexpr float kTwoPi = 6.2831855f;
constexpr std::int32_t kCodesPerSide = 10;
constexpr std::int32_t kWallCodes = 40;

constexpr std::array<const char*, 10> kStandardModels = {
    "house_vm_01.DFF", "house_vm_02.DFF", "house_vm_03.DFF", "house_vm_04.DFF", "house_vm_05.DFF",
    "house_vm_06.DFF", "industA_01.DFF",  "industB_02.DFF",  "industC_03.DFF",  "industD_01.DFF",
};

// The integer a tag token starts with; -1 when it starts with none.
std::int32_t TokenValue(const std::string& token) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(token.c_str(), &end, 10);
    // No digits at the start, or a number too large for long, gives -1; "12abc" gives 12.
    return end != token.c_str() && errno == 0 ? static_cast<std::int32_t>(value) : -1;
}

// Tens of the code pick the side, whose turn is added to the heading and brought below a full
// turn. Code 12 at heading 3.0 gives 3.0 + 4.712389 = 7.712389, then about 1.4292. Roofs and
// untagged pieces get 0.
float WallDirection(std::int32_t code, float heading) {
    if (code < 0 || code >= kWallCodes) {
        return 0.0f;
    }
    constexpr std::array<float, 4> kSideTurns = {kPi, kThreeHalvesPi, 0.0f, kHalfPi};
    float direction = heading + kSideTurns[static_cast<std::size_t>(code / kCodesPerSide)];
    while (direction >= kTwoPi) {
        direction -= kTwoPi;
    }
    return direction;
}

// No grid, no cells.
std::vector<std::int32_t> GridSquare(const engine::Vector3& point, std::int32_t side) {
    BuildingGrid* grid = buildingGrid.Get();
    return grid != nullptr ? grid->SquareCells(point, side) : std::vector<std::int32_t>();
}

} // namespace

Building::Building(std::int32_t slot) : model(std::make_unique<ClumpWrapperClass>()), index(slot) {}

// Defined here because the header only declares ClumpWrapperClass, and unique_ptr needs the full
// type to delete it.
Building::~Building() = default;

void Building::Place(const PlacementRecord& record) {
    const std::string path = record.fileName.empty() ? std::string() : kBuildingFolder + record.fileName;
    if (path.empty() || model->LoadClump(path.c_str(), ClumpWrapperClass::kPartsAtomics) == 0) {
        model->LoadClump(kDefaultBuildingModel, ClumpWrapperClass::kPartsAtomics);
    }
    model->AddToWorld();
    heading = record.heading;
    position = record.position;
    // The raise of 0.36 and the 0.2 above it put floorHeight 0.56 over the record's height;
    // BuildingsChunk::WritePayload subtracts the same 0.56, so the three numbers must change
    // together.
    position.y += kModelRaise;
    floorHeight = position.y + kFloorAboveModel;
    model->SetPosition(position);
    model->SetHeading(heading);
    standardModel = 0;
    for (const char* name : kStandardModels) {
        // Compares the path the record asked for, case included, even when the default model was
        // loaded in its place.
        if (path == std::string(kBuildingFolder) + name) {
            standardModel = 1;
        }
    }
    // Needs heading, set above, for the wall directions, and must precede InitDamageStages, whose
    // Threshold call reads the type.
    BuildPieces();
    model->category = Collideable::CategoryBuilding;
    InitDamageStages();
    fireMarker = 0;
}

void Building::BuildPieces() {
    pieceCount = 0;
    type = 0;
    // Stage changes run this again, so entries of the former model must not remain.
    pieces = {};
    std::vector<engine::Atomic*> atomics =
        model->GetClump() != nullptr ? ClumpAtomics(model->GetClump()) : std::vector<engine::Atomic*>();
    // Atomics beyond the table's pieces are drawn with the model but open and close with nothing.
    if (atomics.size() > static_cast<std::size_t>(kMaxPieces)) {
        atomics.resize(kMaxPieces);
    }
    for (engine::Atomic* atomic : atomics) {
        BuildingPiece& piece = pieces[static_cast<std::size_t>(pieceCount++)];
        piece.atomic = atomic;
        for (const std::string& text : AtomicTagTexts(atomic)) {
            const std::vector<std::string> tokens = TagTokens(text);
            if (!tokens.empty()) {
                // With several tag texts on one atomic, the last that has tokens wins.
                piece.code = TokenValue(tokens[0]);
                piece.secondCode = tokens.size() > 1 ? TokenValue(tokens[1]) : -1;
            }
        }
        if (piece.secondCode != -1) {
            // A second code of 20 gives type 2; when pieces disagree, the last one carrying a
            // second code decides.
            type = piece.secondCode / kCodesPerSide;
        }
    }
    radius = model->GetRadius();
    for (std::int32_t i = 0; i < pieceCount; ++i) {
        BuildingPiece& piece = pieces[static_cast<std::size_t>(i)];
        piece.wallDirection = WallDirection(piece.code, heading);
    }
}

std::int32_t Building::SearchSide() const {
    const auto r = static_cast<std::int32_t>(std::ceil(radius));
    // A radius of 7.3 rounds up to 8, 0.4 x 8 = 3.2 floors to 3, and the side is 5.
    return 2 + static_cast<std::int32_t>(std::floor(0.4f * static_cast<float>(r)));
}

std::int32_t Building::SeedCell() const {
    const std::int32_t side = SearchSide();
    // Growing from side 1 prefers cells close to the position; the full side is left to Cells.
    for (std::int32_t n = 1; n < side; ++n) {
        for (const std::int32_t cell : GridSquare(position, n)) {
            if (IsBuildingCell(TerrainCellOf(cell))) {
                return cell;
            }
        }
    }
    return -1;
}

std::vector<std::int32_t> Building::Cells() const {
    std::vector<std::int32_t> cells;
    const std::int32_t seed = SeedCell();
    if (seed < 0) {
        return cells;
    }
    // SeedCell returns only cells that exist, so the pointer is not null here. The number keeps a
    // neighbour's cells inside the same square out of the result.
    const std::uint8_t number = TerrainCellOf(seed)->bytes[1];
    for (const std::int32_t cell : GridSquare(position, SearchSide())) {
        const TerrainCell* terrain = TerrainCellOf(cell);
        if (IsBuildingCell(terrain) && terrain->bytes[1] == number) {
            cells.push_back(cell);
        }
    }
    return cells;
}

void Building::AddToStateHash(QN_Util::StateHasher& hasher) const {
    hasher.AddInt32(index);
    hasher.AddBool(hasDamageModels);
    for (const std::int32_t value : {damage, stage, lastStage, type, fireMarker, mapNumber, mapByte, pieceCount}) {
        hasher.AddInt32(value);
    }
    hasher.AddFloat(floorHeight);
    hasher.AddFloat(radius);
}
