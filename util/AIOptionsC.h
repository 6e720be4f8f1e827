#pragma once

#include "util/Installed.h"
#include "util/Object.h"
#include "util/RefPtr.h"

namespace QN_AI {

// The options record as far as the utility library reads it. The player's settings, their defaults and
// their stream form belong to the game-data library's full record.
class AIOptionsC : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "AIOptionsC"};

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }

    // The high-resolution texture folders are used.
    bool highResTextures = true;
};

// The one options record: start-up creates it and installs it here, and holds a reference of its own while it is
// installed; empty until then.
inline QN_Util::Installed<AIOptionsC, QN_Util::RefPtr<AIOptionsC>> TheOptions;

int RegisterClass_AIOptionsC();

} // namespace QN_AI
