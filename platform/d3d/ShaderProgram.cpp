/*
 * Links the generated shaders of one key into an OpenGL program and keeps its uniforms up to date.
 * Create builds both sources from the same key and hands the linked program to the constructor,
 * which looks up the uniform locations and ties the samplers to their units. Before a draw, Upload
 * compares the stamp of each constant group this program uses with the one it last sent, and sends
 * the group only when they differ. Uniform values belong to the program object, which is why the
 * stamps are kept per program.
 */
#include "platform/d3d/ShaderProgram.h"

#include "platform/d3d/ShaderSource.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/debug/DebugOutput.h"
#include "platform/window/GlContextState.h"
#include "platform/window/GlProgram.h"

#include <string>

namespace platform::d3d {
namespace {

void SendVec4(GLint location, const Vec4& value) {
    glUniform4fv(location, 1, value.data());
}

// The vectors lie end to end in memory, so `count` of them go in one call starting at the first;
// `count` must not exceed 8.
void SendVec4Array(GLint location, const std::array<Vec4, 8>& values, uint32_t count) {
    if (count > 0) {
        glUniform4fv(location, static_cast<GLsizei>(count), values[0].data());
    }
}

} // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::Create(const ShaderKey& key) {
    const std::string vertex = VertexShaderSource(key);
    const std::string fragment = FragmentShaderSource(key);
    std::string log;
    const GLuint program = window::LinkGlProgram(vertex, fragment, log);
    if (program == 0) {
        debug::DebugOutput("Fixed-function program failed:\n" + log + vertex + fragment);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program, key));
}

ShaderProgram::ShaderProgram(GLuint program, const ShaderKey& key)
    : program_(program), transformed_(key.transformed != 0), lit_(key.lighting != 0), lightCount_(key.lightCount) {
    // OpenGL gives -1 for a uniform the linked program does not use, and the glUniform calls
    // ignore location -1. Upload can therefore send a whole group without asking which of its
    // members this key's shaders read.
    const auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
    at_.viewportMap = at("viewportMap");
    at_.worldView = at("worldView");
    at_.projection = at("projection");
    at_.normalMatrix = at("normalMatrix");
    at_.ambientLight = at("ambientLight");
    at_.materialDiffuse = at("materialDiffuse");
    at_.materialAmbient = at("materialAmbient");
    at_.materialSpecular = at("materialSpecular");
    at_.materialEmissive = at("materialEmissive");
    at_.materialPower = at("materialPower");
    at_.lightDiffuse = at("lightDiffuse");
    at_.lightSpecular = at("lightSpecular");
    at_.lightAmbient = at("lightAmbient");
    at_.lightPosition = at("lightPosition");
    at_.lightDirection = at("lightDirection");
    at_.lightAttenuation = at("lightAttenuation");
    at_.lightSpot = at("lightSpot");
    at_.textureFactor = at("textureFactor");
    at_.fogColor = at("fogColor");
    at_.fogParams = at("fogParams");
    at_.alphaRef = at("alphaRef");
    // Samplers never change: stage n reads texture unit n. The program stays in use, as the draw that made it wants.
    window::GlContextState::Current().UseProgram(program);
    // glUniform1i writes to the program in use, so this loop has to follow the UseProgram call.
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        const std::string name = "stageTexture" + std::to_string(stage);
        const GLint location = at(name.c_str());
        if (location >= 0) {
            glUniform1i(location, static_cast<GLint>(stage));
        }
    }
}

ShaderProgram::~ShaderProgram() {
    window::GlContextState::Current().DeleteProgram(program_);
}

void ShaderProgram::Upload(const ShaderConstants& constants) {
    // The recorded stamps start at 0, so a group is first sent once its stamp has left 0.
    if (seen_.viewport != constants.viewport.stamp) {
        // One stamp covers both mappings; the key fixes which of them this program reads.
        SendVec4(at_.viewportMap, transformed_ ? constants.viewport.transformed : constants.viewport.untransformed);
        seen_.viewport = constants.viewport.stamp;
    }
    if (!transformed_ && seen_.transforms != constants.transforms.stamp) {
        // GL_FALSE makes OpenGL take each stored row as a column, so matrix * vector in the shader
        // equals row vector * matrix with the stored values.
        glUniformMatrix4fv(at_.worldView, 1, GL_FALSE, &constants.transforms.worldView.m[0][0]);
        glUniformMatrix4fv(at_.projection, 1, GL_FALSE, &constants.transforms.projection.m[0][0]);
        glUniformMatrix3fv(at_.normalMatrix, 1, GL_FALSE, constants.transforms.normalMatrix.data());
        seen_.transforms = constants.transforms.stamp;
    }
    if (lightCount_ > 0 && seen_.lights != constants.lights.stamp) {
        const ShaderConstants::Lights& lights = constants.lights;
        // Sends only as many lights as the shader's arrays were declared with; further lights in
        // the constants are left out.
        SendVec4Array(at_.lightDiffuse, lights.diffuse, lightCount_);
        SendVec4Array(at_.lightSpecular, lights.specular, lightCount_);
        SendVec4Array(at_.lightAmbient, lights.ambient, lightCount_);
        SendVec4Array(at_.lightPosition, lights.position, lightCount_);
        SendVec4Array(at_.lightDirection, lights.direction, lightCount_);
        SendVec4Array(at_.lightAttenuation, lights.attenuation, lightCount_);
        SendVec4Array(at_.lightSpot, lights.spot, lightCount_);
        seen_.lights = lights.stamp;
    }
    // Tested apart from the light count, because a lit draw with no lights still shows the ambient
    // and emissive material colours.
    if (lit_ && seen_.material != constants.material.stamp) {
        SendVec4(at_.materialDiffuse, constants.material.diffuse);
        SendVec4(at_.materialAmbient, constants.material.ambient);
        SendVec4(at_.materialSpecular, constants.material.specular);
        SendVec4(at_.materialEmissive, constants.material.emissive);
        glUniform1f(at_.materialPower, constants.material.power);
        seen_.material = constants.material.stamp;
    }
    if (seen_.pixel != constants.pixel.stamp) {
        SendVec4(at_.ambientLight, constants.pixel.ambientLight);
        SendVec4(at_.textureFactor, constants.pixel.textureFactor);
        SendVec4(at_.fogColor, constants.pixel.fogColor);
        SendVec4(at_.fogParams, constants.pixel.fogParams);
        glUniform1f(at_.alphaRef, constants.pixel.alphaRef);
        seen_.pixel = constants.pixel.stamp;
    }
}

} // namespace platform::d3d
