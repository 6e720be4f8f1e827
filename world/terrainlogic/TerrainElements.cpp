/*
 * Fills the grid's element table from a tab-separated text file. Lines are skipped up to one that
 * starts with '&'; after it each line that is not blank fills the next element, a name followed by
 * its numbers, until a line starting with '#', the end of the file or a full table. Elements the
 * file does not reach keep their old contents.
 */
#include "world/terrainlogic/TerrainLogicGrid.h"

#include "platform/debug/DebugOutput.h"
#include "platform/fs/TextFile.h"
#include "util/ScanText.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t kMaxLineLength = 999;
constexpr std::size_t kMaxNameLength = 49;

// The next tab-separated field from `at`: white space before it is skipped (so consecutive tabs make no empty
// field); it ends at a tab, a carriage return or the line's end; double quotes are dropped and keep tabs inside.
std::string NextField(std::string_view line, std::size_t& at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) {
        ++at;
    }
    std::string field;
    bool quoted = false;
    for (; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            // A quoted a, tab, b comes out as one field of three characters; an unclosed quote
            // takes in tabs up to the line's end.
            quoted = !quoted;
        } else if (c == '\r' || (c == '\t' && !quoted)) {
            break;
        } else {
            field += c;
        }
    }
    return field;
}

std::int32_t FieldValue(const std::string& field) {
    std::size_t position = 0;
    return QN_Util::ScanDecimal(field, position).value_or(0);
}

} // namespace

bool TerrainLogicGrid::LoadElements(const char* fileName) {
    platform::fs::TextFile file;
    if (!file.Open(fileName, platform::fs::Origin::Program)) {
        return false;
    }
    bool started = false;
    std::size_t next = 0;
    std::string line;
    while (next < elements_.size() && file.ReadLine(line)) {
        line.resize(std::min(line.size(), kMaxLineLength));
        // Tested before `started`, so a '#' line ends the load even ahead of the '&' line.
        if (!line.empty() && line[0] == '#') {
            break;
        }
        if (!started) {
            started = !line.empty() && line[0] == '&';
            continue;
        }
        if (line.empty() || line[0] == '\r') {
            continue;
        }
        TerrainElement& element = elements_[next++];
        std::size_t at = 0;
        const std::string name = NextField(line, at).substr(0, kMaxNameLength);
        // Cleared first so that no tail of a longer old name remains.
        element.name.fill('\0');
        std::copy(name.begin(), name.end(), element.name.begin());
        platform::debug::DebugOutput(name + "\n");
        for (std::int32_t& value : element.values) {
            value = FieldValue(NextField(line, at));
        }
    }
    return false;
}
