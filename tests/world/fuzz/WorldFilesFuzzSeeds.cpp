// Writes the seeds of the world files' fuzz target into the folder given: the default data set's world, small worlds,
// a picture, the terrain-logic grid's two text files and the mini-data file, each behind the byte that chooses its
// form.

#include "tools/datakit/fixtures/TestPictures.h"
#include "tools/datakit/formats/BmpWriter.h"
#include "tools/datakit/formats/WorldFileKit.h"
#include "tools/datakit/scenarios/SampleDatabases.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<datakit::WldDividerPoint> ThreePoints() {
    std::vector<datakit::WldDividerPoint> points(3);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].position = {10.0f * static_cast<float>(i), 0.0f, 5.0f * static_cast<float>(i % 2)};
    }
    return points;
}

// A spot out of the world, a point lamp in it and an inactive record between them.
std::vector<datakit::WldLight> SomeLights() {
    std::vector<datakit::WldLight> lights(3);
    lights[0].active = true;
    lights[0].type = 2;
    lights[0].range = 30.0f;
    lights[2] = lights[0];
    lights[2].inWorld = true;
    lights[2].type = 1;
    lights[2].position = {50.0f, 5.0f, 50.0f};
    return lights;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo_world_files_seeds <folder>\n");
        return 2;
    }
    const std::vector<std::string> seeds = {
        std::string(1, '\0') + datakit::Hill108World(),
        std::string(1, '\0') + datakit::WldHeaderChunk() + datakit::WldSettingsChunk({}) + datakit::WldEndChunk(),
        std::string(1, '\0') + datakit::WldOldHeaderChunk(1, 0) + datakit::WldEndChunk(),
        std::string(1, '\0') + datakit::WldHeaderChunk() +
            datakit::WldChunk(23, datakit::WldLightsPayload(3, {1, 1, 1, 1}, SomeLights())) + datakit::WldEndChunk(),
        std::string(1, '\0') + datakit::WldHeaderChunk() +
            datakit::WldChunk(21, datakit::WldPlacementPayload({{"123", 0.0f, {}}, {"1234567house.dff", 1.0f, {}}})) +
            datakit::WldChunk(29, datakit::WldPlacementPayload({{"1234567", 0.0f, {}}})) + datakit::WldEndChunk(),
        // Dividers: three points in a straight run, and the old writer's size that fits one point only.
        datakit::WldChunk(8, datakit::WldDividerPayload(1, 0.5f, 1.0f, "wall.bmp", ThreePoints())) +
            datakit::WldChunk(8, 336, datakit::WldDividerPayload(1, 0.5f, 1.0f, "wall.bmp", ThreePoints())) +
            datakit::WldEndChunk(),
        std::string(1, '\1') + datakit::Bmp24File(datakit::LabelledPicture("P", 9, 5, 0x123456)),
        std::string(1, '\2') + datakit::TerrainElementsFile(),
        std::string(1, '\3') + datakit::TerrainColorsFile(),
        std::string(1, '\0') + datakit::WldHeaderChunk() +
            datakit::WldChunk(25, datakit::WldLandPayload(datakit::Hill108Land())) +
            datakit::WldChunk(19, datakit::WldTreesPayload({{1.5f, 3, -1}, {200, 200, 27}, {10, 10, 99}})) +
            datakit::WldEndChunk(),
        std::string(1, '\4') + datakit::MiniDataFile({1, 2, 3, 4, 5, 6}),
    };
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        std::ofstream out(std::string(argv[1]) + "/seed" + std::to_string(i), std::ios::binary);
        out << seeds[i];
    }
    return 0;
}
