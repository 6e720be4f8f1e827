#pragma once

#include "shell/widgets/Gadget.h"

namespace QN_UI {

// A push button whose picture follows the mouse.
class Button : public Gadget {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Gadget::classInfo, "Button"};
    enum : std::int32_t { StateNormal, StatePressed, StateHovered, StateDisabled, StateSpare, StateCount };

    Button() { SetStateCount(StateCount); }

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }
    void Update(float seconds) override;
};

} // namespace QN_UI
