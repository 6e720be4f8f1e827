#include "gamedata/Battle.h"
#include "gamedata/DatabaseLookups.h"

#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/world/Hill115World.h"
#include "tools/datakit/world/KitTrees.h"

#include "tests/gamedata/support/ScenarioFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace gamedatatest {
namespace {

using RV_GameSystem::Battle;

// A kit world as the schools' flags stand on it: its heights, its terrain-logic cells and its trees.
struct KitWorld {
    float (*height)(float x, float z);
    std::vector<std::uint32_t> cells;
    std::vector<datakit::WldTree> trees;
};

KitWorld WorldNamed(const std::string& name) {
    if (name == "Hill 115") {
        return {datakit::Hill115Height, datakit::Hill115TerrainCells(), datakit::Hill115Trees()};
    }
    return {datakit::Hill108Height, datakit::Hill108TerrainCells(), datakit::Hill108Trees()};
}

constexpr float kWorldSide = 360.0f;
constexpr float kMapCell = 10.0f;
constexpr float kLogicCell = 2.5f;
constexpr std::int32_t kLogicCells = 144;

// The square of the world a map cell covers, grown by `margin` units on every side.
struct Square {
    float left;
    float top;
    float right;
    float bottom;
    bool Holds(float x, float z) const { return x >= left && x < right && z >= top && z < bottom; }
};

Square SquareOf(const RV_GameSystem::MapCell& cell, float margin = 0.0f) {
    const float x = static_cast<float>(cell.column) * kMapCell;
    const float z = static_cast<float>(cell.row) * kMapCell;
    return {x - margin, z - margin, x + kMapCell + margin, z + kMapCell + margin};
}

// The terrain-logic cells of the element type whose middles lie in the square.
int ElementsIn(const KitWorld& world, const Square& square, std::uint32_t element) {
    int count = 0;
    for (std::int32_t row = 0; row < kLogicCells; ++row) {
        for (std::int32_t column = 0; column < kLogicCells; ++column) {
            const float x = (static_cast<float>(column) + 0.5f) * kLogicCell;
            const float z = (static_cast<float>(row) + 0.5f) * kLogicCell;
            count += square.Holds(x, z) && world.cells[static_cast<std::size_t>(row * kLogicCells + column)] == element
                         ? 1
                         : 0;
        }
    }
    return count;
}

float HighestGround(const KitWorld& world) {
    float highest = 0.0f;
    for (float x = 0.0f; x <= kWorldSide; x += kLogicCell) {
        for (float z = 0.0f; z <= kWorldSide; z += kLogicCell) {
            highest = std::max(highest, world.height(x, z));
        }
    }
    return highest;
}

// Whether what a briefing calls the flag's place stands on its map cell.
bool FeatureAt(const std::string& feature, const KitWorld& world, const RV_GameSystem::MapCell& cell) {
    const Square square = SquareOf(cell);
    if (feature == "hilltop" || feature == "crest") {
        const float middle = world.height(square.left + kMapCell / 2.0f, square.top + kMapCell / 2.0f);
        return middle > HighestGround(world) - 1.0f;
    }
    if (feature == "farmyard" || feature == "mill") {
        // Beside the house, on ground the men can stand on.
        return ElementsIn(world, square, datakit::Hill108House) == 0 &&
               ElementsIn(world, SquareOf(cell, kMapCell / 2.0f), datakit::Hill108House) > 0;
    }
    if (feature == "ford") {
        return ElementsIn(world, square, datakit::Hill108Road) > 0 &&
               ElementsIn(world, square, datakit::Hill108Water) > 0;
    }
    if (feature == "shell hole") {
        return ElementsIn(world, square, datakit::Hill108Crater) > 0;
    }
    if (feature == "orchard") {
        // Amid rows of fruit trees some 12 units apart, not hedges.
        const Square around = SquareOf(cell, kMapCell / 2.0f);
        return std::count_if(world.trees.begin(), world.trees.end(), [&](const datakit::WldTree& tree) {
                   return tree.kind != datakit::kKitHedgeKind && around.Holds(tree.x, tree.z);
               }) >= 4;
    }
    return false;
}

// A school's flag: what the briefings call its place, and what it is worth.
struct Flag {
    const char* feature;
    std::int32_t value;
};

struct School {
    const char* name;
    const char* world;
    // Each side's groups by type name, in the order the battle lists them.
    std::vector<const char*> groups;
    std::vector<Flag> flags;
    // Words each side's briefing teaches by.
    std::vector<const char*> taught;
};

const std::vector<School>& Schools() {
    static const std::vector<School> schools = {
        {"NCO School", "Hill 108", {"Rifle Squad"}, {{"hilltop", 4}}, {"(march)", "(assault)", "(caution)", "GO"}},
        {"Communications School",
         "Hill 108",
         {"HQ Section", "Rifle Squad"},
         {{"hilltop", 2}, {"farmyard", 2}},
         {"ART", "NAV", "AIR", "smoke"}},
        {"Viewing the Battlefield",
         "Hill 115",
         {"Scout Team", "Sniper Team", "MG Team"},
         {{"ford", 2}, {"crest", 2}},
         {"camera", "J ", "MAP", "Y follows"}},
        {"Infantry School",
         "Hill 108",
         {"Rifle Squad", "Rifle Squad", "MG Team", "Mortar Team"},
         {{"shell hole", 2}, {"orchard", 4}},
         {"comma key", "(C)", "(Z)"}},
        {"Armor School", "Hill 115", {"Tank", "AT Gun"}, {{"ford", 2}, {"mill", 4}}, {"tank", "gun", "(V, defend)"}},
    };
    return schools;
}

class TrainingSchoolsTest : public ScenarioFolderTest {
protected:
    static QN_Util::RefPtr<Battle> LoadSchool(const std::string& name) {
        return Battle::Load(QN_Util::String(("game\\Basic\\" + name + ".btl").c_str()), 0);
    }
};

// Each school of the data set is a lesson: both sides field the same groups, bought whole by their points; its flags
// lie outside both deployment zones, each on the place the briefings name, and the briefings say what the school
// teaches and fit the editor's 512 characters; the victory texts speak of the school, one for each result.
TEST_F(TrainingSchoolsTest, EachSchoolsBriefingForcesAndTextsFitItsLesson) {
    for (const School& expected : Schools()) {
        SCOPED_TRACE(expected.name);
        const QN_Util::RefPtr<Battle> school = LoadSchool(expected.name);
        ASSERT_TRUE(school);
        EXPECT_TRUE(school->IsValid()) << school->ValidityFault();
        EXPECT_EQ(std::string(school->GetWorldName().ToChars()), expected.world);
        const KitWorld world = WorldNamed(expected.world);
        for (std::int32_t side = 0; side < 2; ++side) {
            SCOPED_TRACE(side);
            const RVI::GroupList& force = school->GetGroupList(side);
            std::multiset<std::string> names;
            for (int k = 0; k < force.GetCount(); ++k) {
                const RVI::GroupList::Entry& entry = force.GetEntry(k);
                for (std::int32_t n = 0; n < entry.count; ++n) {
                    names.insert(RV_GameSystem::GroupDatabase::GetName(entry.groupType).ToChars());
                }
            }
            EXPECT_EQ(names, std::multiset<std::string>(expected.groups.begin(), expected.groups.end()));
            EXPECT_EQ(school->GetPurchasePoints(side), force.GetCost()) << "the whole force and nothing more";
            EXPECT_TRUE(school->GetReserveList(side).GetCount() == 0);

            const std::string briefing = school->GetBriefingText(side).ToChars();
            EXPECT_TRUE(briefing.starts_with(std::string(expected.name) + " teaches")) << briefing;
            EXPECT_LE(briefing.size(), 512u);
            for (const char* word : expected.taught) {
                EXPECT_NE(briefing.find(word), std::string::npos) << word << " in " << briefing;
            }
            for (const Flag& flag : expected.flags) {
                EXPECT_NE(briefing.find(flag.feature), std::string::npos) << flag.feature << " in " << briefing;
            }
            std::set<std::string> texts;
            for (RV_GameSystem::ResultLevel level = 0; level < RV_GameSystem::kResultLevelCount; ++level) {
                const std::string text = school->GetVictoryText(side, level).ToChars();
                EXPECT_TRUE(text.starts_with(expected.name)) << text;
                texts.insert(text);
            }
            EXPECT_EQ(texts.size(), static_cast<std::size_t>(RV_GameSystem::kResultLevelCount));
        }
        ASSERT_EQ(school->GetVictoryLocationCount(), static_cast<std::int32_t>(expected.flags.size()));
        for (std::int32_t k = 0; k < school->GetVictoryLocationCount(); ++k) {
            const Flag& flag = expected.flags[static_cast<std::size_t>(k)];
            SCOPED_TRACE(flag.feature);
            const RV_GameSystem::MapCell& cell = school->GetVictoryLocationPosition(k);
            EXPECT_EQ(school->GetVictoryLocation(k).pointValue, flag.value);
            EXPECT_EQ(school->GetVictoryLocation(k).control, 2) << "either side's to take";
            EXPECT_EQ(school->GetControlPointSide(cell.column, cell.row), -1) << "inside a deployment zone";
            EXPECT_TRUE(FeatureAt(flag.feature, world, cell)) << "(" << cell.column << ", " << cell.row << ")";
        }
    }
}

} // namespace
} // namespace gamedatatest
