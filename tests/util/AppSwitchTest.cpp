#include "util/AppSwitch.h"

#include <gtest/gtest.h>

namespace QN_Util {
namespace {

struct KeyCase {
    std::uint32_t key;
    bool alt;
    bool control;
    bool swallowed;
};

TEST(AppSwitchTest, OnlyTheTaskSwitchCombinationsAreSwallowed) {
    constexpr auto tab = AppSwitch::kVirtualKeyTab;
    constexpr auto escape = AppSwitch::kVirtualKeyEscape;
    const KeyCase cases[] = {{tab, true, false, true},   {escape, false, true, true},   {escape, true, false, true},
                             {tab, false, false, false}, {escape, false, false, false}, {tab, false, true, false},
                             {'A', true, true, false}};
    for (const KeyCase& c : cases) {
        EXPECT_EQ(AppSwitch::SwallowsKey(AppSwitch::kHookActionCode, c.key, c.alt, c.control), c.swallowed)
            << c.key << " alt " << c.alt << " control " << c.control;
        EXPECT_FALSE(AppSwitch::SwallowsKey(AppSwitch::kHookActionCode + 1, c.key, c.alt, c.control));
    }
}

TEST(AppSwitchTest, WithoutSystemKeyBlockingEveryOperationIsHarmless) {
    int owner = 0;
    AppSwitch appSwitch(&owner);
    EXPECT_EQ(appSwitch.Platform(), AppSwitch::kPlatformOther);
    EXPECT_EQ(appSwitch.Instance(), &owner);
    appSwitch.DisableStickyKeys();
    appSwitch.DisableSwitchKeys();
    appSwitch.EnableSwitchKeys();
    appSwitch.RestoreStickyKeys();
}

} // namespace
} // namespace QN_Util
