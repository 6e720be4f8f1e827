/*
 * Reads the vegetation part of the mini-data file into the global tree settings and prepares the
 * sway ranges of the species. LoadMiniData parses the file, ReadVegetation goes through its
 * sections, and ReadSpecies gives each species either its own sway values or the general ones.
 * When the file switches alpha sorting off, the species models are loaded through ReleaseTrees,
 * which relies on the names and the count read just before. ScaleSwayByWind runs last and
 * multiplies the ranges in place, drawing from the shared random generator in a fixed order.
 */
#include "world/trees/TreeSettings.h"

#include "engine/world/toolkits/Random.h"
#include "gamedata/GameSystemLog.h"
#include "gamedata/MiniData.h"
#include "util/CheckedTruncation.h"
#include "util/ParserClass.h"
#include "util/RandomDraws.h"
#include "world/trees/TreeModels.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// One fifteenth in single precision: a wind speed of 15 leaves the ranges as the file gives them.
constexpr float kWindScale = 0.06666667f;

// The key prefix of each species; species 18 keeps its doubled word.
constexpr std::array<const char*, kTreeSpecies> kSpeciesPrefixes = {"OAK_TREE",
                                                                    "OAK_B_TREE",
                                                                    "OAK_C_TREE",
                                                                    "MAPLE_TREE",
                                                                    "MAPLE_B_TREE",
                                                                    "APPLE_TREE",
                                                                    "APPLE_B_TREE",
                                                                    "FIR_TREE",
                                                                    "FIR_B_TREE",
                                                                    "SPRUCE_TREE",
                                                                    "SPRUCE_B_TREE",
                                                                    "LOMPOP_TREE",
                                                                    "LOMPOP_B_TREE",
                                                                    "BUSH_A_TREE",
                                                                    "BUSH_AB_TREE",
                                                                    "BUSH_B_TREE",
                                                                    "BUSH_C_TREE",
                                                                    "BUSH_D_TREE",
                                                                    "SHRUBBY_TREE_TREE",
                                                                    "APPLE_DAMAGE_TREE",
                                                                    "FIR_DAMAGE_TREE",
                                                                    "MAPLE_B_DAMAGE_TREE",
                                                                    "OAK_DAMAGE_TREE",
                                                                    "OAK_B_DAMAGE_TREE",
                                                                    "BARBEDWIRE_C",
                                                                    "TX25",
                                                                    "TX26",
                                                                    "TX27",
                                                                    "TX28",
                                                                    "TX29",
                                                                    "TX30",
                                                                    "TX31",
                                                                    "TX32",
                                                                    "TX33",
                                                                    "TX34",
                                                                    "TX35"};

std::string NameKey(std::int32_t species) {
    // Only species 18's name key differs from its prefix: it has the word once.
    return species == 18 ? std::string("SHRUBBY_TREE_NAME") : std::string(kSpeciesPrefixes[species]) + "_NAME";
}

// The six sway values of one species, in the order of the file's keys.
struct Sway {
    // Twist turns a tree about its upright axis and comes from the Y keys; lean tips it over and
    // comes from the X keys.
    float twistSpeed, twistMax, twistMin, leanSpeed, leanMax, leanMin;
};

// Thin layer over the parser. Open must succeed first, and Section chooses where the following
// keys are looked up. The typed readers write to their output only when the key is present, so
// whatever the caller put there beforehand serves as the default.
class MiniDataReader {
public:
    bool Open() { return parser_.ParseFile(QN_Util::String(RV_GameSystem::MiniDataPath().c_str())); }
    void Section(const char* name) { parser_.SetKey(QN_Util::String(name)); }
    const QN_Util::ParserValue* Value(const std::string& key) { return parser_.GetValue(QN_Util::String(key.c_str())); }
    void Int(const std::string& key, std::int32_t& out) {
        if (const QN_Util::ParserValue* value = Value(key)) {
            out = value->intValue;
        }
    }
    void Float(const std::string& key, float& out) {
        if (const QN_Util::ParserValue* value = Value(key)) {
            out = value->floatValue;
        }
    }
    void Flag(const std::string& key, bool& out) {
        if (const QN_Util::ParserValue* value = Value(key)) {
            out = value->intValue != 0;
        }
    }
    void Text(const std::string& key, std::string& out) {
        if (const QN_Util::ParserValue* value = Value(key)) {
            out = value->text.ToChars();
        }
    }

private:
    QN_Util::ParserClass parser_;
};

void SetSway(std::int32_t species, const Sway& sway) {
    const auto i = static_cast<std::size_t>(species);
    TreeSwayRanges.twistSpeed[i] = sway.twistSpeed;
    TreeSwayRanges.twistMax[i] = sway.twistMax;
    TreeSwayRanges.twistMin[i] = sway.twistMin;
    TreeSwayRanges.leanSpeed[i] = sway.leanSpeed;
    TreeSwayRanges.leanMax[i] = sway.leanMax;
    TreeSwayRanges.leanMin[i] = sway.leanMin;
}

// Runs within the section chosen by the caller. The switch starts off, so the leading species take
// the general values until a key turns it on. If OAK_TREE_ON is 1 and OAK_B_TREE has no switch,
// OAK_B_TREE reads its own keys too. A species that is switched on but lacks a key keeps what the
// table held for that value, not the general one.
void ReadSpecies(MiniDataReader& reader, const Sway& general) {
    bool on = false;
    for (std::int32_t species = 0; species < kTreeSpecies; ++species) {
        const auto i = static_cast<std::size_t>(species);
        const std::string prefix = kSpeciesPrefixes[i];
        reader.Text(NameKey(species), TreeSpeciesNames[i]);
        // A species without its own switch follows the one before it.
        reader.Flag(prefix + "_ON", on);
        if (!on) {
            SetSway(species, general);
            continue;
        }
        reader.Float(prefix + "_Y_DELTA", TreeSwayRanges.twistSpeed[i]);
        reader.Float(prefix + "_Y_MAX", TreeSwayRanges.twistMax[i]);
        reader.Float(prefix + "_Y_MIN", TreeSwayRanges.twistMin[i]);
        reader.Float(prefix + "_X_DELTA", TreeSwayRanges.leanSpeed[i]);
        reader.Float(prefix + "_X_MAX", TreeSwayRanges.leanMax[i]);
        reader.Float(prefix + "_X_MIN", TreeSwayRanges.leanMin[i]);
    }
}

// Read as a float and truncated; a speed no int holds (or no number at all) leaves the one there was.
void ReadWindSpeed(const QN_Util::ParserValue& value) {
    // Truncation drops the fraction: 7.9 becomes 7.
    if (const std::optional<std::int32_t> speed = QN_Util::CheckedTruncation(value.floatValue)) {
        WindSpeed = *speed;
        return;
    }
    RV_GameSystem::GameSystemLog(QN_Util::String(
        ("GS Warning: Refused WIND_SPEED out of range in file \"" + RV_GameSystem::MiniDataPath() + "\"").c_str()));
}

void ReadVegetation(MiniDataReader& reader) {
    reader.Section("USE_TREE_FLAG");
    for (std::int32_t kind = 0; kind < kTreeSpecies; ++kind) {
        // Stored as read, without a range check; BuildTreesFromChunk clamps the entry when it
        // looks up a species.
        reader.Int("TREE_" + std::to_string(kind), TreeSettings.speciesMap[static_cast<std::size_t>(kind)]);
    }
    reader.Section("TREE_LOD_DISTANCE");
    for (std::int32_t band = 0; band < kTreeLodDistances; ++band) {
        if (const QN_Util::ParserValue* value = reader.Value("TREE_LOD_" + std::to_string(band))) {
            // Squared once here so that LevelOfDetail can compare squared distances without a
            // root: a distance of 50 is stored as 2500.
            const float distance = value->floatValue;
            TreeSettings.lodDistances[static_cast<std::size_t>(band)] = distance * distance;
        }
    }
    reader.Section("TREE_NUMBER_LODS");
    reader.Int("TREE_LOD_NUMBER", TreeSettings.lodBandCount);
    reader.Flag("TREE_RANDOM_HEADING", TreeSettings.randomHeading);
    reader.Flag("TREE_ANIMATE", TreeSettings.animate);
    // TREE_X_DELTA feeds two values: the wind heading here, as an integer, and the general lean
    // speed below, as a float. Changing the key in the file changes both.
    reader.Int("TREE_X_DELTA", WindHeading);
    if (const QN_Util::ParserValue* value = reader.Value("WIND_SPEED")) {
        ReadWindSpeed(*value);
    }
    // The file is expected to give all six; a missing one leaves its general value at 0.
    Sway general{};
    reader.Float("TREE_X_DELTA", general.leanSpeed);
    reader.Float("TREE_X_MAX", general.leanMax);
    reader.Float("TREE_X_MIN", general.leanMin);
    reader.Float("TREE_Y_DELTA", general.twistSpeed);
    reader.Float("TREE_Y_MAX", general.twistMax);
    reader.Float("TREE_Y_MIN", general.twistMin);
    // Set before reading, so that a file without the key means all 36 species and not the count of
    // an earlier read.
    TreeSpeciesCount = kTreeSpecies;
    reader.Int("NUMBER_OF_TREES_USED", TreeSpeciesCount);
    ReadSpecies(reader, general);
    // Has to come after ReadSpecies and the species count, since ReleaseTrees loads models by
    // those names and up to that count. Without the key the sorting setting stays as it was and no
    // models are loaded here.
    if (const QN_Util::ParserValue* value = reader.Value("TREE_ALPHASORT")) {
        TreeAlphaSort = value->intValue != 0 ? 1 : 0;
        if (TreeAlphaSort == 0) {
            ReleaseTrees();
        }
    }
}

// A random factor from 0.9 to just under 1.1, at the cost of one counted draw.
float Factor() {
    return 0.9f + 0.2f * RandomFraction();
}

// The draws of each species follow the order both machines keep: five factors, then the sixth for the lean maximum.
void ScaleSwayByWind() {
    // At speed 15 both w and m are about 1. At 5 both are a third, so the whole range shrinks. At
    // 20 w is 1.33 and m is 0.67, so speeds and maxima grow while the minima come closer to zero.
    const float w = static_cast<float>(WindSpeed) * kWindScale;
    const float m = w > 1.0f ? 2.0f - w : w;
    TreeSwayTable& t = TreeSwayRanges;
    // Six draws per species, 216 in all, whatever the values are. Skipping a species or moving a
    // line would shift the generator, and with it the later draws of one machine against the
    // other.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kTreeSpecies); ++i) {
        t.twistSpeed[i] *= Factor();
        t.twistMin[i] *= Factor();
        t.twistMax[i] *= Factor();
        t.leanSpeed[i] *= Factor();
        t.leanMin[i] *= Factor();
        t.twistSpeed[i] *= w;
        t.twistMax[i] *= w;
        t.leanSpeed[i] *= w;
        t.leanMax[i] = t.leanMax[i] * Factor() * w;
        t.leanMin[i] *= m;
        t.twistMin[i] *= m;
    }
}

} // namespace

// The remainder of 1000 gives 0 to 999, so the result moves in steps of 0.001 and never reaches 1.
// The counter goes up with the draw and must stay in step with it.
float RandomFraction() {
    ++QN_Util::EngineRandDrawCount2;
    return static_cast<float>(engine::RandomNext() % 1000) * 0.001f;
}

// Bad numbers go to the nearest end: -3 becomes 0 and 40 becomes 35.
std::int32_t ClampSpecies(std::int32_t species) {
    return std::clamp(species, 0, kTreeSpecies - 1);
}

void LoadMiniData() {
    MiniDataReader reader;
    // A file that cannot be read leaves every value as it was; the scaling still runs, as both machines do it.
    if (reader.Open()) {
        ReadVegetation(reader);
    }
    // Works on the table in place, so a run without a freshly read file scales the values already
    // there.
    ScaleSwayByWind();
}

// Resets the values only: loaded models, textures and placed trees stay. Sorting is on again
// afterwards, so ReleaseTrees does nothing until a file switches it off.
void ResetTreeSettings() {
    TreeSettings = {};
    WindHeading = 0;
    WindSpeed = 1;
    TreeSpeciesCount = kTreeSpecies;
    TreeAlphaSort = 1;
    TreeSpeciesNames = {};
    TreeSwayRanges = {};
}
