/*
 * Passes support fire's sounds and warnings on to the sound system and the running scenario's
 * messages, dropping each when its receiver is absent, and keeps a count of the marker smokes
 * together with the latest one.
 */
#include "battle/SupportFireSignals.h"

#include "battle/records/Scenario.h"
#include "shell/audio/SoundSystem.h"

namespace battle {

void SupportFireSignals::add_marker_smoke(const MarkerSmoke& smoke) {
    ++marker_smokes;
    last_marker_smoke = smoke;
}

void SupportFireSignals::play_sound(std::int32_t sound, const engine::Vector3& point) {
    if (shell::SoundSystem* sounds = shell::TheSoundSystem.Get()) {
        sounds->PlaySoundAt(sound, point, false, false, 0);
    }
}

void SupportFireSignals::post_side_event(std::int32_t type, Side side) {
    if (scenario_instance != nullptr) {
        scenario_instance->messages.PostSideEvent(type, side);
    }
}

SupportFireSignals& support_fire_signals() {
    return QN_Util::InstalledOrStandIn(supportFireSignals);
}

} // namespace battle
