/*
 * Turns a script's text into a list of actions ordered by step, and later gives steps to the
 * actions that wait for a screen. ParseInputScript takes one line at a time; the readers share one
 * word stream, each going on where the last one stopped, first through the line's opening and then
 * through its action. The first bad line ends the parse with a message and no actions. A waiting
 * action keeps step 0 until ScreenTriggers::Observe writes its step into the list in place,
 * without sorting again, so the list need not be in step order from then on.
 */
#include "program/testmodes/InputScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>

namespace {

// Bounds steps, entries and waits alike, so a step within it plus the longest wait is 20,000,000
// and fits the 32-bit step.
constexpr std::int32_t kLastStep = 10'000'000;
constexpr std::int32_t kFirstScreenState = 5;
constexpr std::int32_t kLastScreenState = 14;
constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;

// The whole word must be the number: "12px" fails because the parse stops before the word's end. A
// number out of range has already been stored in value when false is returned, so a caller must
// not use value after a failure.
bool ReadNumber(std::istringstream& words, std::int32_t low, std::int32_t high, std::int32_t& value) {
    std::string word;
    if (!(words >> word)) {
        return false;
    }
    const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
    return problem == std::errc() && end == word.data() + word.size() && value >= low && value <= high;
}

// A number with the mark right after it, as "8," or "12:".
bool ReadNumberThen(std::istringstream& words, char mark, std::int32_t low, std::int32_t high, std::int32_t& value) {
    std::string word;
    if (!(words >> word) || !word.ends_with(mark)) {
        return false;
    }
    // "12:" is read as "12". A mark alone leaves an empty stream, which ReadNumber refuses, and
    // "12 :" has already failed because its first word lacks the mark.
    std::istringstream number(word.substr(0, word.size() - 1));
    return ReadNumber(number, low, high, value);
}

// The word is used up even when it is not the expected one, so a caller can't try another reading
// after a failure.
bool ReadWord(std::istringstream& words, std::string_view expected) {
    std::string word;
    return (words >> word) && word == expected;
}

// What follows "when": "ScreenState is <value>[, entry <n>], after <k> steps:".
bool ReadScreenTrigger(std::istringstream& words, ScriptAction::ScreenTrigger& trigger) {
    if (!ReadWord(words, "ScreenState") || !ReadWord(words, "is") ||
        !ReadNumberThen(words, ',', kFirstScreenState, kLastScreenState, trigger.screenState)) {
        return false;
    }
    std::string word;
    words >> word;
    // The entry part may be left out, so this word is either "entry" or already "after". Reading
    // one more word after the entry brings both forms to the same check below. "ScreenState is 9,
    // entry 2, after 3 steps:" gives 9, 2 and 3; without the entry part the trigger keeps its
    // default of 1.
    if (word == "entry") {
        if (!ReadNumberThen(words, ',', 1, kLastStep, trigger.entry)) {
            return false;
        }
        words >> word;
    }
    std::string unit;
    return word == "after" && ReadNumber(words, 1, kLastStep, trigger.after) && (words >> unit) &&
           (unit == "steps:" || unit == "step:");
}

// Gives 0 for an unknown or missing name, which ReadAction turns into an error. Case counts, so
// "Left" is unknown.
std::int32_t ButtonNamed(const std::string& name) {
    if (name == "left") {
        return 1;
    }
    if (name == "middle") {
        return 2;
    }
    return name == "right" ? 3 : 0;
}

// Without slashes, backslashes or colons the name can't lead into another folder. An empty name
// passes the character test but fails the length test, which must stay ahead of the call to
// front().
bool IsPlainPngName(const std::string& name) {
    constexpr std::string_view kSuffix = ".png";
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
    return plain && name.size() > kSuffix.size() && name.ends_with(kSuffix) && name.front() != '.';
}

// What is wrong with the action, or nothing.
std::string ReadAction(std::istringstream& words, ScriptAction& action) {
    std::string verb;
    words >> verb;
    if (verb == "move") {
        action.kind = ScriptAction::Kind::Move;
        if (!ReadNumber(words, 0, kScreenWidth - 1, action.x) || !ReadNumber(words, 0, kScreenHeight - 1, action.y)) {
            return "a move needs a point on the screen";
        }
    } else if (verb == "press" || verb == "release") {
        action.kind = verb == "press" ? ScriptAction::Kind::Press : ScriptAction::Kind::Release;
        std::string name;
        words >> name;
        action.button = ButtonNamed(name);
        if (action.button == 0) {
            return "no button \"" + name + "\"";
        }
    } else if (verb == "keydown" || verb == "keyup") {
        action.kind = verb == "keydown" ? ScriptAction::Kind::KeyDown : ScriptAction::Kind::KeyUp;
        // Reads to the line's end because a key's name may hold spaces, as "Left Shift" does.
        // Blanks before the name are skipped, those after it are kept and become part of it.
        std::getline(words >> std::ws, action.name);
        if (action.name.empty()) {
            return "a key needs its name";
        }
    } else if (verb == "type") {
        action.kind = ScriptAction::Kind::Type;
        std::getline(words >> std::ws, action.name);
        if (action.name.empty()) {
            return "a typing needs its text";
        }
    } else if (verb == "capture") {
        action.kind = ScriptAction::Kind::Capture;
        words >> action.name;
        if (!IsPlainPngName(action.name)) {
            return "a capture needs a plain file name ending in .png";
        }
    } else if (verb == "post") {
        action.kind = ScriptAction::Kind::Post;
        words >> action.name;
        if (action.name != "start" && action.name != "surrender") {
            return "a post names start or surrender, not \"" + action.name + "\"";
        }
    } else if (verb == "holders") {
        action.kind = ScriptAction::Kind::Holders;
    } else if (verb == "fates") {
        action.kind = ScriptAction::Kind::Fates;
    } else if (verb == "soldiers") {
        action.kind = ScriptAction::Kind::Soldiers;
    } else if (verb == "close") {
        action.kind = ScriptAction::Kind::Close;
    } else {
        return "no action \"" + verb + "\"";
    }
    std::string rest;
    const bool takesTheRest = action.kind == ScriptAction::Kind::KeyDown || action.kind == ScriptAction::Kind::KeyUp ||
                              action.kind == ScriptAction::Kind::Type;
    // A left-over word is an error rather than ignored: "move 5 6 7" is refused for its "7".
    if (!takesTheRest && (words >> rest)) {
        return "more than the action: \"" + rest + "\"";
    }
    return {};
}

} // namespace

std::optional<std::vector<ScriptAction>> ParseInputScript(std::string_view text, std::string& error) {
    std::vector<ScriptAction> actions;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (std::int32_t number = 1; std::getline(lines, line); ++number) {
        // Lines are split at the line feed alone, so a carriage return would otherwise end up in a
        // key's name or in the typed text.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Indented lines are accepted. Skipped lines still advance the number, so an error names
        // the line as an editor counts it.
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::istringstream words(line.substr(first));
        std::string opening;
        words >> opening;
        ScriptAction action;
        ScriptAction::ScreenTrigger trigger;
        std::string problem;
        if (opening == "when") {
            if (ReadScreenTrigger(words, trigger)) {
                // The trigger is attached when its whole opening has been read; its presence is
                // what marks the action as waiting, while the step stays 0.
                action.trigger = trigger;
            } else {
                problem = "a line begins \"when ScreenState is <5-14>[, entry <n>], after <k> steps:\"";
            }
        } else if (opening != "at" || !ReadNumberThen(words, ':', 1, kLastStep, action.step)) {
            problem = "a line begins \"at <step>:\"";
        }
        if (problem.empty()) {
            problem = ReadAction(words, action);
        }
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        actions.push_back(action);
    }
    // The "when" lines after every "at" line.
    const auto order = [](const ScriptAction& action) { return std::pair(action.trigger.has_value(), action.step); };
    // All waiting actions compare equal, as (true, 0), so the sort must be stable to keep them,
    // and the actions of one step, in line order. Lines at 20, waiting, at 5 come out as 5, 20,
    // waiting.
    std::stable_sort(actions.begin(), actions.end(),
                     [&](const ScriptAction& a, const ScriptAction& b) { return order(a) < order(b); });
    return actions;
}

// Needs a call after every step: a state that comes and goes between two calls is not counted.
void ScreenTriggers::Observe(std::int32_t step, std::int32_t screenState, std::vector<ScriptAction>& actions) {
    if (screenState == last_) {
        return;
    }
    last_ = screenState;
    // A value not met before starts from 0 in the map, so its first entry is 1.
    const std::int32_t entry = ++entries_[screenState];
    for (ScriptAction& action : actions) {
        if (action.trigger && action.trigger->screenState == screenState && action.trigger->entry == entry) {
            // Entry numbers of one state don't repeat, so an action gets its step once. If state 9
            // is entered for the second time after step 40, "entry 2, after 3 steps" becomes step
            // 43. A parsed wait is at least 1, so the step is still to come.
            action.step = step + action.trigger->after;
        }
    }
}
