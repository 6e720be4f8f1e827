#pragma once

#include "util/ParserKey.h"
#include "util/ParserValue.h"
#include "util/String.h"

#include <forward_list>

namespace QN_Util {

// Reads keyed text files: [Key] lines open sections, "name = value" lines fill the section opened last,
// lines starting with '#' and blank lines are skipped. Lines of any length are read whole, in code page
// 1252; no line ending reaches a name or a text. Keys are kept newest first, so of two keys with one name
// the one read last is found. Every problem is a line of debugger output; none stops the parse.
class ParserClass {
public:
    ParserClass() = default;
    ParserClass(const ParserClass&) = delete;
    ParserClass& operator=(const ParserClass&) = delete;
    virtual ~ParserClass() = default;

    void Clear();
    // Adds the file's keys to those already held. False when the file cannot be opened.
    bool ParseFile(const String& fileName);
    bool IsLoaded() const { return loaded_; }

    // Selects the first key named exactly `name`; false, with no key selected, when there is none.
    bool SetKey(const String& name);
    // The first value named exactly `name` in the selected key, or null.
    ParserValue* GetValue(const String& name);

    ParserKey& AddKey(const String& name);
    ParserKey* FindKey(const String& name);
    int GetKeyCount() const { return keyCount_; }
    // Every key, newest first (the order FindKey searches).
    std::forward_list<ParserKey>& GetKeys() { return keys_; }

    // Sends the message to the debugger output.
    virtual void Log(const String& message);

private:
    void ParseLine(const String& line, const String& fileName, ParserKey*& receivingKey);

    std::forward_list<ParserKey> keys_;
    int keyCount_ = 0;
    ParserKey* currentKey_ = nullptr;
    bool loaded_ = false;
};

} // namespace QN_Util
