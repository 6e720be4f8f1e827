#pragma once

#include "shell/widgets/Switch.h"

#include <vector>

namespace QN_UI {

// A group of options of which one is selected: each option is a Switch that the group builds from its own four
// template pictures and drives itself. `state` is the selected option's number. The selected option shows "on" and is
// disabled, so only the others can be clicked.
class Radio : public Gadget {
public:
    static constexpr QN_Util::ClassInfo classInfo{&Gadget::classInfo, "Radio"};
    static constexpr std::uint32_t kTemplateCount = 4;

    Radio() { stateBitmaps.resize(kTemplateCount); }

    const QN_Util::ClassInfo* GetClassInfo() const override { return &classInfo; }

    std::uint32_t GetStateCount() const override { return static_cast<std::uint32_t>(options.size()); }
    void SetStateCount(std::uint32_t count) override;
    void Disable() override;
    void Enable() override;
    void ResetInputState() override;
    void Hide() override;
    void Show() override;
    void MuteSound() override;
    void UnmuteSound() override;
    void Render() override;
    void Update(float seconds) override;
    void OnMouseMove(GadgetPoint point) override;
    void OnLeftDown() override;
    void OnLeftUp() override;
    void OnRightDown() override;
    void OnRightUp() override;
    virtual void SetHoverSoundAll(const QN_Util::String& name);
    virtual void SetClickSoundAll(const QN_Util::String& name);
    virtual void SetRightClickSoundAll(const QN_Util::String& name);

    void AddOption(std::uint32_t index, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        AddOptionRect(index, GadgetRect{left, top, right, bottom});
    }
    // Makes the option from the templates when it does not exist yet, then places it.
    void AddOptionRect(std::uint32_t index, const GadgetRect& rectangle);
    // Four zeros when the option does not exist.
    GadgetRect GetOptionRect(std::uint32_t index) const;

    std::vector<QN_Util::RefPtr<Switch>> options;

private:
    template <class Action>
    void ForEachOption(Action action) {
        for (auto& option : options) {
            if (option) {
                action(*option);
            }
        }
    }
};

} // namespace QN_UI
