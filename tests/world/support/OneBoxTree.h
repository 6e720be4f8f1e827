#pragma once

#include "tools/modelkit/KitParts.h"

#include <string>

namespace worldtest {

// A tree level of one box `height` tall standing on the origin, textured by the named picture: one surface, so
// that how much of what is behind it shows through is its fade alone (the kit's trees cross several planes).
inline engine::Clump* OneBoxTree(const std::string& texture, float height) {
    engine::EngineFrame* root = modelkit::FrameAt(nullptr, {0, 0, 0});
    return modelkit::Assemble(root, {{root,
                                      {0, height * 0.5f, 0},
                                      {0.3f * height, height * 0.5f, 0.3f * height},
                                      texture.c_str(),
                                      {255, 255, 255, 255}}});
}

} // namespace worldtest
