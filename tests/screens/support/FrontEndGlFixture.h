#pragma once

#include "gamedata/AIOptionsC.h"
#include "gamedata/Campaign.h"
#include "tests/platform/d3d/D3dTestSupport.h"
#include "tests/screens/support/ScreenRig.h"
#include "tests/screens/support/WindowFrame.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/InterfacePictures.h"
#include "util/2d/Font2.h"
#include "util/2d/UtilLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace screens::test {

// A front-end screen drawn from the default data set's pictures in the engine's frame, as the game draws it: the
// game's two large fonts, an options record of its own, no current campaign, and the frame's pixels to probe.
class FrontEndGlFixture : public testing::Test {
protected:
    // The textures keep 5 or 6 bits of each channel, rounded up.
    static constexpr std::uint32_t kTextureTolerance = 8;

    FrontEndGlFixture() : record_(new QN_AI::AIOptionsC()) {
        worldtest::Rig();
        folder_.WriteDefaultDataSet();
        QN_Util::DefaultFontLarge = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStylePlain);
        QN_Util::DefaultFontLargeBold = QN_Util::Font2::Load("Tahoma", 20, QN_Util::Font2::kStyleBold);
        RV_GameSystem::CurrentCampaign = nullptr;
    }
    ~FrontEndGlFixture() override {
        rig_.stack.CloseAll();
        RV_GameSystem::CurrentCampaign = nullptr;
        QN_Util::DefaultFontLarge.Reset();
        QN_Util::DefaultFontLargeBold.Reset();
    }

    void Draw() { pixels_ = DrawWindowFrame(rig_.stack); }
    // Whether the key block of a picture of that size, its top-left corner at (x, y), shows the colour.
    bool KeyShown(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t key) const {
        const datakit::PicturePoint point = datakit::KeyPointOf(width, height);
        return platform::d3d::testing::ColourNear(enginetest::PixelAt(pixels_, x + point.x, y + point.y), key,
                                                  kTextureTolerance);
    }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inFolder_{folder_.Path()};
    QN_Util::RefPtr<QN_AI::AIOptionsC> record_;
    QN_Util::ScopedInstall<decltype(QN_AI::TheOptions)> installRecord_{QN_AI::TheOptions, *record_};
    ScreenRig rig_;
    std::vector<std::uint32_t> pixels_;
};

} // namespace screens::test
