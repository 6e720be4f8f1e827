#pragma once

#include "util/Object.h"

#include <cstdint>
#include <set>

namespace QN_AI {

// A selection of groups by index: the battle view builds one from the player's clicks and every order carries
// one. It holds indices only, so it stays valid as a value wherever it travels. For now it is the empty
// selection with its class record: the group operations, the primary group and the stream form arrive with
// the battle state's orders.
class SelectList : public QN_Util::Object {
public:
    static constexpr QN_Util::ClassInfo classInfo{&QN_Util::Object::classInfo, "SelectList"};

    const QN_Util::ClassInfo* GetClassInfo() const override;

    bool IsEmpty() const { return groups_.empty(); }

private:
    std::set<std::int32_t> groups_;
};

} // namespace QN_AI
