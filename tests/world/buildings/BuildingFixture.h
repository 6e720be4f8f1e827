#pragma once

#include "tests/world/models/ModelFixture.h"
#include "tests/world/support/MemoryWorldStream.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/modelkit/TaggedModels.h"
#include "world/buildings/Buildings.h"

#include <string>
#include <vector>

namespace worldtest {

// Building models of tagged boxes (cubes of half extent 1, one per tag text) in the models folder of a test's own
// install, and chunks of placements read as the world file's reader hands them on.
class BuildingTest : public ModelTest {
protected:
    void TearDown() override {
        FreeBuildings();
        ModelTest::TearDown();
    }

    // Each box along x, two units apart, its frame tagged with its text (none for an empty text).
    void WriteBuildingModel(const std::string& name, const std::vector<std::string>& tags) {
        std::vector<modelkit::TaggedBox> boxes;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            modelkit::TaggedBox box{{2.0f * static_cast<float>(i), 1.0f, 0.0f}, {}};
            if (!tags[i].empty()) {
                box.arrays.push_back({{tags[i]}, false});
            }
            boxes.push_back(box);
        }
        Write("models/Buildings/" + name, FileOf(modelkit::MakeTaggedModel(boxes, 1.0f)));
    }

    // True when the chunk's reader took the payload whole.
    static bool ReadBuildings(const std::string& payload) {
        MemoryWorldStream stream(std::vector<std::uint8_t>(payload.begin(), payload.end()));
        BuildingsChunk chunk;
        const bool read = chunk.ReadPayload(stream, static_cast<std::int32_t>(payload.size()));
        EXPECT_TRUE(!read || stream.BytesLeft() == 0);
        return read;
    }

    static Building& Place(const std::string& name, float heading = 0.0f,
                           const std::array<float, 3>& position = {10.0f, 2.0f, 10.0f}) {
        EXPECT_TRUE(ReadBuildings(datakit::WldPlacementPayload({{"1234567" + name, heading, position}})));
        return *BuildingAt(0);
    }
};

} // namespace worldtest
