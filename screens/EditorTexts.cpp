/*
 * Converts the editor's victory and briefing texts to and from keyed sections, with side 0 for
 * Allied and side 1 for Axis. Writing stops at the first line that fails. Reading looks up each
 * text through TextOf, which treats a missing key and a "0" alike, and copies results out only
 * when the set is complete. The file loaders parse into a temporary parser and pass it to the same
 * reader.
 */
#include "screens/EditorTexts.h"

#include "gamedata/NumberedKeys.h"

#include <algorithm>

namespace screens {
namespace {

using QN_Util::ParserValue;
using QN_Util::String;

constexpr const char* kDefaultVictoryTextFile = "Data\\Base\\VictoryText.txt";
// The position is the outcome index in VictoryTexts, for reading and writing alike. Reordering the
// names would attach texts to the wrong outcomes.
constexpr std::array<const char*, kVictoryOutcomes> kVictoryKeys = {"MAJOR_VICTORY", "MINOR_VICTORY", "DRAW",
                                                                    "MINOR_DEFEAT", "MAJOR_DEFEAT"};
constexpr const char* kBriefingSection = "BRIEFING_TEXT";

// The text of the key in the section, or null when either is missing or the text reads "0".
const String* TextOf(QN_Util::ParserClass& file, const String& section, const String& key) {
    QN_Util::ParserKey* found = file.FindKey(section);
    const ParserValue* value = found != nullptr ? found->FindValue(key) : nullptr;
    // The pointer leads into the parser's own value, so it must not outlive the parser; the
    // readers copy the text.
    return value != nullptr && value->text != String("0") ? &value->text : nullptr;
}

String BriefingKey(std::size_t side) {
    return RV_GameSystem::NumberedName("BRIEFING_", static_cast<std::int32_t>(side));
}

} // namespace

bool IsWritableText(const String& text) {
    return text.Text().find_first_of(u"\"\r\n") == std::u16string::npos;
}

bool WriteVictoryTexts(QN_Util::KeyFileWriter& writer, const VictoryTexts& texts) {
    for (std::size_t side = 0; side < kEditorSides; ++side) {
        if (!writer.WriteSection(RV_GameSystem::NumberedName("VICTORY_", static_cast<std::int32_t>(side)))) {
            // Lines already written are not taken back, so after a failure the output may hold
            // part of a section.
            return false;
        }
        for (std::size_t k = 0; k < kVictoryOutcomes; ++k) {
            if (!writer.WriteText(kVictoryKeys[k], texts[side][k])) {
                return false;
            }
        }
        if (!writer.EndLine()) {
            return false;
        }
    }
    return true;
}

bool WriteBriefingTexts(QN_Util::KeyFileWriter& writer, const BriefingTexts& texts) {
    // The && chain fixes the order of the lines and skips the rest after a failure.
    return writer.WriteSection(kBriefingSection) && writer.WriteText(BriefingKey(0), texts[0]) &&
           writer.WriteText(BriefingKey(1), texts[1]) && writer.EndLine();
}

bool ReadVictoryTexts(QN_Util::ParserClass& file, VictoryTexts& texts) {
    // Texts are gathered here first, so a key missing halfway cannot leave the caller with a
    // mixture.
    VictoryTexts read;
    for (std::size_t side = 0; side < kEditorSides; ++side) {
        const String section = RV_GameSystem::NumberedName("VICTORY_", static_cast<std::int32_t>(side));
        for (std::size_t k = 0; k < kVictoryOutcomes; ++k) {
            const String* text = TextOf(file, section, kVictoryKeys[k]);
            if (text == nullptr) {
                return false;
            }
            read[side][k] = *text;
        }
    }
    texts = read;
    return true;
}

bool ReadBriefingTexts(QN_Util::ParserClass& file, BriefingTexts& texts) {
    // Clearing comes before the lookups, so a failed read leaves empty briefings, not those of an
    // earlier battle.
    texts = {};
    const String* allied = TextOf(file, kBriefingSection, BriefingKey(0));
    const String* axis = TextOf(file, kBriefingSection, BriefingKey(1));
    if (allied == nullptr || axis == nullptr) {
        return false;
    }
    // The smaller of length and limit is taken, so a short text is copied whole.
    texts = {allied->Mid(0, std::min(allied->Length(), kMaxBriefingLength)),
             axis->Mid(0, std::min(axis->Length(), kMaxBriefingLength))};
    return true;
}

bool LoadVictoryTextsFromFile(const String& path, VictoryTexts& texts) {
    QN_Util::ParserClass file;
    return file.ParseFile(path) && ReadVictoryTexts(file, texts);
}

bool LoadDefaultVictoryTexts(VictoryTexts& texts) {
    return LoadVictoryTextsFromFile(kDefaultVictoryTextFile, texts);
}

} // namespace screens
