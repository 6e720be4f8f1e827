// Reads bytes as the battlefield reads its models: the first byte chooses a model file (read_dff_file, through a
// folder in memory), a model image in memory freed by its reader (read_dff_from_memory), or a placed model made from
// the image with the part mode of the second byte, its parts found, placed and hit by a line, and the image read as
// its animation too; or the debris' or the victory flags' files, a model and an animation (the model's length in four
// little-endian bytes, then the model, then the animation), read by their pools. The engine runs with the game's
// plugins, so that frames' tags and hierarchies are read.

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/atomic/Atomic.h"
#include "engine/world/toolkits/animation/Animation.h"
#include "platform/fs/FileSystem.h"
#include "shell/EnginePlugins.h"
#include "tests/engine/core/support/ScriptedDevice.h"
#include "tests/world/fuzz/EffectFilesFuzz.h"
#include "tests/world/fuzz/FuzzMemoryFolder.h"
#include "world/models/ClumpWrapper.h"
#include "world/models/ModelFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace {

enum Form : std::uint8_t { File, Memory, Placed, Debris, Flags, FormCount };

constexpr std::int32_t kPartModes[] = {ClumpWrapperClass::kPartsAtomics, ClumpWrapperClass::kPartsTagged,
                                       ClumpWrapperClass::kPartsNone, ClumpWrapperClass::kPartsNoneTranslucent};

bool AttachGamePlugins() {
    return shell::AttachEnginePlugins() != 0;
}

const std::string& MemoryFolder() {
    return worldtest::FuzzMemoryFolder("model-files-fuzz");
}

// Read as the game names model files, relative to the current folder, which is the fuzzer's own again afterwards.
engine::Clump* ReadModelFile(const std::uint8_t* data, std::size_t size) {
    std::ofstream(MemoryFolder() + "/model.dff", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::string previous = std::filesystem::current_path().string();
    if (!platform::fs::SetCurrentFolder(MemoryFolder())) {
        return nullptr;
    }
    std::int32_t streamSize = 0;
    engine::Clump* clump = read_dff_file("model.dff", &streamSize);
    platform::fs::SetCurrentFolder(previous);
    return clump;
}

engine::StreamMemory EngineCopy(const std::uint8_t* data, std::size_t size) {
    auto* start = static_cast<std::byte*>(engine::EngineMalloc(size));
    if (start != nullptr) {
        std::memcpy(start, data, size);
    }
    return {start, static_cast<std::uint32_t>(size)};
}

void Place(const std::uint8_t* data, std::size_t size, std::int32_t partMode) {
    ClumpWrapperClass wrapper;
    engine::StreamMemory image = EngineCopy(data, size);
    if (wrapper.CreateFromTemplate(&image, 0, partMode) == 0) {
        return;
    }
    wrapper.SetPosition({1, 2, 3});
    wrapper.SetHeading(0.5f);
    shell::Updateable::UpdateAll(0.035f, 0);
    wrapper.HitsLine({0, 0, 0}, {1, 2, 3});
    const engine::StreamMemory animation{const_cast<std::byte*>(reinterpret_cast<const std::byte*>(data)),
                                         static_cast<std::uint32_t>(size)};
    if (wrapper.LoadAnimationFromMemory(&animation)) {
        engine::Animation* read = wrapper.GetAnimation();
        wrapper.UnloadClump();
        engine::AnimationDestroy(read);
    }
}

// The model and the animation of an effect's input.
std::pair<std::string_view, std::string_view> ModelAndAnimation(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size < 4) {
        return {{}, bytes};
    }
    const std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8 |
                                  static_cast<std::size_t>(data[2]) << 16 | static_cast<std::size_t>(data[3]) << 24,
                              size - 4);
    return {bytes.substr(4, length), bytes.substr(4 + length)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = enginetest::StartEngineOnScriptedDevice(AttachGamePlugins);
    if (!started || size < 3) {
        return 0;
    }
    const auto form = static_cast<Form>(data[0] % FormCount);
    const std::int32_t partMode = kPartModes[data[1] % std::size(kPartModes)];
    data += 2;
    size -= 2;
    engine::Clump* clump = nullptr;
    switch (form) {
        case File:
            clump = ReadModelFile(data, size);
            break;
        case Memory: {
            engine::StreamMemory image = EngineCopy(data, size);
            clump = read_dff_from_memory(&image, 0);
            break;
        }
        case Placed:
            Place(data, size, partMode);
            break;
        case Debris: {
            const auto [model, animation] = ModelAndAnimation(data, size);
            worldtest::FuzzDebrisFiles(MemoryFolder(), model, animation);
            break;
        }
        case Flags: {
            const auto [model, animation] = ModelAndAnimation(data, size);
            worldtest::FuzzFlagFiles(MemoryFolder(), model, animation);
            break;
        }
        case FormCount:
            break;
    }
    if (clump != nullptr) {
        engine::ClumpDestroy(clump);
    }
    return 0;
}
