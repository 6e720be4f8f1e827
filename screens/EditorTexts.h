#pragma once

#include "screens/EditorBattle.h"
#include "util/KeyFileWriter.h"
#include "util/ParserClass.h"

namespace screens {

// The battle editor's victory and briefing texts in battle files and in "Data\Base\VictoryText.txt". Unlike the
// game's battle reader, the editor keeps each side's victory texts in that side's own outcome order and takes a
// text reading exactly "0" as missing.

// The briefings as long as the game keeps them, so that a battle opened and saved again loses nothing.
inline constexpr int kMaxBriefingLength = 1024;

// Whether the text can stand between the double quotes of a battle file: no double quote, no line break.
bool IsWritableText(const QN_Util::String& text);

// The sections "VICTORY_0" and "VICTORY_1", and "BRIEFING_TEXT", each followed by an empty line; false when a
// line could not be written (a text holding a double quote or a line break is refused whole).
bool WriteVictoryTexts(QN_Util::KeyFileWriter& writer, const VictoryTexts& texts);
bool WriteBriefingTexts(QN_Util::KeyFileWriter& writer, const BriefingTexts& texts);

// True, taking all ten texts, only when every key is there and none reads "0"; otherwise nothing changes.
bool ReadVictoryTexts(QN_Util::ParserClass& file, VictoryTexts& texts);
// Empties both briefings, then takes both, each cut to kMaxBriefingLength, when both keys are there and neither
// reads "0"; true when they were taken.
bool ReadBriefingTexts(QN_Util::ParserClass& file, BriefingTexts& texts);

// The ten texts of the file; false, changing nothing, when it cannot be parsed or lacks a text.
bool LoadVictoryTextsFromFile(const QN_Util::String& path, VictoryTexts& texts);
// The defaults every new battle starts with, from "Data\Base\VictoryText.txt".
bool LoadDefaultVictoryTexts(VictoryTexts& texts);

} // namespace screens
