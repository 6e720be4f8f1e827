// Reads bytes as a unit model, as a soldier's or vehicle's model is loaded: the first byte chooses the detail level
// and the folder, the next two the nationality with its skin variant and the face; the rest is the model file. Its
// names are found and patched (load_model_bytes), the patched block is read as a clump, and a clump's frames are
// read as a vehicle's. The occurrence cache is kept between inputs, so later files are patched at the positions an
// earlier file gave.

#include "battle/records/TeamRecord.h"
#include "combat/UnitModels.h"
#include "combat/VehicleFrames.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/atomic/Atomic.h"
#include "platform/fs/FileSystem.h"
#include "shell/EnginePlugins.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/world/fuzz/FuzzMemoryFolder.h"
#include "world/models/ModelFiles.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr std::int32_t kInfantryModel = 1001;
constexpr std::int32_t kVehicleModel = 8001;

bool AttachGamePlugins() {
    return shell::AttachEnginePlugins() != 0;
}

const std::string& MemoryFolder() {
    static const std::string& folder = []() -> const std::string& {
        const std::string& path = worldtest::FuzzMemoryFolder("unit-model-fuzz");
        std::filesystem::create_directories(path + "/models/unit_dff");
        std::filesystem::create_directories(path + "/models/vehicle");
        return path;
    }();
    return folder;
}

void ReadAsVehicle(engine::Clump* clump, std::uint8_t kind) {
    auto record = std::make_unique<battle::team_record>();
    record->vehicle[battle::team_record::kVehicleKindColumn] = kind % 6;
    combat::read_model_frames(*record, clump);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = enginetest::StartEngineOnScriptedDevice(AttachGamePlugins);
    if (!started || size < 3) {
        return 0;
    }
    const std::int32_t level = data[0] % 10;
    const std::int32_t model = (data[0] & 0x80) != 0 ? kVehicleModel : kInfantryModel;
    const combat::ModelLook look{data[1] % 6, data[1] / 6, data[2] % 120};
    data += 3;
    size -= 3;
    std::string name = combat::model_file_name(model, level);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::ofstream(MemoryFolder() + "/" + name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::string previous = std::filesystem::current_path().string();
    if (!platform::fs::SetCurrentFolder(MemoryFolder())) {
        return 0;
    }
    engine::StreamMemory block{nullptr, 0};
    const bool loaded = combat::load_model_bytes(model, look, block, level);
    platform::fs::SetCurrentFolder(previous);
    if (!loaded) {
        return 0;
    }
    if (engine::Clump* clump = read_dff_from_memory(&block, 0)) {
        ReadAsVehicle(clump, size > 0 ? data[size - 1] : 0);
        engine::ClumpDestroy(clump);
    }
    return 0;
}
