#pragma once

#include <cstdint>

namespace QN_Util {

// Keeps a full-screen game from being left by accident: swallows the task-switch keys and switches sticky keys off
// while the game runs. Windows does that with a system-wide keyboard hook and its accessibility settings; this
// system has neither (a desktop-wide hook would be unwelcome on Linux anyway), so the platform id is "other" and
// the four operations do nothing. Which key combinations the hook would swallow is kept in `SwallowsKey`.
class AppSwitch {
public:
    // Platform ids of the version query: 1 the 9x family, 2 the NT family; anything else has no key blocking.
    static constexpr std::int32_t kPlatformOther = 0;
    static constexpr std::uint32_t kVirtualKeyTab = 0x09;
    static constexpr std::uint32_t kVirtualKeyEscape = 0x1B;
    // The hook's "process this event" code.
    static constexpr int kHookActionCode = 0;

    explicit AppSwitch(void* instance) : instance_(instance) {}
    ~AppSwitch() { RestoreStickyKeys(); }
    AppSwitch(const AppSwitch&) = delete;
    AppSwitch& operator=(const AppSwitch&) = delete;

    void DisableSwitchKeys() {}
    void EnableSwitchKeys() {}
    void DisableStickyKeys() {}
    void RestoreStickyKeys() {}

    // Whether the hook swallows a low-level key event: Control+Escape, Alt+Tab and Alt+Escape; every other event,
    // and every other code, goes on.
    static bool SwallowsKey(int code, std::uint32_t virtualKey, bool altDown, bool controlDown);

    std::int32_t Platform() const { return platform_; }
    void* Instance() const { return instance_; }

private:
    std::int32_t platform_ = kPlatformOther;
    void* instance_;
};

} // namespace QN_Util
