// Writes the seeds of the model fuzz target into the folder given: the default data set's models as the model kit
// makes them, a model carrying every model toolkit's data, and one whose atomic carries a skin in the older form.

#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/engine/world/support/TestModels.h"
#include "tests/engine/world/toolkits/skin/SkinTestSupport.h"
#include "tests/engine/world/toolkits/support/ToolkitModel.h"
#include "tools/datakit/units/SoldierSkeleton.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/ModelEngine.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo_clump_seeds <folder>\n");
        return 2;
    }
    std::vector<modelkit::ModelFile> files =
        modelkit::KitModelFiles(datakit::SkeletonFrameListChunk(datakit::SoldierSkeleton()));
    if (enginetest::StartEngineOnScriptedDevice(enginetest::AttachModelToolkits)) {
        engine::Clump* model = enginetest::MakeToolkitModel();
        files.push_back({"toolkits", modelkit::ClumpFile(model)});
        engine::ClumpDestroy(model);
        engine::Clump* plain = engine::ClumpCreate();
        engine::EngineFrame* frame = engine::FrameCreate();
        engine::ClumpSetFrame(plain, frame);
        engine::Atomic* atomic = engine::AtomicCreate();
        engine::Geometry* ring = enginetest::MakeRingGeometry(5, engine::GeometryPositions, {});
        engine::AtomicSetGeometry(atomic, ring, 0);
        engine::GeometryDestroy(ring);
        engine::AtomicSetFrame(atomic, frame);
        engine::ClumpAddAtomic(plain, atomic);
        files.push_back({"older skin", enginetest::WithOldAtomicSkin(modelkit::ClumpFile(plain), 2, 5)});
        engine::ClumpDestroy(plain);
    }
    enginetest::ShutDownEngine();
    std::int32_t number = 0;
    for (const modelkit::ModelFile& file : files) {
        std::ofstream out(std::string(argv[1]) + "/model" + std::to_string(number++) + ".dff", std::ios::binary);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
    }
    return files.empty() ? 1 : 0;
}
