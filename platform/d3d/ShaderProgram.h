#pragma once

#include "platform/d3d/ShaderConstants.h"
#include "platform/d3d/ShaderKey.h"
#include "platform/window/Gl.h"

#include <cstdint>
#include <memory>

namespace platform::d3d {

// A linked program for one shader key, with the uniform locations it reads and the stamps of the constant groups
// it last received.
class ShaderProgram {
public:
    // Null when OpenGL refuses the sources, which would be a fault of the generator.
    static std::unique_ptr<ShaderProgram> Create(const ShaderKey& key);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    GLuint Name() const { return program_; }
    // Sends the groups that changed since this program last drew. The program must be in use.
    void Upload(const ShaderConstants& constants);

private:
    struct Locations {
        GLint viewportMap = -1;
        GLint worldView = -1;
        GLint projection = -1;
        GLint normalMatrix = -1;
        GLint ambientLight = -1;
        GLint materialDiffuse = -1;
        GLint materialAmbient = -1;
        GLint materialSpecular = -1;
        GLint materialEmissive = -1;
        GLint materialPower = -1;
        GLint lightDiffuse = -1;
        GLint lightSpecular = -1;
        GLint lightAmbient = -1;
        GLint lightPosition = -1;
        GLint lightDirection = -1;
        GLint lightAttenuation = -1;
        GLint lightSpot = -1;
        GLint textureFactor = -1;
        GLint fogColor = -1;
        GLint fogParams = -1;
        GLint alphaRef = -1;
    };
    struct Stamps {
        uint64_t transforms = 0;
        uint64_t viewport = 0;
        uint64_t lights = 0;
        uint64_t material = 0;
        uint64_t pixel = 0;
    };

    ShaderProgram(GLuint program, const ShaderKey& key);

    GLuint program_;
    bool transformed_;
    bool lit_;
    uint32_t lightCount_;
    Locations at_;
    Stamps seen_;
};

} // namespace platform::d3d
