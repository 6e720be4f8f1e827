/*
 * Sets up and tears down the shared objects of the utility library: the random object, the debug
 * log name and the four default fonts.
 */
#include "util/2d/UtilLibrary.h"

#include "platform/timer/Clock.h"
#include "util/RandomDraws.h"

namespace QN_Util {

namespace {
constexpr std::int32_t kSmallFontSize = 5;
constexpr std::int32_t kLargeFontSize = 20;
} // namespace

bool InitUtilLibrary() {
    UtilDebugLog = &UtilDebugLogName;
    RandomObject = new Random;
    // The two readings follow each other directly and the timer counts milliseconds, so both seeds
    // are often the same number.
    const std::uint32_t engineSeed = platform::timer::TimeGetTime();
    const std::uint32_t cSeed = platform::timer::TimeGetTime();
    SeedCRand(cSeed);
    SeedEngineRand(engineSeed);

    DefaultFontSmall = Font2::Load(DefaultFontFace, kSmallFontSize, Font2::kStylePlain);
    DefaultFontSmallBold = Font2::Load(DefaultFontFace, kSmallFontSize, Font2::kStyleBold);
    DefaultFontLarge = Font2::Load(DefaultFontFace, kLargeFontSize, Font2::kStylePlain);
    DefaultFontLargeBold = Font2::Load(DefaultFontFace, kLargeFontSize, Font2::kStyleBold);
    return true;
}

bool ShutdownUtilLibrary() {
    // The library's own font references go first, before the font manager is shut down.
    DefaultFontSmall.Reset();
    DefaultFontSmallBold.Reset();
    DefaultFontLarge.Reset();
    DefaultFontLargeBold.Reset();
    ShutdownFont2Manager();
    UtilDebugLog = nullptr;
    RandomObject.Reset();
    return true;
}

} // namespace QN_Util
