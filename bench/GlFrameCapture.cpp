/*
 * Stands in front of a few OpenGL calls so that a running program's draws can be copied while they
 * happen, then played back from buffers owned here. A global pointer names the frame that is
 * recording; the replacement entry points at the end pass their arguments to it and then forward
 * to the system's functions. Recording reads the rest of the state back from OpenGL. Data passes
 * from the caller's buffers into growing arrays, then into one vertex and one index buffer. The
 * order is start, the frame's own calls, stop, prepare, replay as often as wanted, release, with
 * the context current throughout.
 */
#include "bench/GlFrameCapture.h"

#include <dlfcn.h>

#include <algorithm>
#include <string>

namespace glcapture {
namespace {

// The frame that receives copies, or null when calls just pass through. It is not owned, so a
// frame has to outlive its recording, and only one can record at a time.
Frame* gRecording = nullptr;

// Attribute indices 0 to 15 are examined.
constexpr GLuint kMaxAttributes = 16;
// Record stores exactly this many texture and sampler names per draw, and Replay indexes both
// lists up to this bound without checking their size.
constexpr GLint kMaxUnits = 8;

template <typename Function>
Function Next(const char* name) {
    // RTLD_NEXT searches the libraries loaded after this one, so it finds the system's function.
    // An ordinary lookup of "glDrawArrays" could return the replacement below, which would then
    // call itself without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using DrawElementsBaseVertexFn = void (*)(GLenum, GLsizei, GLenum, const void*, GLint);
using DrawRangeElementsBaseVertexFn = void (*)(GLenum, GLuint, GLuint, GLsizei, GLenum, const void*, GLint);
using DrawArraysFn = void (*)(GLenum, GLint, GLsizei);
using TexImage2DFn = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
using TexSubImage2DFn = void (*)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
// Not replaced below, but Replay draws its indexed geometry with it.
const auto realDrawElementsBaseVertex = Next<DrawElementsBaseVertexFn>("glDrawElementsBaseVertex");
const auto realDrawRangeElementsBaseVertex = Next<DrawRangeElementsBaseVertexFn>("glDrawRangeElementsBaseVertex");
const auto realDrawArrays = Next<DrawArraysFn>("glDrawArrays");
const auto realTexImage2D = Next<TexImage2DFn>("glTexImage2D");
const auto realTexSubImage2D = Next<TexSubImage2DFn>("glTexSubImage2D");

// For state that is a single value: OpenGL writes as many integers as the queried name has, and
// there is room for one here.
GLint Integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Decides which of a uniform's two value lists is filled. Samplers count as integers because their
// value is a texture unit number.
bool IsIntegerType(GLenum type) {
    switch (type) {
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_2D:
        case GL_SAMPLER_CUBE:
        case GL_INT_VEC2:
        case GL_INT_VEC3:
        case GL_INT_VEC4:
            return true;
        default:
            return false;
    }
}

// Values per array element: a 3 x 3 matrix gives 9, and a plain float, integer, boolean or sampler
// falls to the default of 1.
GLint Components(GLenum type) {
    switch (type) {
        case GL_FLOAT_VEC2:
        case GL_INT_VEC2:
            return 2;
        case GL_FLOAT_VEC3:
        case GL_INT_VEC3:
            return 3;
        case GL_FLOAT_VEC4:
        case GL_INT_VEC4:
        case GL_FLOAT_MAT2:
            return 4;
        case GL_FLOAT_MAT3:
            return 9;
        case GL_FLOAT_MAT4:
            return 16;
        default:
            return 1;
    }
}

// Takes a snapshot of the program's current uniform values. They belong to the program object and
// later draws may overwrite them, so each draw needs its own copy.
std::vector<Uniform> ReadUniforms(GLuint program) {
    std::vector<Uniform> uniforms;
    GLint active = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &active);
    for (GLint i = 0; i < active; ++i) {
        char name[256];
        GLsizei length = 0;
        Uniform uniform;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &uniform.count, &uniform.type, name);
        uniform.location = glGetUniformLocation(program, name);
        // Members of uniform blocks and built-in uniforms are active but have no location, so they
        // can be neither read nor set this way.
        if (uniform.location < 0) {
            continue;
        }
        const GLint components = Components(uniform.type);
        // The elements of an array of plain values take consecutive locations.
        for (GLint element = 0; element < uniform.count; ++element) {
            // An array of three vec4 at location 5 is read from locations 5, 6 and 7, and its
            // float list ends up with 12 values.
            const GLint location = uniform.location + element;
            if (IsIntegerType(uniform.type)) {
                // Sixteen places hold the largest type handled, a 4 x 4 matrix; only the first
                // components of them are kept.
                GLint values[16] = {};
                glGetUniformiv(program, location, values);
                uniform.ints.insert(uniform.ints.end(), values, values + components);
            } else {
                GLfloat values[16] = {};
                glGetUniformfv(program, location, values);
                uniform.floats.insert(uniform.floats.end(), values, values + components);
            }
        }
        uniforms.push_back(std::move(uniform));
    }
    return uniforms;
}

// Sends all elements of an array in one call, from the list ReadUniforms filled for that type. The
// program has to be in use already, because glUniform calls act on the current one.
void SetUniform(const Uniform& u) {
    switch (u.type) {
        case GL_FLOAT:
            glUniform1fv(u.location, u.count, u.floats.data());
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(u.location, u.count, u.floats.data());
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(u.location, u.count, u.floats.data());
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(u.location, u.count, u.floats.data());
            break;
        case GL_FLOAT_MAT2:
            // The values were read back column by column, the order glGetUniformfv returns, so
            // they go in again without transposing.
            glUniformMatrix2fv(u.location, u.count, GL_FALSE, u.floats.data());
            break;
        case GL_FLOAT_MAT3:
            glUniformMatrix3fv(u.location, u.count, GL_FALSE, u.floats.data());
            break;
        case GL_FLOAT_MAT4:
            glUniformMatrix4fv(u.location, u.count, GL_FALSE, u.floats.data());
            break;
        case GL_INT_VEC2:
            glUniform2iv(u.location, u.count, u.ints.data());
            break;
        case GL_INT_VEC3:
            glUniform3iv(u.location, u.count, u.ints.data());
            break;
        case GL_INT_VEC4:
            glUniform4iv(u.location, u.count, u.ints.data());
            break;
        // Integers, booleans and samplers are all set through the one-integer call.
        default:
            glUniform1iv(u.location, u.count, u.ints.data());
            break;
    }
}

// Meant for two snapshots of the same program, where an equal location implies the same uniform
// and type; that is why neither type nor count is compared.
bool SameValues(const Uniform& a, const Uniform& b) {
    return a.location == b.location && a.floats == b.floats && a.ints == b.ints;
}

// Returns exactly size bytes, with zeros for whatever lies past the buffer's end. Asking for 60
// bytes at offset 80 of a 100-byte buffer reads 20 and leaves 40 zero.
std::vector<std::uint8_t> ReadBuffer(GLuint buffer, std::size_t offset, std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    // The copy-read binding is borrowed and put back, so the caller's vertex and index bindings
    // stay untouched. Binding to the index target instead would alter the current vertex array.
    const GLint previous = Integer(GL_COPY_READ_BUFFER_BINDING);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    GLint64 bufferSize = 0;
    glGetBufferParameteri64v(GL_COPY_READ_BUFFER, GL_BUFFER_SIZE, &bufferSize);
    // The comparison comes before the subtraction because the sizes are unsigned: an offset beyond
    // the end would otherwise wrap round to a huge length.
    const std::size_t available =
        offset < static_cast<std::size_t>(bufferSize) ? static_cast<std::size_t>(bufferSize) - offset : 0;
    glGetBufferSubData(GL_COPY_READ_BUFFER, static_cast<GLintptr>(offset),
                       static_cast<GLsizeiptr>(std::min(size, available)), bytes.data());
    glBindBuffer(GL_COPY_READ_BUFFER, static_cast<GLuint>(previous));
    return bytes;
}

void Enable(GLenum what, GLint on) {
    if (on != 0) {
        glEnable(what);
    } else {
        glDisable(what);
    }
}

// Sets the whole group even if one value differs, so the outcome never depends on what the
// previous draw left behind.
void ApplySwitches(const Switches& s) {
    Enable(GL_BLEND, s.blend);
    glBlendFuncSeparate(static_cast<GLenum>(s.blendSrc), static_cast<GLenum>(s.blendDst),
                        static_cast<GLenum>(s.blendSrcAlpha), static_cast<GLenum>(s.blendDstAlpha));
    Enable(GL_DEPTH_TEST, s.depthTest);
    glDepthFunc(static_cast<GLenum>(s.depthFunc));
    glDepthMask(static_cast<GLboolean>(s.depthMask));
    Enable(GL_CULL_FACE, s.cull);
    glCullFace(static_cast<GLenum>(s.cullFace));
    glFrontFace(static_cast<GLenum>(s.frontFace));
}

} // namespace

// Whatever this frame held before, including its OpenGL objects, is dropped first, so a frame can
// be recorded again.
void Frame::StartRecording() {
    Release();
    gRecording = this;
}

void Frame::StopRecording() {
    gRecording = nullptr;
}

// Counts only GL_TRIANGLES draws, by indices if there are any and by vertices otherwise: 36
// indices over 24 vertices make 12 triangles.
std::size_t Frame::TriangleCount() const {
    std::size_t triangles = 0;
    for (const Draw& draw : draws_) {
        if (draw.mode == GL_TRIANGLES) {
            triangles += static_cast<std::size_t>(draw.indexCount != 0 ? draw.indexCount : draw.vertexCount) / 3;
        }
    }
    return triangles;
}

// Copies one draw from the state in force at the call. Indexed draws use baseVertex and 16-bit
// indices, the others use first; the caller passes 0 for the one that does not apply. The draw
// joins the list only at the end, once everything about it has been read.
void Frame::Record(GLenum mode, const void* indices, GLsizei count, GLint baseVertex, GLint first, bool indexed) {
    Draw draw;
    draw.mode = mode;
    draw.program = static_cast<GLuint>(Integer(GL_CURRENT_PROGRAM));
    draw.framebuffer = static_cast<GLuint>(Integer(GL_DRAW_FRAMEBUFFER_BINDING));
    draw.uniforms = ReadUniforms(draw.program);
    GLuint vertexBuffer = 0;
    // Starts at the largest address so that the first enabled attribute always replaces it.
    std::uintptr_t vertexStart = UINTPTR_MAX;
    std::vector<std::uintptr_t> pointers;
    for (GLuint index = 0; index < kMaxAttributes; ++index) {
        GLint enabled = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (enabled == 0) {
            continue;
        }
        Attribute attribute;
        attribute.index = index;
        GLint value = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &attribute.size);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &value);
        attribute.type = static_cast<GLenum>(value);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &value);
        attribute.normalized = static_cast<GLboolean>(value);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &attribute.integer);
        // Stride and buffer are kept once per draw, so the enabled attributes are expected to be
        // interleaved in a single buffer; the last one read supplies both.
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &draw.stride);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &value);
        vertexBuffer = static_cast<GLuint>(value);
        void* pointer = nullptr;
        glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        pointers.push_back(reinterpret_cast<std::uintptr_t>(pointer));
        vertexStart = std::min(vertexStart, pointers.back());
        draw.attributes.push_back(attribute);
    }
    // The copy below needs a buffer to read from and a stride to divide by. A draw without them is
    // left out of the recording, though the entry point still draws it.
    if (draw.attributes.empty() || vertexBuffer == 0 || draw.stride == 0) {
        return;
    }
    for (std::size_t i = 0; i < draw.attributes.size(); ++i) {
        // Pointers 112, 100 and 124 give a start of 100 and offsets 12, 0 and 24, which no longer
        // depend on where the vertices lay in the caller's buffer.
        draw.attributes[i].offset = pointers[i] - vertexStart;
    }
    GLint firstVertex = first;
    GLint lastVertex = first + count - 1;
    draw.firstIndex = indices_.size();
    if (indexed) {
        const std::vector<std::uint8_t> bytes =
            ReadBuffer(static_cast<GLuint>(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING)),
                       reinterpret_cast<std::uintptr_t>(indices), static_cast<std::size_t>(count) * 2);
        const auto* read = reinterpret_cast<const std::uint16_t*>(bytes.data());
        const auto [low, high] = std::minmax_element(read, read + count);
        // Only the range of vertices the indices reach is copied. Indices 5, 7, 6 with base vertex
        // 100 give vertices 105 to 107, a count of 3, and are stored as 0, 2, 1.
        firstVertex = baseVertex + *low;
        lastVertex = baseVertex + *high;
        for (GLsizei i = 0; i < count; ++i) {
            indices_.push_back(static_cast<std::uint16_t>(read[i] - *low));
        }
        draw.indexCount = count;
    }
    draw.vertexCount = lastVertex - firstVertex + 1;
    // Vertex data in the replay buffer starts on a multiple of the stride, so that each draw's first vertex is a
    // whole number of vertices in.
    const auto stride = static_cast<std::size_t>(draw.stride);
    // With 100 bytes stored and a stride of 32, the array grows to 128, and the gap is filled with
    // zeros.
    vertexBytes_.resize((vertexBytes_.size() + stride - 1) / stride * stride);
    draw.firstByte = vertexBytes_.size();
    const std::vector<std::uint8_t> vertices =
        ReadBuffer(vertexBuffer, vertexStart + static_cast<std::size_t>(firstVertex) * stride,
                   static_cast<std::size_t>(draw.vertexCount) * stride);
    vertexBytes_.insert(vertexBytes_.end(), vertices.begin(), vertices.end());
    const GLint unit = Integer(GL_ACTIVE_TEXTURE);
    for (GLint u = 0; u < kMaxUnits; ++u) {
        // Texture and sampler bindings are reported for the active unit alone, so each unit is
        // made active in turn and the caller's choice is restored after the loop.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        draw.textures.push_back(static_cast<GLuint>(Integer(GL_TEXTURE_BINDING_2D)));
        draw.samplers.push_back(static_cast<GLuint>(Integer(GL_SAMPLER_BINDING)));
    }
    glActiveTexture(static_cast<GLenum>(unit));
    Switches& s = draw.switches;
    s.blend = glIsEnabled(GL_BLEND);
    s.blendSrc = Integer(GL_BLEND_SRC_RGB);
    s.blendDst = Integer(GL_BLEND_DST_RGB);
    s.blendSrcAlpha = Integer(GL_BLEND_SRC_ALPHA);
    s.blendDstAlpha = Integer(GL_BLEND_DST_ALPHA);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.depthFunc = Integer(GL_DEPTH_FUNC);
    s.depthMask = Integer(GL_DEPTH_WRITEMASK);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.cullFace = Integer(GL_CULL_FACE_MODE);
    s.frontFace = Integer(GL_FRONT_FACE);
    draws_.push_back(std::move(draw));
}

void Frame::RecordUpload(GLsizei width, GLsizei height) {
    ++uploads_;
    // Widened before multiplying: 65536 by 65536 texels would overflow a 32-bit integer.
    uploadedTexels_ += static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Call it once after recording and before Replay. Each draw gets its own vertex array, so that
// Replay can switch the whole vertex layout with one bind.
void Frame::Prepare() {
    glGenBuffers(2, buffers_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes_.size()), vertexBytes_.data(), GL_STATIC_DRAW);
    for (Draw& draw : draws_) {
        glGenVertexArrays(1, &draw.vertexArray);
        glBindVertexArray(draw.vertexArray);
        // The index buffer binding is part of the vertex array, so it has to be made while that
        // array is bound. The buffer's contents can follow later, as they do after the loop.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        for (const Attribute& a : draw.attributes) {
            glEnableVertexAttribArray(a.index);
            // The draw's position in the shared buffer goes into the attribute offsets. That is
            // why Replay can start at vertex 0: a draw at byte 128 with an attribute at 12 uses
            // 140.
            const auto* at = reinterpret_cast<const void*>(draw.firstByte + a.offset);
            if (a.integer != 0) {
                glVertexAttribIPointer(a.index, a.size, a.type, draw.stride, at);
            } else {
                glVertexAttribPointer(a.index, a.size, a.type, a.normalized, draw.stride, at);
            }
        }
    }
    // Unbinding first keeps the index buffer bind that follows from touching the last draw's
    // vertex array.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * 2), indices_.data(),
                 GL_STATIC_DRAW);
}

// Repeats the draws in their recorded order, comparing each with the one before. The first has
// nothing to compare with, so it sets everything and the replay does not rely on how the caller
// left this state.
void Frame::Replay() {
    const Draw* previous = nullptr;
    for (const Draw& draw : draws_) {
        if (previous == nullptr || previous->framebuffer != draw.framebuffer) {
            glBindFramebuffer(GL_FRAMEBUFFER, draw.framebuffer);
        }
        const bool sameProgram = previous != nullptr && previous->program == draw.program;
        if (!sameProgram) {
            glUseProgram(draw.program);
        }
        for (std::size_t i = 0; i < draw.uniforms.size(); ++i) {
            // Values are compared only when the program stays the same. In a sequence of programs
            // A, B, A the third draw sends all its uniforms again, since the draw before it says
            // nothing about A.
            if (!sameProgram || i >= previous->uniforms.size() ||
                !SameValues(previous->uniforms[i], draw.uniforms[i])) {
                SetUniform(draw.uniforms[i]);
            }
        }
        for (GLint u = 0; u < kMaxUnits; ++u) {
            const auto at = static_cast<std::size_t>(u);
            if (previous == nullptr || previous->textures[at] != draw.textures[at] ||
                previous->samplers[at] != draw.samplers[at]) {
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
                glBindTexture(GL_TEXTURE_2D, draw.textures[at]);
                glBindSampler(static_cast<GLuint>(u), draw.samplers[at]);
            }
        }
        if (previous == nullptr || !(previous->switches == draw.switches)) {
            ApplySwitches(draw.switches);
        }
        glBindVertexArray(draw.vertexArray);
        if (draw.indexCount != 0) {
            // The real functions are called directly, so a replay is never recorded. The index
            // offset is in bytes, two per index, and the base vertex is 0 because Record already
            // made the indices relative.
            realDrawElementsBaseVertex(draw.mode, draw.indexCount, GL_UNSIGNED_SHORT,
                                       reinterpret_cast<const void*>(draw.firstIndex * 2), 0);
        } else {
            realDrawArrays(draw.mode, 0, draw.vertexCount);
        }
        previous = &draw;
    }
}

// Also works on a frame that was never prepared: its vertex array names are 0, which OpenGL
// ignores when deleting, and zeroed buffer names skip the buffer delete. Zeroing them again makes
// a second call harmless.
void Frame::Release() {
    for (Draw& draw : draws_) {
        glDeleteVertexArrays(1, &draw.vertexArray);
    }
    if (buffers_[0] != 0) {
        glDeleteBuffers(2, buffers_);
    }
    buffers_[0] = buffers_[1] = 0;
    draws_.clear();
    vertexBytes_.clear();
    indices_.clear();
    uploads_ = 0;
    uploadedTexels_ = 0;
}

} // namespace glcapture

// The device's two ways of drawing, seen before the system's OpenGL while a frame is recorded.
extern "C" void glDrawRangeElementsBaseVertex(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type,
                                              const void* indices, GLint baseVertex) {
    // Draws with other index types are passed on without being recorded, because Record reads the
    // index buffer as 16-bit values.
    if (glcapture::gRecording != nullptr && type == GL_UNSIGNED_SHORT) {
        glcapture::gRecording->Record(mode, indices, count, baseVertex, 0, true);
    }
    glcapture::realDrawRangeElementsBaseVertex(mode, start, end, count, type, indices, baseVertex);
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (glcapture::gRecording != nullptr) {
        glcapture::gRecording->Record(mode, nullptr, count, 0, first, false);
    }
    glcapture::realDrawArrays(mode, first, count);
}

// And its uploads of texture images: counted, not kept. An image made without pixels only reserves its storage.
extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels) {
    if (glcapture::gRecording != nullptr && pixels != nullptr) {
        glcapture::gRecording->RecordUpload(width, height);
    }
    glcapture::realTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

extern "C" void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                GLenum format, GLenum type, const void* pixels) {
    // There is no test of pixels here, since this call fills storage that already exists.
    if (glcapture::gRecording != nullptr) {
        glcapture::gRecording->RecordUpload(width, height);
    }
    glcapture::realTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}
