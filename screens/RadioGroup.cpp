/*
 * Builds a radio widget that shows one picture for whichever option is on and hands it to the
 * caller as a raw pointer.
 */
#include "screens/RadioGroup.h"

#include "shell/widgets/Switch.h"

#include <cstdint>

namespace screens {

QN_UI::Radio* MakeRadioGroup(const char* picture, std::initializer_list<QN_Util::BitmapRect> options,
                             const char* clickSound) {
    constexpr std::int32_t kPictureFlags = 0;
    auto* radio = new QN_UI::Radio();
    radio->SetStateBitmap(QN_UI::Switch::StateOn, picture, kPictureFlags);
    radio->SetStateBitmap(QN_UI::Switch::StateOnDisabled, picture, kPictureFlags);
    std::uint32_t index = 0;
    for (const QN_Util::BitmapRect& option : options) {
        // Options are numbered from 0 in list order, so reordering the list changes which index a
        // choice reports.
        radio->AddOptionRect(index++, option);
    }
    radio->SetClickSoundAll(clickSound);
    return radio;
}

} // namespace screens
