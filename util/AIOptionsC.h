#pragma once

#include "util/Object.h"
#include "util/RefPtr.h"

#include <cstdint>

namespace QN_AI {

// The options record as far as the utility library reads it. The player's settings, their defaults and
// their stream form belong to the game-data library's full record.
class AIOptionsC : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "AIOptionsC"};

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }

    // Non-zero: the high-resolution texture folders are used.
    std::uint8_t highResTextures = 1;
};

// The one options record; null until start-up creates it.
extern QN_Util::RefPtr<AIOptionsC> TheOptions;

int RegisterClass_AIOptionsC();

} // namespace QN_AI
