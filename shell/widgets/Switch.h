#pragma once

#include "shell/widgets/Gadget.h"

namespace QN_UI {

// A two-state toggle with enabled and disabled looks; a completed click flips it in the next update.
class Switch : public Gadget {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Gadget::classInfo, "Switch"};
    enum : std::int32_t { StateOff, StateOn, StateOffDisabled, StateOnDisabled, StateCount };

    Switch() { SetStateCount(StateCount); }

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Update(float seconds) override;
};

} // namespace QN_UI
