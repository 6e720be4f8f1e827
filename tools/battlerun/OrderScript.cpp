/*
 * Turns the text of an order file into an OrderScript and writes orders and forces back as lines
 * of the same form. ReadOrderScript loads the bytes, ParseOrderScript cuts them into lines and
 * words, and a LineReader checks each line and stores it, carrying the last step and the start
 * from line to line. Faults travel up as text, an empty string meaning none, and gain the line
 * number and then the path on the way. The table kVerbs serves both directions, so names read and
 * names written agree.
 */
#include "tools/battlerun/OrderScript.h"

#include "battle/records/BattleLimits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace battlerun {
namespace {

// Bounds that no battle reaches: a number beyond them is a typing mistake, never a wish.
constexpr std::int32_t kLastStep = 10'000'000;
constexpr std::int32_t kPlayerSlots = 2;
constexpr float kFarthest = 100'000.0f;
constexpr std::size_t kMostOrders = 100'000;
// Group database rows are far fewer; a larger one is a typing mistake.
constexpr std::int32_t kLastGroupType = 100'000;

// One order word and the modes it takes. A mode's index in the array is the number stored in
// ScriptedOrder::kind.
struct VerbName {
    std::string_view name;
    OrderVerb verb;
    // The modes in `kind` order.
    std::array<std::string_view, 4> modes;
};

// Empty names fill the unused places. The same word can stand at different places: "smoke" is kind
// 1 for an attack but kind 2 for a support call, so a kind means nothing without its verb. Moving
// an entry changes the numbers that parsed orders carry.
constexpr std::array<VerbName, 4> kVerbs{{
    {"move", OrderVerb::Move, {"assault", "march", "caution", "deploy"}},
    {"defend", OrderVerb::Defend, {"defend", "ambush", "hide", ""}},
    {"attack", OrderVerb::Attack, {"fire", "smoke", "", ""}},
    {"support", OrderVerb::Support, {"barrage", "strike", "smoke", ""}},
}};
// Must stay the index of "deploy" among the modes of "move", as IsDeploy compares against it.
constexpr std::int32_t kDeployKind = 3;

// Counting the carriage return as a blank lets files with Windows line ends read the same. The
// words are views into the line, so the text must outlive them, and no word is empty.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t begin = line.find_first_not_of(" \t\r", at);
        if (begin == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find_first_of(" \t\r", begin), line.size());
        words.push_back(line.substr(begin, end - begin));
        at = end;
    }
    return words;
}

// The whole word has to be a number within the bounds: "12x" fails because reading stops before
// its end, and a value too large for 32 bits fails through the error code. A leading plus is
// refused too, as from_chars does not take one.
std::optional<std::int32_t> Whole(std::string_view word, std::int32_t least, std::int32_t most) {
    std::int32_t value = 0;
    const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (failure != std::errc() || end != word.data() + word.size() || value < least || value > most) {
        return std::nullopt;
    }
    return value;
}

// from_chars also reads "inf" and "nan", hence the test for a finite value. It ignores the locale,
// so the decimal sign is a point on every machine.
std::optional<float> Coordinate(std::string_view word) {
    float value = 0.0f;
    const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (failure != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
        std::fabs(value) > kFarthest) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<std::int32_t>> Groups(std::string_view word) {
    std::vector<std::int32_t> groups;
    std::size_t at = 0;
    // Running up to and including the size makes a trailing comma a fault. "3,7" gives 3 from 0 to
    // 1 and 7 from 2 to 3, then stops at 4; "3," comes round once more at 2 with an empty piece,
    // which Whole refuses. An empty word fails the same way.
    while (at <= word.size()) {
        const std::size_t end = std::min(word.find(',', at), word.size());
        const std::optional<std::int32_t> group = Whole(word.substr(at, end - at), 0, battle::kMaxGroups - 1);
        if (!group || groups.size() == static_cast<std::size_t>(battle::kMaxGroups)) {
            return std::nullopt;
        }
        groups.push_back(*group);
        at = end + 1;
    }
    return groups;
}

bool IsDeploy(const ScriptedOrder& order) {
    return order.verb == OrderVerb::Move && order.kind == kDeployKind;
}

// Reads the lines of one script in file order: Read for each line that has words, then Finish
// once. It writes straight into the script it was given, so after a fault that script holds just
// the lines before it.
class LineReader {
public:
    explicit LineReader(OrderScript& script) : script_(script) {}

    // The fault of a script read to its end: deploys need a start after them. Without a start line the battle
    // starts at step 0, before every order.
    std::string Finish() {
        if (started_) {
            return {};
        }
        for (const ScriptedOrder& order : script_.orders) {
            if (IsDeploy(order)) {
                error_line = order.line;
                return "a deploy needs a start line after it";
            }
        }
        // Inserted at the front because the orders are kept by rising step, and the battle must
        // start before an order that is itself at step 0.
        script_.orders.insert(script_.orders.begin(), ScriptedOrder{});
        return {};
    }

    // Set by Finish when it finds a fault, to the first deploy's line, as the end of the file is
    // no useful place to point at.
    std::int32_t error_line = 0;

    // The line's fault, or empty when it was read.
    std::string Read(const std::vector<std::string_view>& words, std::int32_t line) {
        if (words[0] == "force") {
            return ReadForce(words);
        }
        const std::optional<std::int32_t> step = Whole(words[0], 0, kLastStep);
        if (!step) {
            return "the step is not a whole number from 0 to " + std::to_string(kLastStep);
        }
        // Equal steps are allowed and keep their order in the file; a smaller one is refused, so
        // the stored orders need no sorting.
        if (*step < lastStep_) {
            return "step " + std::to_string(*step) + " comes after step " + std::to_string(lastStep_);
        }
        lastStep_ = *step;
        if (words.size() == 2 && words[1] == "start") {
            return ReadStart(*step, line);
        }
        if (words.size() == 2 && (words[1] == "pause" || words[1] == "unpause")) {
            ScriptedOrder pause;
            pause.step = *step;
            pause.line = line;
            pause.verb = words[1] == "pause" ? OrderVerb::Pause : OrderVerb::Unpause;
            script_.orders.push_back(pause);
            return {};
        }
        if (words.size() < 4) {
            return "expected <step> start, or <step> <player> <order> <mode> <groups> <target>";
        }
        ScriptedOrder order;
        order.step = *step;
        order.line = line;
        const std::optional<std::int32_t> player = Whole(words[1], 0, kPlayerSlots - 1);
        if (!player) {
            return "the player is 0 or 1, not \"" + std::string(words[1]) + "\"";
        }
        order.player = *player;
        std::string fault = ReadVerbAndMode(words[2], words[3], order);
        // The targets are read second because what they may be depends on the verb: a support call
        // takes no groups, and a group as target is for attacks.
        if (fault.empty()) {
            fault = ReadTargets({words.begin() + 4, words.end()}, order);
        }
        if (!fault.empty()) {
            return fault;
        }
        // The place in the file decides, not the step: a deploy written below the start line is
        // refused even when both have the same step.
        if (IsDeploy(order) && started_) {
            return "a deploy comes before the start line";
        }
        if (script_.orders.size() == kMostOrders) {
            return "more than " + std::to_string(kMostOrders) + " orders";
        }
        script_.orders.push_back(std::move(order));
        return {};
    }

private:
    // Reads "force 1 12x3 7x1" as player 1 with three groups of type 12 and one of type 7. A
    // player has at most one such line, and one that names no groups is accepted and stored as an
    // empty force.
    std::string ReadForce(const std::vector<std::string_view>& words) {
        const std::optional<std::int32_t> player =
            words.size() >= 2 ? Whole(words[1], 0, kPlayerSlots - 1) : std::nullopt;
        if (!player) {
            return "expected force <player 0 or 1> <type>x<count> ...";
        }
        for (const ScriptedForce& named : script_.forces) {
            if (named.player == *player) {
                return "a second force for player " + std::to_string(*player);
            }
        }
        ScriptedForce force{*player, {}};
        for (auto word = words.begin() + 2; word != words.end(); ++word) {
            // Splits at the first "x", so "1x2x3" leaves "2x3" as the count, which is no whole
            // number and is refused.
            const std::size_t times = word->find('x');
            const std::optional<std::int32_t> type =
                times != std::string_view::npos ? Whole(word->substr(0, times), 0, kLastGroupType) : std::nullopt;
            const std::optional<std::int32_t> count =
                times != std::string_view::npos ? Whole(word->substr(times + 1), 1, battle::kMaxGroups) : std::nullopt;
            if (!type || !count) {
                return "a bought group is <type>x<count>, count 1 to " + std::to_string(battle::kMaxGroups) +
                       ", not \"" + std::string(*word) + "\"";
            }
            force.groups.push_back({*type, *count});
        }
        script_.forces.push_back(std::move(force));
        return {};
    }

    std::string ReadStart(std::int32_t step, std::int32_t line) {
        if (started_) {
            return "a second start";
        }
        started_ = true;
        // The verb is not set, so this relies on a fresh ScriptedOrder being a start, as the order
        // that Finish inserts does.
        ScriptedOrder start;
        start.step = step;
        start.line = line;
        script_.orders.push_back(start);
        return {};
    }

    static std::string ReadVerbAndMode(std::string_view verb, std::string_view mode, ScriptedOrder& order) {
        for (const VerbName& known : kVerbs) {
            if (known.name != verb) {
                continue;
            }
            order.verb = known.verb;
            for (std::size_t k = 0; k < known.modes.size(); ++k) {
                // The test for an empty name keeps the filler places of the table from counting as
                // modes.
                if (!known.modes[k].empty() && known.modes[k] == mode) {
                    order.kind = static_cast<std::int32_t>(k);
                    return {};
                }
            }
            // Appended piece by piece: g++ 12 warns wrongly on this chain of additions of temporaries.
            std::string fault = "\"";
            return fault.append(mode).append("\" is no mode of ").append(verb);
        }
        return "unknown order \"" + std::string(verb) + "\" (move, defend, attack, support)";
    }

    // Takes its own copy of the words, as it strips the optional ones from the end until three
    // remain. For "3,7 1200 800 y 15 append" it drops "append", reads the height 15 from the last
    // of five words and cuts to "3,7", "1200" and "800". The optional words therefore have to come
    // in that order.
    static std::string ReadTargets(std::vector<std::string_view> words, ScriptedOrder& order) {
        if (!words.empty() && words.back() == "append") {
            order.append = true;
            words.pop_back();
        }
        if (words.size() == 5 && words[3] == "y") {
            order.y = Coordinate(words[4]);
            if (!order.y) {
                return "the height is a finite number of map units";
            }
            words.resize(3);
        }
        if (words.size() != 3) {
            return "expected <groups> and a target of two words, then at most a height and \"append\"";
        }
        if (order.verb == OrderVerb::Support) {
            // The dash holds the place of the groups, so the target is in the same position for
            // each verb. The group list stays empty, and FormatOrderLine writes such a list as a
            // dash again.
            if (words[0] != "-") {
                return "a support call names no groups: \"-\"";
            }
        } else {
            std::optional<std::vector<std::int32_t>> groups = Groups(words[0]);
            if (!groups) {
                return "the groups are indices 0 to " + std::to_string(battle::kMaxGroups - 1) +
                       " joined by commas, not \"" + std::string(words[0]) + "\"";
            }
            order.groups = std::move(*groups);
        }
        if (words[1] == "group") {
            if (order.verb != OrderVerb::Attack) {
                return "only an attack aims at a group";
            }
            // Checks just the range; whether the battle has that group is for CheckOrderGroups to
            // find out.
            const std::optional<std::int32_t> group = Whole(words[2], 0, battle::kMaxGroups - 1);
            if (!group) {
                return "the target group is an index from 0 to " + std::to_string(battle::kMaxGroups - 1);
            }
            order.target_group = *group;
            return {};
        }
        const std::optional<float> x = Coordinate(words[1]);
        const std::optional<float> z = Coordinate(words[2]);
        if (!x || !z) {
            return "the target is two finite numbers of map units";
        }
        order.x = *x;
        order.z = *z;
        return {};
    }

    OrderScript& script_;
    std::int32_t lastStep_ = 0;
    bool started_ = false;
};

} // namespace

// Writes the form that LineReader reads: step 40, player 0, a move of kind 1, groups 3 and 7 and
// the point 1200, 800 give "40 0 move march 3,7 1200 800". A start or a pause ends after its word,
// having no player or target.
std::string FormatOrderLine(const ScriptedOrder& order) {
    std::string line = std::to_string(order.step) + " ";
    switch (order.verb) {
        case OrderVerb::Start:
            return line + "start";
        case OrderVerb::Pause:
            return line + "pause";
        case OrderVerb::Unpause:
            return line + "unpause";
        default:
            break;
    }
    // The search result is used without a test for the end, so each verb that gets past the switch
    // needs a row in kVerbs. A kind outside 0 to 3 makes `at` throw.
    const VerbName& verb =
        *std::find_if(kVerbs.begin(), kVerbs.end(), [&](const VerbName& known) { return known.verb == order.verb; });
    line += std::to_string(order.player) + " " + std::string(verb.name) + " " +
            std::string(verb.modes.at(static_cast<std::size_t>(order.kind))) + " ";
    std::string groups;
    for (const std::int32_t group : order.groups) {
        if (!groups.empty()) {
            groups += ',';
        }
        groups += std::to_string(group);
    }
    line += groups.empty() ? "-" : groups;
    if (order.target_group >= 0) {
        line += " group " + std::to_string(order.target_group);
    } else {
        // Nine significant digits give back the same float.
        char point[64];
        std::snprintf(point, sizeof point, " %.9g %.9g", static_cast<double>(order.x), static_cast<double>(order.z));
        line += point;
        if (order.y) {
            std::snprintf(point, sizeof point, " y %.9g", static_cast<double>(*order.y));
            line += point;
        }
    }
    return order.append ? line + " append" : line;
}

// Gives back the line ReadForce takes, such as "force 1 12x3".
std::string FormatForceLine(const ScriptedForce& force) {
    std::string line = "force " + std::to_string(force.player);
    for (const battle::BoughtGroups& bought : force.groups) {
        line += " " + std::to_string(bought.row) + "x" + std::to_string(bought.count);
    }
    return line;
}

// Works on a script of its own and moves it out at the very end, so the caller's script is
// unchanged when a line fails.
bool ParseOrderScript(std::string_view text, OrderScript& script, std::string& error) {
    OrderScript read;
    LineReader reader(read);
    std::int32_t line = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view content = text.substr(at, end - at);
        at = end + 1;
        // Counted before empty lines are skipped, so the numbers in messages match those an editor
        // shows.
        ++line;
        // A "#" anywhere in a line starts a remark that runs to its end; a line with nothing
        // before it has no words and is skipped.
        const std::vector<std::string_view> words = Words(content.substr(0, content.find('#')));
        if (words.empty()) {
            continue;
        }
        const std::string fault = reader.Read(words, line);
        if (!fault.empty()) {
            error = "line " + std::to_string(line) + ": " + fault;
            return false;
        }
    }
    const std::string fault = reader.Finish();
    if (!fault.empty()) {
        error = "line " + std::to_string(reader.error_line) + ": " + fault;
        return false;
    }
    script = std::move(read);
    return true;
}

bool ReadOrderScript(const std::string& path, OrderScript& script, std::string& error) {
    // A folder opens like a file and fails only on reading: it is named for what it is. The bytes are read without
    // a stream, whose read errors would throw.
    std::error_code statusError;
    // With the error code given, a path that cannot be looked up counts as no folder instead of
    // throwing, and the opening below then reports it.
    if (std::filesystem::is_directory(path, statusError)) {
        error = path + " is a folder, not an order file";
        return false;
    }
    // unique_ptr does not call its deleter on null, so a failed opening is not closed.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::string text;
    bool read = file != nullptr;
    while (read) {
        char block[4096];
        const std::size_t count = std::fread(block, 1, sizeof block, file.get());
        text.append(block, count);
        // A short block means the end or an error, which ferror tells apart below. A file of
        // exactly 4096 bytes takes a second read, which returns 0 and ends the loop.
        read = count == sizeof block;
    }
    if (file == nullptr || std::ferror(file.get()) != 0) {
        error = "cannot read " + path;
        return false;
    }
    if (!ParseOrderScript(text, script, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace battlerun
