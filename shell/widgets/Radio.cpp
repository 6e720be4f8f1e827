/*
 * Runs a group of switches as one widget by passing input on to them and reading their flags back.
 * A release that clicks an option stores its number in the group's state, and the next Update
 * turns that number into the look of every option. Update also disables the selected option, which
 * clears its flags, so it has to run before the next release. Entries may be null, and these are
 * skipped.
 */
#include "shell/widgets/Radio.h"

namespace QN_UI {

// Counts options, not template pictures. New entries stay null until AddOptionRect fills them.
void Radio::SetStateCount(std::uint32_t count) {
    if (count != GetStateCount()) {
        options.resize(count);
    }
}

void Radio::Disable() {
    if (enabled) {
        // The base calls ResetInputState virtually, so the options lose their flags here as well.
        Gadget::Disable();
        ForEachOption([](Switch& option) { option.Disable(); });
    }
}

void Radio::Enable() {
    if (!enabled) {
        Gadget::Enable();
        ForEachOption([](Switch& option) { option.Enable(); });
    }
}

void Radio::ResetInputState() {
    Gadget::ResetInputState();
    ForEachOption([](Switch& option) { option.ResetInputState(); });
}

void Radio::Hide() {
    if (!hidden) {
        hidden = true;
        ForEachOption([](Switch& option) { option.Hide(); });
    }
}

void Radio::Show() {
    if (hidden) {
        hidden = false;
        ForEachOption([](Switch& option) { option.Show(); });
    }
}

void Radio::MuteSound() {
    if (!muted) {
        muted = true;
        ForEachOption([](Switch& option) { option.MuteSound(); });
    }
}

void Radio::UnmuteSound() {
    if (muted) {
        muted = false;
        ForEachOption([](Switch& option) { option.UnmuteSound(); });
    }
}

// The base Render is left out because the group's own pictures are only models for the options.
void Radio::Render() {
    if (!hidden) {
        ForEachOption([](Switch& option) { option.Render(); });
    }
}

// Sets each option's look from the selected number. The options' own Update is not called, so a
// click selects instead of toggling.
void Radio::Update(float /*seconds*/) {
    for (std::size_t number = 0; number < options.size(); ++number) {
        Switch* option = options[number].Get();
        if (option == nullptr) {
            continue;
        }
        // Compared as 64-bit signed values, so a negative state selects nothing.
        const bool selected = static_cast<std::int64_t>(number) == state;
        if (!enabled) {
            option->SetState(selected ? Switch::StateOnDisabled : Switch::StateOffDisabled);
        } else if (selected) {
            option->SetState(Switch::StateOn);
            option->Disable();
        } else {
            option->SetState(Switch::StateOff);
            option->Enable();
        }
    }
}

void Radio::OnMouseMove(GadgetPoint point) {
    if (!enabled) {
        return;
    }
    // Rebuilt from the options on each move. The selected option is disabled and ignores the move,
    // so pointing at it does not count as hovering.
    hover = false;
    ForEachOption([&](Switch& option) {
        option.OnMouseMove(point);
        hover = hover || option.hover;
    });
}

void Radio::OnLeftDown() {
    if (enabled) {
        ForEachOption([](Switch& option) { option.OnLeftDown(); });
    }
}

void Radio::OnLeftUp() {
    if (!enabled) {
        return;
    }
    clicked = false;
    for (std::size_t number = 0; number < options.size(); ++number) {
        Switch* option = options[number].Get();
        if (option == nullptr) {
            continue;
        }
        option->OnLeftUp();
        // With overlapping options that both report a click, the higher number wins.
        if (option->clicked) {
            clicked = true;
            state = static_cast<std::int32_t>(number);
        }
    }
}

void Radio::OnRightDown() {
    if (enabled) {
        ForEachOption([](Switch& option) { option.OnRightDown(); });
    }
}

void Radio::OnRightUp() {
    if (!enabled) {
        return;
    }
    rightClicked = false;
    ForEachOption([&](Switch& option) {
        option.OnRightUp();
        rightClicked = rightClicked || option.rightClicked;
    });
}

// The group keeps the name as well, because options created later copy it.
void Radio::SetHoverSoundAll(const QN_Util::String& name) {
    SetHoverSound(name);
    ForEachOption([&](Switch& option) { option.SetHoverSound(name); });
}

void Radio::SetClickSoundAll(const QN_Util::String& name) {
    SetClickSound(name);
    ForEachOption([&](Switch& option) { option.SetClickSound(name); });
}

void Radio::SetRightClickSoundAll(const QN_Util::String& name) {
    SetRightClickSound(name);
    ForEachOption([&](Switch& option) { option.SetRightClickSound(name); });
}

// Templates and sounds are copied only on creation, so set them before the first call for an
// index. A later call just moves the option.
void Radio::AddOptionRect(std::uint32_t index, const GadgetRect& rectangle) {
    if (index >= options.size()) {
        options.resize(static_cast<std::size_t>(index) + 1);
    }
    auto& entry = options[index];
    if (!entry) {
        entry = new Switch();
        // Each option gets bitmaps of its own, since a bitmap holds its destination and a shared
        // one could stand in only one place.
        for (std::uint32_t picture = 0; picture < stateBitmaps.size(); ++picture) {
            if (const QN_Util::Bitmap* model = stateBitmaps[picture].Get()) {
                entry->SetStateBitmap(picture, model->fileName, model->flags);
            }
        }
        entry->SetHoverSound(hoverSound);
        entry->SetClickSound(clickSound);
        entry->SetRightClickSound(rightClickSound);
        // A new switch starts enabled, visible and audible. The group's setters act only on a
        // change, so they would not bring it into line later.
        if (!enabled) {
            entry->Disable();
        }
        if (hidden) {
            entry->Hide();
        }
        if (muted) {
            entry->MuteSound();
        }
    }
    entry->SetRect(rectangle);
}

GadgetRect Radio::GetOptionRect(std::uint32_t index) const {
    if (index < GetStateCount() && options[index]) {
        return options[index]->rect;
    }
    return GadgetRect{};
}

} // namespace QN_UI
