#include "program/testmodes/InputScript.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

constexpr std::int32_t kLastStep = 10'000'000;
constexpr std::int32_t kScreenWidth = 1024;
constexpr std::int32_t kScreenHeight = 768;

bool ReadNumber(std::istringstream& words, std::int32_t low, std::int32_t high, std::int32_t& value) {
    std::string word;
    if (!(words >> word)) {
        return false;
    }
    const auto [end, problem] = std::from_chars(word.data(), word.data() + word.size(), value);
    return problem == std::errc() && end == word.data() + word.size() && value >= low && value <= high;
}

std::int32_t ButtonNamed(const std::string& name) {
    if (name == "left") {
        return 1;
    }
    if (name == "middle") {
        return 2;
    }
    return name == "right" ? 3 : 0;
}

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
        std::getline(words >> std::ws, action.name);
        if (action.name.empty()) {
            return "a key needs its name";
        }
    } else if (verb == "type") {
        action.kind = ScriptAction::Kind::Text;
        std::getline(words >> std::ws, action.name);
        if (action.name.empty()) {
            return "a type needs its text";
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
    } else if (verb == "close") {
        action.kind = ScriptAction::Kind::Close;
    } else {
        return "no action \"" + verb + "\"";
    }
    std::string rest;
    const bool restOfLine = action.kind == ScriptAction::Kind::KeyDown || action.kind == ScriptAction::Kind::KeyUp ||
                            action.kind == ScriptAction::Kind::Text;
    if (!restOfLine && (words >> rest)) {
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
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        std::istringstream words(line.substr(first));
        std::string at;
        std::string step;
        ScriptAction action;
        words >> at >> step;
        std::istringstream stepWord(step.ends_with(':') ? step.substr(0, step.size() - 1) : std::string());
        std::string problem;
        if (at != "at" || !ReadNumber(stepWord, 1, kLastStep, action.step)) {
            problem = "a line begins \"at <step>:\"";
        } else {
            problem = ReadAction(words, action);
        }
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        actions.push_back(action);
    }
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.step < b.step; });
    return actions;
}
