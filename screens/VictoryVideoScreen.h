#pragma once

#include "screens/Screen.h"
#include "util/2d/Video.h"
#include "util/RefPtr.h"

#include <cstdint>

namespace screens {

// The result film after a battle, opened from the debriefing: one of five films for the local side, from major
// defeat to major victory. When the film ends or is skipped, the black screen stays 4 s and the debriefing returns.
class VictoryVideoScreen : public Screen {
public:
    static constexpr float kReturnDelay = 4.0f;
    static constexpr std::int32_t kLevels = 5;

    VictoryVideoScreen();

    // The film of the local side at that result level (0 major defeat to 4 major victory), a name in the film
    // folder; null for another side or level.
    static const char* FilmFor(std::int32_t localSide, std::int32_t level);

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    bool playing = true;
    float returnDelay = kReturnDelay;
    // Both sides' result levels as read at Load, Allied first.
    std::int32_t alliedLevel = -1;
    std::int32_t axisLevel = -1;
    QN_Util::RefPtr<QN_Util::Video> video;

private:
    void ReturnToDebriefing();
};

} // namespace screens
