/*
 * Reads a keyed text file line by line into a list of keys and answers lookups in it. ParseFile
 * trims each line and hands it to ParseLine, which opens a key or adds a value to the key opened
 * last in that file. Lookup takes two steps: SetKey selects a key, then GetValue searches in it.
 * The selected key and the receiving key are pointers into the list; they stay valid while keys
 * are added, until Clear empties it.
 */
#include "util/ParserClass.h"

#include "platform/debug/DebugOutput.h"
#include "platform/fs/TextFile.h"
#include "util/ScanText.h"

#include <algorithm>
#include <string>

namespace QN_Util {
namespace {

// `start` must not lie past the end of the text, or substr throws, and `end` must not lie before
// `start`.
String Part(std::u16string_view text, std::size_t start, std::size_t end) {
    return String(std::u16string(text.substr(start, end - start)));
}

} // namespace

void ParserClass::Clear() {
    keys_.clear();
    keyCount_ = 0;
    // The selection points into the list just emptied, so it has to go with it.
    currentKey_ = nullptr;
    loaded_ = false;
}

bool ParserClass::ParseFile(const String& fileName) {
    platform::fs::TextFile file;
    if (!file.Open(fileName.ToChars())) {
        Log("ParserClass::ParseFile() - Could not open file " + fileName + ".\n");
        // Keys read from earlier files stay held; only the flag drops.
        loaded_ = false;
        return false;
    }
    // Value lines before this file's first key line belong to no key, whatever keys are held already.
    ParserKey* receivingKey = nullptr;
    std::string line;
    while (file.ReadLine(line)) {
        // A line feed never arrives here, and a carriage return only from a line that ends in several.
        const std::size_t end = line.find_last_not_of('\r');
        // In a line of nothing but carriage returns the search finds no character, and the line
        // becomes empty.
        line.resize(end == std::string::npos ? 0 : end + 1);
        ParseLine(String(line.c_str()), fileName, receivingKey);
    }
    loaded_ = true;
    return true;
}

void ParserClass::ParseLine(const String& line, const String& fileName, ParserKey*& receivingKey) {
    const std::u16string_view text = line.Text();
    std::size_t at = SkipCSpace(text, 0);
    if (at == text.size() || text[at] == u'#') {
        return;
    }
    if (text[at] == u'[') {
        // Without a closing bracket the name runs to the end of the line: "[Unit" opens the key
        // Unit. Blanks inside the brackets stay part of the name.
        const std::size_t close = std::min(text.find(u']', at + 1), text.size());
        receivingKey = &AddKey(Part(text, at + 1, close));
        return;
    }
    // The name ends at white space or '=', so "speed=10" and "speed = 10" both give the name
    // speed.
    const std::size_t nameStart = at;
    while (at < text.size() && !IsCSpace(text[at]) && text[at] != u'=') {
        ++at;
    }
    const String name = Part(text, nameStart, at);
    at = SkipCSpace(text, at);
    // A missing equals sign is reported, but the line still goes on to the key check below.
    if (at == text.size() || text[at] != u'=') {
        Log("ParserClass::ParseFile (" + fileName + ") - Value with no equals sign: " + name + ".\n");
    }
    // The value starts after the '=' or, when it is missing, after whatever stands in its place.
    const String valueText = Part(text, std::min(at + 1, text.size()), text.size());
    if (receivingKey == nullptr) {
        Log("ParserClass::ParseFile(" + fileName + ") - Value with no key: " + valueText + ".\n");
        return;
    }
    receivingKey->AddValue().SetText(name, valueText);
}

bool ParserClass::SetKey(const String& name) {
    currentKey_ = FindKey(name);
    if (currentKey_ == nullptr) {
        Log("ParserClass::SetKey() - Could not find key " + name + ".\n");
        return false;
    }
    return true;
}

ParserValue* ParserClass::GetValue(const String& name) {
    if (currentKey_ == nullptr) {
        Log("ParserClass::GetValue() - No key set on value: " + name + ".\n");
        return nullptr;
    }
    ParserValue* value = currentKey_->FindValue(name);
    if (value == nullptr) {
        Log("ParserClass::GetValue() - Could not find value " + name + ".\n");
    }
    return value;
}

// A repeated name gets a key of its own; nothing is merged into the earlier one.
ParserKey& ParserClass::AddKey(const String& name) {
    ++keyCount_;
    ParserKey& key = keys_.emplace_front();
    key.name = name;
    return key;
}

ParserKey* ParserClass::FindKey(const String& name) {
    const auto found = std::find_if(keys_.begin(), keys_.end(), [&](const ParserKey& key) { return key.name == name; });
    return found == keys_.end() ? nullptr : &*found;
}

void ParserClass::Log(const String& message) {
    platform::debug::DebugOutput(message.ToChars());
}

} // namespace QN_Util
