#include "program/WorldTextureLink.h"
#include "engine/core/base/Engine.h"
#include "shell/EnginePlugins.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/ModelEngine.h"
#include "world/textures/TextureFolders.h"
#include "world/trees/TreeModels.h"
#include "world/trees/TreeSettings.h"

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

// With translucent sorting off the world draws its trees from species models of its own. A texture change lets go
// of them and loads them anew from the model files, with the material back at its own values.
TEST(WorldTextureLinkTest, ATextureChangeReloadsTheWorldsTreeSpecies) {
    testsupport::FixtureFolder folder;
    const testsupport::ScopedCurrentFolder inside(folder.Path());
    ASSERT_TRUE(enginetest::StartEngineOnScriptedDevice([] { return shell::AttachEnginePlugins() != 0; }));
    TreeAlphaSort = 0;
    TreeSpeciesNames[0] = "oak";
    for (std::int32_t level = 0; level < kTreeLevels; ++level) {
        engine::Clump* model = modelkit::MakeTreeSpeciesLevel(modelkit::kKitTreeModels[0], level);
        ASSERT_NE(model, nullptr);
        folder.WriteFile("models/trees/oak_" + std::to_string(level) + ".dff", modelkit::ClumpFile(model));
        engine::ClumpDestroy(model);
    }
    TreeMaterial.diffuse = {0.0f, 0.0f, 0.0f, 0.0f};

    WorldTextureLink link;
    const QN_Util::ScopedInstall useLink(screens::textureSettings, static_cast<screens::TextureSettings&>(link));
    screens::textureSettings.Get()->SetTextureFolders(0);
    screens::textureSettings.Get()->ReleaseTrees();
    for (std::int32_t level = 0; level < kTreeLevels; ++level) {
        EXPECT_NE(TreeModel(0, level), nullptr) << level;
    }
    EXPECT_EQ(TreeMaterial.diffuse.r, 0.75f);

    ClearTrees();
    ResetTreeSettings();
    enginetest::ShutDownEngine();
    engine::EngineSetDevice(nullptr);
}

} // namespace
