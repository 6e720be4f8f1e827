#include "battle/records/AIGroupOrder.h"
#include "battle/records/FullGroup.h"
#include "battleview/markers/Marker.h"
#include "battleview/markers/MarkerElement.h"
#include "battleview/markers/MarkerFactory.h"
#include "battleview/markers/MarkerRenderStates.h"
#include "battleview/markers/OrderMarkersClass.h"
#include "battleview/markers/OverlayMapMarkerElement.h"
#include "battleview/markers/SoldierDataGraphicsController.h"
#include "engine/core/frame/Frame.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/RenderState.h"
#include "shell/base/Renderable.h"
#include "shell/base/SharedState.h"
#include "tests/battleview/markers/MarkerFakes.h"
#include "tests/battleview/markers/MarkerGlSupport.h"
#include "tests/support/FixtureFolder.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/world/EngineEnvironment.h"
#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/Bmp24Writer.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/screens/MarkerPictures.h"
#include "util/VectorAngles.h"
#include "world/EnvironmentSystem.h"
#include "world/land/LandSystem.h"
#include "world/settings/EnvironmentSettings.h"
#include "world/terrain/HeightField.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace markertest {
namespace {

namespace d3d = platform::d3d;
using engine::Vector3;
using worldtest::Rig;
using Ref = QN_Util::RefPtr<Marker>;

constexpr const char* kWorldPath = "models\\world\\Hill 108.wld";

// The body colour of the marker picture of the texture index.
std::uint32_t ColourOf(std::int32_t textureIndex) {
    return datakit::kMarkerPictures[static_cast<std::size_t>(textureIndex)].colour;
}

// A place of Hill 108 and the marker's start and end there: lines run 30 units along x through the place, icons
// stand on it, the defend arc faces it from 15 units south.
struct Place {
    const char* what;
    float x;
    float z;
};
constexpr Place kPlaces[] = {
    {"the hill's open ground", 180.0f, 200.0f}, {"a house", 245.0f, 75.0f}, {"the pond", 60.0f, 305.0f}};

// Hill 108 with the marker pictures in its texture folders, the marker element controller and factory of a loaded
// battle world, and the camera looking down on a place.
class MarkerGlTest : public testing::Test {
protected:
    MarkerGlTest() {
        folder_.WriteFile("models/world/hill 108.wld", datakit::Hill108World());
        folder_.WriteFile("textures/detail.bmp", datakit::Bmp24File(datakit::Picture(64, 64, 0x808080)));
        for (const char* textures : {"textures/interface/", "textureslr/interface/"}) {
            for (const datakit::TextureFile& file : datakit::MarkerPictureFiles()) {
                folder_.WriteFile(textures + file.name, file.bytes);
            }
        }
        ShutdownEnvironmentSystem();
        EnvironmentInitParams params;
        params.camera = Rig().Camera();
        EXPECT_TRUE(InitEnvironmentSystem(params));
        EXPECT_TRUE(LoadEnvironment(kWorldPath));
        world_ = std::make_unique<MarkerWorld>();
    }
    ~MarkerGlTest() override {
        world_.reset();
        ResetEnvironment();
        engine::FrameTransform(Rig().Frame(), &engine::kMatrixIdentity, engine::MatrixCombineReplace);
    }

    static void LookDownOn(const Place& place) { markertest::LookDownOn(place.x, place.z); }

    Ref Place(std::int32_t type, const struct Place& place) {
        Ref marker(factory_.Create(type));
        const float y = GroundAt(place.x, place.z);
        const bool arc = type >= 5 && type <= 7;
        marker->SetStart(arc ? Vector3{place.x, y, place.z - 15.0f} : Vector3{place.x - 15.0f, y, place.z});
        marker->SetEnd(arc ? Vector3{place.x, y, place.z} : Vector3{place.x + 15.0f, y, place.z});
        marker->Rebuild();
        return marker;
    }

    MarkerWorld& World() { return *world_; }

    testsupport::FixtureFolder folder_;
    testsupport::ScopedCurrentFolder inside_{folder_.Path()};
    std::unique_ptr<MarkerWorld> world_;
    MarkerFactory factory_;
};

TEST_F(MarkerGlTest, EveryMarkerKindShowsItsPicturesOverGroundHouseAndWater) {
    // A fire line whose five bands each have a length: the obstruction reaches its thresholds 5, 10 and 15 units
    // out and stops the line at 20; a smoke line half in reach.
    FakeOrderLines& situation = World().orderLines;
    situation.shooter.maximumRange = 1000;
    situation.walked = {2, 4, 6, 8};
    situation.lineReaches = false;
    situation.shortfall = 15;

    const std::vector<std::uint32_t> bare = [&] {
        LookDownOn(kPlaces[0]);
        return DrawFrame();
    }();
    for (std::int32_t texture = 0; texture < MarkerElement::kTextureCount; ++texture) {
        ASSERT_EQ(CountColour(bare, ColourOf(texture)), 0) << "the land shows no body colour of texture " << texture;
    }
    for (const struct Place& place : kPlaces) {
        LookDownOn(place);
        for (std::int32_t type = 0; type <= MarkerFactory::kLastType; ++type) {
            const Ref marker = Place(type, place);
            const std::vector<std::uint32_t> seen = DrawFrame();
            std::set<std::int32_t> textures;
            for (std::int32_t i = 0; i < marker->GetElementCount(); ++i) {
                textures.insert(marker->GetElement(i)->GetTextureIndex());
            }
            for (const std::int32_t texture : textures) {
                EXPECT_GE(CountColour(seen, ColourOf(texture)), kFewestPixels)
                    << std::string(marker->GetClassInfo()->name) << " (type " << type << ") over " << place.what
                    << ": texture " << texture;
            }
        }
    }
}

TEST_F(MarkerGlTest, AnOverlayMapElementDrawsAtItsScreenPixels) {
    World().overlayMap.shown = true;
    const QN_Util::RefPtr<MarkerElement> element(markerElementController.Get()->CreateElement(15));
    World().overlayMap.shown = false;
    // The fake map puts world (x, z) on screen pixel (x, z): a reticle 20 pixels square around (600, 300).
    element->SetStart({600.0f, 0.0f, 290.0f});
    element->SetEnd({600.0f, 0.0f, 310.0f});
    LookDownOn(kPlaces[0]);
    const std::vector<std::uint32_t> seen = DrawFrame();
    EXPECT_TRUE(NearColour(enginetest::PixelAt(seen, 600, 300), ColourOf(15)))
        << std::hex << enginetest::PixelAt(seen, 600, 300);
    EXPECT_FALSE(NearColour(enginetest::PixelAt(seen, 600, 280), ColourOf(15)));
}

TEST_F(MarkerGlTest, ThePassLeavesTheDeviceAsItFoundIt) {
    const Ref line = Place(0, kPlaces[0]);
    const Ref arrow = Place(11, kPlaces[0]);
    LookDownOn(kPlaces[0]);
    ASSERT_TRUE(Rig().Begin());
    d3d::Device& device = *MarkerDevice();
    const FoundStates found(device);
    markerElementController.Get()->Render();
    found.ExpectPutBack();

    // Inside a pass an element without the blend flag keeps the destination blend in force; one with it sets its own.
    device.SetRenderState(d3d::RenderState::DestBlend, d3d::Blend::One);
    line->GetElement(0)->SetRenderStates();
    std::uint32_t destination = 0;
    device.GetRenderState(d3d::RenderState::DestBlend, destination);
    EXPECT_EQ(destination, d3d::Blend::One);
    arrow->GetElement(0)->SetRenderStates();
    line->GetElement(0)->SetRenderStates();
    device.GetRenderState(d3d::RenderState::DestBlend, destination);
    EXPECT_EQ(destination, d3d::Blend::InvSrcAlpha) << "carried on from the element before";
    found.Set();
    EXPECT_TRUE(Rig().End());
}

// A group's standing order drawn as the order markers make it each frame: the defence arc from the frame's element
// pool, which the element pass empties after drawing; a move's arrow, a fire reticle on its point; while Space is held
// a line joins the group to its target.
TEST_F(MarkerGlTest, AGroupsStandingOrderShowsAsItsMarkers) {
    MarkerFactory factory;
    QN_Util::ScopedInstall<decltype(markerFactory)> useFactory{markerFactory, factory};
    SoldierDataGraphicsController graphics;
    QN_Util::ScopedInstall<decltype(soldierDataGraphics)> usePool{soldierDataGraphics, graphics};
    QN_Util::ScopedInstall<decltype(frameMarkerElements)> useFrame{frameMarkerElements, graphics};
    OrderMarkersClass markers;
    const struct Place& place = kPlaces[0];
    battle::full_group group;
    group.centre = {place.x, GroundAt(place.x, place.z), place.z - 12.0f};
    const Vector3 target{place.x, GroundAt(place.x, place.z), place.z};
    LookDownOn(place);
    struct Case {
        const char* what;
        std::int32_t kind;
        std::int32_t texture;
        std::int32_t elements;
        std::int32_t markers;
    };
    for (const Case& c :
         {Case{"defend", battle::Defend, 0, 8, 0}, Case{"ambush", battle::Ambush, 8, 8, 0},
          Case{"hide", battle::Hide, 3, 8, 0}, Case{"march", battle::March, 13, 0, 1},
          Case{"fire at a point", battle::FireAtPoint, 15, 0, 1}, Case{"smoke", battle::SmokeAtPoint, 17, 0, 1}}) {
        if (c.kind >= battle::Defend && c.kind <= battle::Hide) {
            // Facing 180 degrees: the arc's middle lies on the group's +z side, 12 units out.
            ASSERT_TRUE(group.orders.current_order.SetAroundTargetOrder(c.kind, 1, 180, 12, 60)) << c.what;
        } else if (c.kind <= battle::Caution) {
            ASSERT_TRUE(group.orders.current_order.SetPointOrder(c.kind, 1, target)) << c.what;
        } else {
            ASSERT_TRUE(group.orders.current_order.SetFireAtPointOrder(c.kind, 1, target)) << c.what;
        }
        group.orders.current_order.goal_point = target;
        group.orders.follow_list = 0;
        for (const bool showAll : {false, true}) {
            shell::ShowAllMarkersHeld = showAll;
            markers.ReleaseMarkers();
            markers.AddGroupMarkers(group, true);
            shell::ShowAllMarkersHeld = false;
            const std::int32_t line = showAll ? 1 : 0;
            EXPECT_EQ(graphics.ElementsInUse(), c.elements + line) << c.what << " " << showAll;
            EXPECT_EQ(markers.MarkerCount(), c.markers) << c.what;
            const std::vector<std::uint32_t> seen = DrawFrame();
            EXPECT_GE(CountColour(seen, ColourOf(c.texture)), kFewestPixels) << c.what;
            EXPECT_EQ(graphics.ElementsInUse(), 0) << c.what << ": the pass hands the frame's elements back";
        }
    }
    markers.ReleaseMarkers();
    EXPECT_LT(CountColour(DrawFrame(), ColourOf(15)), kFewestPixels) << "released, the markers go";
}

} // namespace
} // namespace markertest
