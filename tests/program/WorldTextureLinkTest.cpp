#include "program/WorldTextureLink.h"
#include "world/textures/TextureFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The options screen reaches the world only through the installed settings: each choice lands in the texture
// manager's folders, and a value that is neither set keeps them.
TEST(WorldTextureLinkTest, TheOptionsChoiceReachesTheWorldsTextureFolders) {
    WorldTextureLink link;
    const QN_Util::ScopedInstall useLink(screens::textureSettings, static_cast<screens::TextureSettings&>(link));
    struct Case {
        std::int32_t choice;
        const char* firstFolder;
        const char* treeFolder;
    };
    for (const Case step :
         {Case{0, "textureslr\\", "textureslr\\Trees\\"}, Case{1, "textures\\", "textures\\Trees\\"},
          Case{7, "textures\\", "textures\\Trees\\"}, Case{0, "textureslr\\", "textureslr\\Trees\\"}}) {
        screens::textureSettings.Get()->SetTextureFolders(step.choice);
        EXPECT_EQ(std::string(TheTextureFolders.folders[0].data()), step.firstFolder) << step.choice;
        EXPECT_EQ(std::string(TheTextureFolders.folders[7].data()), step.treeFolder) << step.choice;
    }
}

} // namespace
