#pragma once

#include "platform/window/Gl.h"

#include <cstdint>
#include <vector>

// One frame's draws as OpenGL received them, kept to be drawn again straight through OpenGL. While recording, the
// draw entry points below (which stand in front of the system's) copy each draw's vertices and indices, its
// program's uniform values, its textures and its blend, depth and cull switches; Replay then draws them all from
// one static buffer, setting only what changes from draw to draw, as a caller that knows its frame would.
namespace glcapture {

struct Uniform {
    GLint location = 0;
    GLenum type = 0;
    GLint count = 0;
    std::vector<float> floats;
    std::vector<GLint> ints;
};

struct Attribute {
    GLuint index = 0;
    GLint size = 0;
    GLenum type = 0;
    GLboolean normalized = GL_FALSE;
    GLint integer = 0;
    std::uintptr_t offset = 0; // within one vertex
};

struct Switches {
    GLint blend = 0, blendSrc = 0, blendDst = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLint depthTest = 0, depthFunc = 0, depthMask = 0, cull = 0, cullFace = 0, frontFace = 0;
    bool operator==(const Switches&) const = default;
};

struct Draw {
    GLenum mode = 0;
    GLuint program = 0;
    GLuint framebuffer = 0;
    std::vector<Uniform> uniforms;
    std::vector<Attribute> attributes;
    GLsizei stride = 0;
    std::vector<GLuint> textures; // by unit
    std::vector<GLuint> samplers;
    Switches switches;
    std::size_t firstByte = 0;  // of its vertices in the replay's vertex buffer
    std::size_t firstIndex = 0; // in the replay's index buffer; none when indexCount is 0
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0;
    GLuint vertexArray = 0; // made by Prepare
};

class Frame {
public:
    void StartRecording();
    void StopRecording();
    // Uploads what was recorded into the replay's own buffers and vertex arrays.
    void Prepare();
    void Replay();
    void Release();
    std::size_t DrawCount() const { return draws_.size(); }
    std::size_t TriangleCount() const;
    // The texture uploads (whole images and parts) made while recording, and their texels: work the device does in
    // the frame that the replay, drawing with the textures as they stand, does not.
    std::size_t UploadCount() const { return uploads_; }
    std::size_t UploadedTexels() const { return uploadedTexels_; }

    // Called by the interposed entry points.
    void Record(GLenum mode, const void* indices, GLsizei count, GLint baseVertex, GLint first, bool indexed);
    void RecordUpload(GLsizei width, GLsizei height);

private:
    std::vector<Draw> draws_;
    std::vector<std::uint8_t> vertexBytes_;
    std::vector<std::uint16_t> indices_;
    GLuint buffers_[2] = {};
    std::size_t uploads_ = 0;
    std::size_t uploadedTexels_ = 0;
};

} // namespace glcapture
