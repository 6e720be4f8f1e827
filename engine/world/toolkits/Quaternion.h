#pragma once

namespace engine {

// A rotation as four floats, vector part first; w is the real part.
struct Quaternion {
    float x;
    float y;
    float z;
    float w;
};

} // namespace engine
