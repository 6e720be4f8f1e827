/*
 * Assembles the sample databases of the data kit as text: sides' units, weapons, vehicles and
 * groups, name lists, animations, map elements and the weather and vegetation settings. Functions
 * that make rows are kept apart from those that format a file, so a caller can format rows of its
 * own. SampleDataFiles joins the two and gives each result its path. Nothing is stored between
 * calls, and the order of rows, sections and files is simply the order in which they are appended.
 */
#include "tools/datakit/scenarios/SampleDatabases.h"

#include "tools/datakit/formats/KeyedTextWriter.h"
#include "tools/datakit/scenarios/SampleSides.h"
#include "tools/datakit/units/UnitAnimations.h"
#include "tools/datakit/world/BattleElements.h"
#include "tools/datakit/world/KitTrees.h"

#include <array>
#include <utility>

namespace datakit {

std::string AnimationFile(const std::vector<DataRow>& rows) {
    DataTableWriter writer;
    // The title and the column headings come before the rows; the headings name the ten columns, 0
    // to 9, that SampleAnimations fills for its extra row.
    writer.Line("Animation database").Line("Number\tA\tB\tDistance\tLoops\tFollow-on\tC\tD\tE\tF");
    return writer.Rows(rows).Bytes();
}

std::vector<DataRow> SampleAnimations() {
    struct Animation {
        std::int32_t number;
        const char* distance;
        std::int32_t loops;
        std::int32_t followOn;
    };
    // The soldiers' and the vehicle types' animations, and one more among the vehicles' numbers.
    constexpr std::array<Animation, 1> kAnimations = {{
        {9000, "4", 0, 8045},
    }};
    // Rows are gathered in a fixed order: the soldiers' first, then each Allied vehicle's, each
    // German vehicle's, and the extra ones last.
    std::vector<DataRow> rows = UnitAnimationRows();
    for (const Side side : {Side::Allied, Side::German}) {
        for (const VehicleSample& vehicle : side == Side::Allied ? kAlliedVehicles : kGermanVehicles) {
            const std::vector<DataRow> own = VehicleAnimationRows(vehicle.model);
            rows.insert(rows.end(), own.begin(), own.end());
        }
    }
    for (const Animation& animation : kAnimations) {
        DataRow row(kAnimationColumns);
        // The extra row reads 9000, 10, 20, 4, 0, 8045, 1, 2, 3, 4: number, two fillers, distance,
        // loops, follow-on animation, then a run over columns 6 to 9.
        row.Set(0, animation.number).Set(1, 10).Set(2, 20).Set(3, animation.distance).Set(4, animation.loops);
        rows.push_back(row.Set(5, animation.followOn).SetRun(6, {1, 2, 3, 4}));
    }
    return rows;
}

std::string ElementFile(const std::vector<DataRow>& rows, std::int32_t version) {
    DataTableWriter writer;
    // Four lines precede the rows, the last of them empty; the version number opens the first,
    // parted from its label by a tab.
    writer.Line(std::to_string(version) + "\tElements").Line("Map elements").Line("Name\tValues").Line("");
    return writer.Rows(rows).Bytes();
}

std::vector<DataRow> SampleElements() {
    return BattleElements();
}

std::string MiniDataFile(const std::vector<int>& weather) {
    constexpr std::array<const char*, 6> kKeys = {"CLEAR", "RAIN", "LIGHTFOG", "HEAVYFOG", "NIGHT", "SNOW"};
    KeyedTextWriter writer(KeyedTextWriter::LineEnding::CrLf);
    writer.Comment("Sight obstruction per map cell by weather").Section("WEATHER");
    // Values are matched to the keys by position. A shorter list leaves the later weathers out of
    // the file, and values past the sixth are ignored.
    for (std::size_t k = 0; k < kKeys.size() && k < weather.size(); ++k) {
        writer.Int(kKeys[k], weather[k]);
    }
    writer.Section("DAMAGE_TRIGGER");
    for (int trigger = 0; trigger < 20; ++trigger) {
        // Rises in steps of 5, from 0 for TRIGGER_0 to 95 for TRIGGER_19.
        writer.Int("TRIGGER_" + std::to_string(trigger), trigger * 5);
    }
    // Comes last because it opens sections of its own: a weather or damage key written after it
    // would land among the tree settings.
    WriteVegetationSections(writer);
    return writer.Bytes();
}

// Appends to the caller's writer rather than returning text, so the sections can be placed inside
// a larger file. It leaves TREE_NUMBER_LODS open, and whatever key the caller writes next falls
// into that section.
void WriteVegetationSections(KeyedTextWriter& writer) {
    // Kinds 1 to 5 are the kit's trees, hedge and wire; every other kind shows the species of its own number.
    constexpr std::array<std::pair<int, int>, 5> kKinds = {
        {{kKitOakKind, 0}, {kKitCopperBeechKind, 3}, {kKitFirKind, 7}, {kKitHedgeKind, 13}, {kKitWireKind, 24}}};
    writer.Comment("Species drawn for each stored tree kind").Section("USE_TREE_FLAG");
    for (int kind = 0; kind < 36; ++kind) {
        int species = kind;
        for (const auto& [mapped, to] : kKinds) {
            // Replaces the species only where the kind is in the table, so the hedge's kind gets
            // 13 while kind 6 keeps 6. The search runs on after a match, so if a kind were listed
            // twice the later entry would win.
            species = mapped == kind ? to : species;
        }
        writer.Int("TREE_" + std::to_string(kind), species);
    }
    writer.Section("TREE_LOD_DISTANCE");
    for (int band = 0; band < 10; ++band) {
        // The bands are evenly spaced, 30 for TREE_LOD_0 up to 300 for TREE_LOD_9; the + 1 keeps
        // the first from being 0.
        writer.Float("TREE_LOD_" + std::to_string(band), 30.0 * (band + 1));
    }
    // The last section opened here, so the names and the switches for single trees further down
    // belong to it as well.
    writer.Section("TREE_NUMBER_LODS")
        .Int("TREE_LOD_NUMBER", 5)
        .Int("TREE_RANDOM_HEADING", 1)
        .Int("TREE_ANIMATE", 1)
        .Float("WIND_SPEED", 15)
        .Float("TREE_X_DELTA", 0.5)
        .Float("TREE_X_MAX", 3)
        .Float("TREE_X_MIN", -3)
        .Float("TREE_Y_DELTA", 0.5)
        .Float("TREE_Y_MAX", 4)
        .Float("TREE_Y_MIN", -4)
        .Int("NUMBER_OF_TREES_USED", 29);
    const std::array<std::pair<const char*, const char*>, 9> kNames = {{{"OAK_TREE", "oak"},
                                                                        {"MAPLE_TREE", "maple"},
                                                                        {"FIR_TREE", "fir"},
                                                                        {"BUSH_A_TREE", "bush"},
                                                                        {"BARBEDWIRE_C", "wire"},
                                                                        {"TX26", "grass"},
                                                                        {"TX27", "grass"},
                                                                        {"TX28", "grass"},
                                                                        {"TX29", "grass"}}};
    for (const auto& [prefix, name] : kNames) {
        // The suffix completes the key, as in OAK_TREE_NAME for "oak". Names need not be unique:
        // four keys share "grass".
        writer.Text(std::string(prefix) + "_NAME", name);
    }
    // The firs sway more than the rest.
    writer.Int("FIR_TREE_ON", 1).Float("FIR_TREE_Y_DELTA", 1).Float("FIR_TREE_X_DELTA", 1).Float("FIR_TREE_X_MAX", 5);
    writer.Int("FIR_B_TREE_ON", 0);
    writer.Int("TREE_ALPHASORT", 0);
}

std::vector<DataFileSample> SampleDataFiles() {
    std::vector<DataFileSample> files;
    for (const Side side : {Side::Allied, Side::German}) {
        // The prefix carries both folder and side, so the two sides' files lie next to each other
        // under names that differ only in us_ and ge_.
        const std::string prefix = side == Side::Allied ? "data/base/us_" : "data/base/ge_";
        const std::string title = side == Side::Allied ? "Allied " : "German ";
        files.push_back({prefix + "units.txt", DatabaseFile(title + "units", SampleUnits(side))});
        files.push_back({prefix + "weapons.txt", DatabaseFile(title + "weapons", SampleWeapons(side))});
        files.push_back({prefix + "vehicle.txt", DatabaseFile(title + "vehicles", SampleVehicles(side))});
        files.push_back({prefix + "groups.txt", DatabaseFile(title + "groups", SampleGroups(side))});
    }
    // Name lists go by nation, of which there are five, and not by side, so they stand outside the
    // loop above.
    for (int nation = 0; nation < 5; ++nation) {
        files.push_back({std::string("data/base/") + NameListFileName(nation), NameListFile(SampleNames(nation))});
    }
    files.push_back({"data/base/animdatabase.azz", AnimationFile(SampleAnimations())});
    files.push_back({"data/base/3d_elements.txt", ElementFile(SampleElements())});
    // In the order of the keys in MiniDataFile: CLEAR 0, RAIN 100, LIGHTFOG 150, HEAVYFOG 250,
    // NIGHT 300, SNOW 200. Reordering either list alone would give the weathers each other's
    // values.
    files.push_back({"data/base/mini_data.txt", MiniDataFile({0, 100, 150, 250, 300, 200})});
    return files;
}

} // namespace datakit
