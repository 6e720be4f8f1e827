#pragma once

#include "engine/world/atomic/Atomic.h"
#include "tools/modelkit/KitModels.h"

#include <string>
#include <vector>

namespace modelkit {

// Models whose frames carry the text tags that choose a placed model's collision parts, and other shapes of model
// file that the model readers meet. The engine must have the plugins the models use attached (user data for the
// tags, hierarchical animation and skinning for the figure).

// One user-data array of a frame: strings, or integers (all 2000) where a reader looks for strings.
struct FrameUserArray {
    std::vector<std::string> strings;
    bool integers = false;
};

// A box atomic on a frame of its own at `centre` below the bare root, with the frame's user data.
struct TaggedBox {
    engine::Vector3 centre;
    std::vector<FrameUserArray> arrays;
};

// Gives the frame a user-data array of one string: the tag text.
void AddFrameTag(engine::EngineFrame* frame, const std::string& text);

// The boxes' atomics, cubes of the half extent sharing one geometry, in the order given (the engine lists them newest
// first). Null when the engine runs out.
engine::Clump* MakeTaggedModel(const std::vector<TaggedBox>& boxes, float half);

// The skinned soldier figure (MakeSoldierFigure) hung below a bare root frame: its hierarchy is on a child frame, so
// that the animation poses the bones below the frame that places the model. The game's soldier files are laid out so.
engine::Clump* MakeFigureBelowBareRoot(const std::string& skeletonFrameList, const FigureTextures& textures = {},
                                       const std::vector<FigureBox>& boxes = {});

// A model file that holds a string chunk and an empty struct chunk before its clump chunk.
std::string AfterOtherChunks(const std::string& clumpFile);

} // namespace modelkit
