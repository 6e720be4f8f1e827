#pragma once

#include <string>

namespace datakit {

// A file of a texture, by its name below the texture folder it goes to.
struct TextureFile {
    std::string name;
    std::string bytes;
};

} // namespace datakit
