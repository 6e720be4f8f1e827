#pragma once

#include "screens/Screen.h"
#include "util/String.h"

#include <cstdint>

namespace screens {

// The battle editor's pop-up for the two briefing texts, each in a box with its scroll buttons. The editor sets the
// texts before it opens the pop-up and reads them once it has closed: the first button closes it dropping the
// edits, the second keeping them. It closes itself and leaves the editor open below.
class BriefingTextScreen : public Screen {
public:
    static constexpr std::int32_t kOpen = -1;
    static constexpr std::int32_t kDropped = 0;
    static constexpr std::int32_t kKept = 1;
    // Gadget indices.
    static constexpr std::size_t kDropButton = 0;
    static constexpr std::size_t kKeepButton = 1;
    static constexpr std::size_t kAlliedBox = 2;
    static constexpr std::size_t kAlliedUp = 3;
    static constexpr std::size_t kAlliedDown = 4;
    static constexpr std::size_t kAxisBox = 5;
    static constexpr std::size_t kAxisUp = 6;
    static constexpr std::size_t kAxisDown = 7;
    static constexpr QN_Util::BitmapRect kPageRect{199, 131, 824, 636};

    BriefingTextScreen();

    void Load() override;
    void Unload() override;
    bool HandleMouse(float step) override;
    void Update(float step) override;
    void Render() override;

    std::int32_t Result = kOpen;
    float CloseDelay = 1.0f;
    QN_Util::String AlliedBriefing;
    QN_Util::String AxisBriefing;

private:
    void AddBox(const QN_Util::BitmapRect& box, const QN_Util::String& text);
    void AddButton(const char* picture, const QN_Util::BitmapRect& rect);
    // Moves the box's first shown line by `lines`, within its first line and its last full page.
    void ScrollBox(std::size_t box, std::int32_t lines) const;
};

} // namespace screens
