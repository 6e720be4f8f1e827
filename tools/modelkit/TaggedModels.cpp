/*
 * Builds clumps whose frames carry user-data arrays, rehangs the soldier figure below an extra
 * root, and puts other chunks in front of a clump's bytes. The tagged models are assembled first
 * and tagged afterwards, through the same helper that AddFrameTag uses for a single string. The
 * clumps returned are the caller's to write and destroy.
 */
#include "tools/modelkit/TaggedModels.h"

#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/stream/ChunkHeader.h"
#include "engine/core/stream/Stream.h"
#include "engine/world/toolkits/userdata/UserData.h"
#include "tools/modelkit/KitModels.h"
#include "tools/modelkit/KitParts.h"

namespace modelkit {
namespace {

constexpr engine::Rgba kTaggedColour{200, 120, 40, 255};
constexpr std::int32_t kTagValue = 2000;

// The number of strings sets the array's length even for integers, whose texts are then ignored:
// two strings with `integers` set give two elements of 2000. An empty list gives an array of no
// elements, and a null array is left unfilled.
void AddUserArray(engine::EngineFrame* frame, const FrameUserArray& user) {
    const auto count = static_cast<std::int32_t>(user.strings.size());
    const std::int32_t index = engine::FrameAddUserDataArray(
        frame, "tags", user.integers ? engine::UserDataInt : engine::UserDataString, count);
    engine::UserDataArray* array = engine::FrameGetUserDataArray(frame, index);
    for (std::int32_t element = 0; array != nullptr && element < count; ++element) {
        if (user.integers) {
            engine::UserDataArraySetInt(array, element, kTagValue);
        } else {
            engine::UserDataArraySetString(array, element, user.strings[static_cast<std::size_t>(element)].c_str());
        }
    }
}

// The chunk as the engine writes it: its header, then the contents.
std::string Chunk(std::uint32_t type, const std::string& contents) {
    engine::Stream* stream = engine::StreamOpen(engine::StreamTypeMemory, engine::StreamAccessWrite, nullptr);
    if (stream == nullptr) {
        return {};
    }
    // The size in the header counts the contents alone, so an empty chunk is a header with size 0.
    engine::StreamWriteChunkHeader(stream, type, static_cast<std::uint32_t>(contents.size()), engine::kLibraryVersion,
                                   engine::kLibraryBuild);
    engine::StreamWrite(stream, contents.data(), static_cast<std::uint32_t>(contents.size()));
    engine::StreamMemory memory{};
    engine::StreamClose(stream, &memory);
    std::string bytes(reinterpret_cast<const char*>(memory.start), memory.size);
    engine::EngineFree(memory.start);
    return bytes;
}

} // namespace

void AddFrameTag(engine::EngineFrame* frame, const std::string& text) {
    AddUserArray(frame, {{text}, false});
}

engine::Clump* MakeTaggedModel(const std::vector<TaggedBox>& boxes, float half) {
    engine::EngineFrame* root = FrameAt(nullptr, {0, 0, 0});
    std::vector<engine::EngineFrame*> frames;
    for (const TaggedBox& box : boxes) {
        frames.push_back(FrameAt(root, box.centre));
    }
    engine::Clump* clump =
        AssembleShared(root, frames, {nullptr, {0, 0, 0}, {half, half, half}, "tank_hull", kTaggedColour});
    // frames[i] was made for boxes[i], so one index serves both. The clump is tested first because
    // a failed assembly has already destroyed the frames.
    for (std::size_t index = 0; clump != nullptr && index < boxes.size(); ++index) {
        for (const FrameUserArray& user : boxes[index].arrays) {
            AddUserArray(frames[index], user);
        }
    }
    return clump;
}

engine::Clump* MakeFigureBelowBareRoot(const std::string& skeletonFrameList, const FigureTextures& textures,
                                       const std::vector<FigureBox>& boxes) {
    engine::Clump* figure = MakeSoldierFigure(skeletonFrameList, textures, boxes);
    if (figure == nullptr) {
        return nullptr;
    }
    engine::EngineFrame* bareRoot = FrameAt(nullptr, {0, 0, 0});
    // The figure's own root is fetched while the clump still points to it. Were the clump given
    // the bare root first, ClumpGetFrame would return that one and the skeleton would not be hung
    // below it.
    engine::FrameAddChild(bareRoot, engine::ClumpGetFrame(figure));
    engine::ClumpSetFrame(figure, bareRoot);
    return figure;
}

std::string AfterOtherChunks(const std::string& clumpFile) {
    // The length of 12 takes in the closing zero after the 11 letters and spaces; without it the
    // string would end before the zero.
    return Chunk(engine::ChunkTypeString, std::string("not a model\0", 12)) + Chunk(engine::ChunkTypeStruct, "") +
           clumpFile;
}

} // namespace modelkit
