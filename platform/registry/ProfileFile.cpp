/*
 * Keeps a settings file as a list of raw lines and searches it anew on each read or change; no
 * parsed form is stored. Load and Save carry the list from and to disk, and SetString changes only
 * the list, so a change reaches the file only through Save. Untouched lines keep their text and
 * order through a round trip, while line endings are written as CR LF.
 */
#include "platform/registry/ProfileFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>

namespace platform::registry {
namespace {

bool SameText(std::string_view a, std::string_view b) {
    // The sizes must agree first, because std::equal is given no end for b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper is undefined for most negative values, which a plain char may hold.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// The section a header line opens, or none.
std::optional<std::string_view> Header(std::string_view line) {
    line = Trim(line);
    // The size test comes first because front and back need a non-empty line.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') {
        return std::nullopt;
    }
    return Trim(line.substr(1, line.size() - 2));
}

} // namespace

ProfileFile ProfileFile::Load(const std::filesystem::path& path) {
    ProfileFile file;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        file.lines_.push_back(line);
    }
    return file;
}

bool ProfileFile::Save(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& line : lines_) {
        out << line << "\r\n";
    }
    // A failed open or write leaves the stream in error, so its state after the flush tells of
    // both.
    return static_cast<bool>(out.flush());
}

std::optional<std::string> ProfileFile::GetString(const std::string& section, const std::string& key) const {
    bool inside = false;
    for (const std::string& line : lines_) {
        if (const auto header = Header(line)) {
            inside = SameText(*header, section);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (inside && equals != std::string::npos && SameText(Trim(std::string_view(line).substr(0, equals)), key)) {
            return std::string(Trim(std::string_view(line).substr(equals + 1)));
        }
    }
    return std::nullopt;
}

std::int32_t ProfileFile::GetInt(const std::string& section, const std::string& key, std::int32_t fallback) const {
    const auto text = GetString(section, key);
    if (!text || text->empty()) {
        return fallback;
    }
    std::int32_t value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // The whole text must be used up: "12px" stops early and "99999999999" is out of range, so
    // both give the fallback.
    return error == std::errc() && stop == end ? value : fallback;
}

void ProfileFile::SetString(const std::string& section, const std::string& key, const std::string& value) {
    // Values are one line: a line break would start a key of its own.
    std::string clean = value;
    std::erase_if(clean, [](char c) { return c == '\r' || c == '\n'; });
    const std::string entry = key + "=" + clean;
    bool inside = false;
    std::size_t sectionEnd = lines_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto header = Header(lines_[i])) {
            // The next header ends the section: with "[A]", "x=1", "[B]", a new key for A goes in
            // at index 2, before "[B]".
            if (inside) {
                sectionEnd = i;
                break;
            }
            inside = SameText(*header, section);
            continue;
        }
        const std::size_t equals = lines_[i].find('=');
        if (inside && equals != std::string::npos &&
            SameText(Trim(std::string_view(lines_[i]).substr(0, equals)), key)) {
            lines_[i] = entry;
            return;
        }
    }
    // Not being inside here means that no header matched, since the loop stops before it leaves a
    // matched section.
    if (!inside) {
        lines_.push_back("[" + section + "]");
        sectionEnd = lines_.size();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd), entry);
}

} // namespace platform::registry
