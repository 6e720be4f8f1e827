// What the fixed-function emulation costs: the same textured, lit scene of 20,000 triangles (100 spheres of 200,
// each with its own world transform, one directional and one point light) drawn through the device and through
// plain OpenGL with hand-written shaders of the same lighting, into the same framebuffer. Each iteration is one
// frame, finished on the GPU. Needs a display (run under xvfb-run without one); prints the ratio of the two frame
// times at the end.
#include "bench/RatioReporter.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/Direct3D.h"
#include "platform/d3d/Fvf.h"
#include "platform/d3d/Lighting.h"
#include "platform/d3d/PrimitiveType.h"
#include "platform/d3d/RenderState.h"
#include "platform/d3d/TextureStageState.h"
#include "platform/d3d/TransformState.h"
#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/PixelLayout.h"
#include "platform/ddraw/Surface.h"
#include "platform/window/Gl.h"
#include "platform/window/GlContextState.h"
#include "platform/window/GlProgram.h"
#include "platform/window/GlWindow.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace d3d = platform::d3d;
namespace ddraw = platform::ddraw;
using ddraw::Ref;

// Draws one scene into one surface by two routes and compares their pictures and frame times. The
// scene data is computed once on the CPU; opening the bench then copies it into the device's
// vertex buffer and texture and into plain OpenGL objects. Both routes share a context and a
// framebuffer, so the plain route sets the state it needs itself and afterwards makes the layer's
// state store forget what it held. The main function opens the bench, compares one picture from
// each route, and only then runs the timed loops, which reach the bench through a global pointer.
constexpr int kWidth = 1024;
// The vertex shader has 1024 and 768 written into it for its half-pixel offset (one pixel is 2 /
// 1024 of the clip range, half of it 1 / 1024), so a change of either size has to be made there
// too.
constexpr int kHeight = 768;
constexpr int kGrid = 10;
constexpr int kSlices = 10;

// The field order is a contract with both routes: the vertex format below names position, normal
// and one texture coordinate pair, and the OpenGL attributes use the byte offsets 0, 12 and 24 of
// this 32-byte struct.
struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr uint32_t kMeshFvf = d3d::Fvf::Xyz | d3d::Fvf::Normal | d3d::Fvf::Tex1;

// 100 spheres of 200 triangles each, on a 10 x 10 grid in front of the eye.
struct Scene {
    std::vector<MeshVertex> vertices;
    // One sphere's triangles, shared by the 100 objects. The values run from 0 to 120 and are
    // relative to the object's first vertex, which is passed with the draw call.
    std::vector<uint16_t> indices;
    std::vector<d3d::Matrix> worlds;
    uint32_t verticesPerObject = 0;
    d3d::Matrix view = d3d::Matrix::Identity();
    d3d::Matrix projection;
    d3d::Light sun;
    d3d::Light lamp;
    d3d::Material material;
    std::vector<uint32_t> texels;

    Scene() {
        for (int object = 0; object < kGrid * kGrid; ++object) {
            // The radius runs from 0.30 to 0.39 across a row. The largest diameter, 0.78, stays
            // below the spacing of 0.9, so the spheres do not overlap.
            const float radius = 0.3f + 0.01f * static_cast<float>(object % 10);
            for (int stack = 0; stack <= kSlices; ++stack) {
                const float theta = 3.14159265f * static_cast<float>(stack) / kSlices;
                // The loop includes the last slice, which lies on the first one again: the seam
                // needs vertices with u = 0 and others with u = 1, or the texture would run
                // backwards across the last strip.
                for (int slice = 0; slice <= kSlices; ++slice) {
                    const float phi = 2.0f * 3.14159265f * static_cast<float>(slice) / kSlices;
                    const float nx = std::sin(theta) * std::cos(phi);
                    const float ny = std::cos(theta);
                    const float nz = std::sin(theta) * std::sin(phi);
                    vertices.push_back({nx * radius, ny * radius, nz * radius, nx, ny, nz,
                                        static_cast<float>(slice) / kSlices, static_cast<float>(stack) / kSlices});
                }
            }
            d3d::Matrix world = d3d::Matrix::Identity();
            // The translation sits in the fourth row, as Direct3D's row vectors want it. Columns
            // run from -4.5 x 0.9 = -4.05 to 4.05, centred on the view axis.
            world.m[3][0] = (static_cast<float>(object % kGrid) - 4.5f) * 0.9f;
            world.m[3][1] = (static_cast<float>(object / kGrid) - 4.5f) * 0.9f;
            world.m[3][2] = 12.0f;
            worlds.push_back(world);
        }
        verticesPerObject = (kSlices + 1) * (kSlices + 1);
        for (int stack = 0; stack < kSlices; ++stack) {
            for (int slice = 0; slice < kSlices; ++slice) {
                const auto at = [](int s, int t) { return static_cast<uint16_t>(s * (kSlices + 1) + t); };
                // Two triangles a cell, 10 x 10 x 2 = 200 a sphere. At the poles one of the two
                // collapses to no area or nearly none, but it is still submitted and counted.
                indices.insert(indices.end(), {at(stack, slice), at(stack, slice + 1), at(stack + 1, slice),
                                               at(stack + 1, slice), at(stack, slice + 1), at(stack + 1, slice + 1)});
            }
        }
        const float nearZ = 1.0f;
        const float farZ = 100.0f;
        projection.m[0][0] = 2.0f;
        projection.m[1][1] = 2.0f * kWidth / kHeight;
        // Maps depth to Direct3D's range of 0 to 1: z = 1 gives 0 and z = 100 gives 100 / 100 = 1
        // after the division by w, which is z itself. The vertex shader stretches this to OpenGL's
        // -1 to 1.
        projection.m[2][2] = farZ / (farZ - nearZ);
        projection.m[2][3] = 1.0f;
        projection.m[3][2] = -nearZ * farZ / (farZ - nearZ);
        sun.type = d3d::LightType::Directional;
        sun.diffuse = {0.7f, 0.7f, 0.6f, 1.0f};
        sun.direction = {0.3f, -0.5f, 0.8f};
        lamp.type = d3d::LightType::Point;
        lamp.diffuse = {0.6f, 0.4f, 0.2f, 1.0f};
        lamp.position = {0.0f, 0.0f, 9.0f};
        lamp.range = 20.0f;
        lamp.attenuation0 = 0.5f;
        // At distance 3, that of the nearest sphere centres or a little less, the factor is 1 /
        // (0.5 + 0.1 x 3) = 1.25, so the lamp can brighten beyond its own colour; the summed light
        // is clamped afterwards.
        lamp.attenuation1 = 0.1f;
        // White diffuse and ambient leave the light colours unchanged, which is why the
        // hand-written shader has no material terms. Other values here would need them added
        // there.
        material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        material.ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Squares of 8 texels: (0, 0) gets the second colour and (8, 0) the first. The
                // values are 32-bit ARGB, the layout of the texture surface.
                texels.push_back(((x / 8 + y / 8) % 2 != 0) ? 0xFFE0C080 : 0xFF406080);
            }
        }
    }
};

// The same lighting the device generates for these states, written by hand, with the same mapping onto the
// framebuffer (rows top first, the half-pixel offset of screen coordinates), so that both paths draw the same
// picture; main checks that they do.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 4) in vec2 inTexCoord;
uniform mat4 worldView;
uniform mat4 projection;
uniform mat3 normalMatrix;
uniform vec3 sunDirection;
uniform vec3 sunColour;
uniform vec4 lampPosition;
uniform vec3 lampColour;
uniform vec3 lampAttenuation;
uniform vec3 ambient;
out vec4 colour;
out vec2 texCoord;
void main() {
    vec4 eye = worldView * vec4(inPosition, 1.0);
    vec4 clip = projection * eye;
    gl_Position = vec4(clip.x + clip.w / 1024.0, clip.w / 768.0 - clip.y, 2.0 * clip.z - clip.w, clip.w);
    vec3 normal = normalMatrix * inNormal;
    vec3 light = ambient + sunColour * max(dot(normal, -sunDirection), 0.0);
    vec3 toLamp = lampPosition.xyz - eye.xyz;
    float distance = length(toLamp);
    float fade = lampAttenuation.x + lampAttenuation.y * distance + lampAttenuation.z * distance * distance;
    float attenuation = distance <= lampPosition.w ? 1.0 / fade : 0.0;
    light += lampColour * max(dot(normal, toLamp / distance), 0.0) * attenuation;
    colour = vec4(clamp(light, 0.0, 1.0), 1.0);
    texCoord = inTexCoord;
}
)";

// The product of texel and lit colour is the counterpart of the Modulate operation set on the
// device's stage 0.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D picture;
in vec4 colour;
in vec2 texCoord;
out vec4 fragColour;
void main() {
    fragColour = clamp(texture(picture, texCoord) * colour, 0.0, 1.0);
}
)";

// Everything both paths draw with, made once.
struct Bench {
    Scene scene;
    // Members are destroyed in reverse order, so the device, buffers and surfaces declared below
    // are released before the window goes.
    std::unique_ptr<platform::window::GlWindow> window;
    Ref<ddraw::DirectDraw> directDraw;
    Ref<ddraw::Surface> target;
    Ref<ddraw::Surface> texture;
    Ref<d3d::Direct3D> direct3D;
    Ref<d3d::Device> device;
    Ref<d3d::VertexBuffer> vertexBuffer;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLuint buffers[2] = {};
    GLuint glTexture = 0;
    // Filled by OpenPlainGl. Looking up a name that is not in the list there would insert location
    // 0, which may belong to another uniform.
    std::map<std::string, GLint> uniforms;

    bool Open(std::string& error);
    void OpenPlainGl();
    void DrawThroughDevice();
    void DrawWithPlainGl();
};

// The flags tell which fields of the description are filled in, so a further field needs its flag
// as well.
ddraw::SurfaceDesc Describe(uint32_t width, uint32_t height, ddraw::PixelLayout layout, uint32_t caps) {
    ddraw::SurfaceDesc desc;
    desc.flags =
        ddraw::DescFlag::Caps | ddraw::DescFlag::Width | ddraw::DescFlag::Height | ddraw::DescFlag::PixelFormat;
    desc.width = width;
    desc.height = height;
    desc.pixelFormat = ddraw::FormatOf(layout);
    desc.caps.caps = caps;
    return desc;
}

// Works from the window up: DirectDraw, surfaces, device, device state, then the plain OpenGL
// objects. It stops at the first failure checked and returns false. The depth surface is attached
// to the target before the device is created on it.
bool Bench::Open(std::string& error) {
    window = platform::window::GlWindow::Create("TAVO device bench", kWidth, kHeight,
                                                platform::window::WindowMode::Windowed, error);
    if (!window || ddraw::DirectDraw::Create(nullptr, directDraw) != 0 ||
        directDraw->SetCooperativeLevel(window.get(), ddraw::CooperativeFlag::Normal) != 0) {
        return false;
    }
    Ref<ddraw::Surface> depth;
    if (directDraw->CreateSurface(Describe(kWidth, kHeight, ddraw::PixelLayout::X8R8G8B8,
                                           ddraw::SurfaceCap::OffScreenPlain | ddraw::SurfaceCap::Device3D),
                                  target) != 0 ||
        directDraw->CreateSurface(Describe(kWidth, kHeight, ddraw::PixelLayout::X8D24, ddraw::SurfaceCap::ZBuffer),
                                  depth) != 0 ||
        target->AddAttachedSurface(depth.Get()) != 0 ||
        directDraw->CreateSurface(Describe(64, 64, ddraw::PixelLayout::A8R8G8B8, ddraw::SurfaceCap::Texture),
                                  texture) != 0) {
        error = "cannot make the surfaces";
        return false;
    }
    ddraw::SurfaceDesc locked;
    texture->Lock(nullptr, locked, ddraw::LockFlag::Wait | ddraw::LockFlag::WriteOnly);
    for (uint32_t y = 0; y < 64; ++y) {
        // Copied row by row because the surface's pitch may be larger than the 64 x 4 = 256 bytes
        // of a row.
        std::memcpy(static_cast<uint8_t*>(locked.surface) + y * locked.pitch, &scene.texels[y * 64], 64 * 4);
    }
    texture->Unlock(nullptr);
    if (d3d::Direct3D::Create(directDraw.Get(), direct3D) != 0 ||
        direct3D->CreateDevice(d3d::DeviceIds::TnLHal, target.Get(), device) != 0 ||
        direct3D->CreateVertexBuffer(
            {d3d::VertexBufferCap::WriteOnly, kMeshFvf, static_cast<uint32_t>(scene.vertices.size())}, vertexBuffer,
            0) != 0) {
        error = "cannot make the device";
        return false;
    }
    void* data = nullptr;
    vertexBuffer->Lock(ddraw::LockFlag::Wait | ddraw::LockFlag::WriteOnly | ddraw::LockFlag::DiscardContents, &data,
                       nullptr);
    std::memcpy(data, scene.vertices.data(), scene.vertices.size() * sizeof(MeshVertex));
    vertexBuffer->Unlock();
    // Comes after the vertices are written, since Direct3D 7 does not allow an optimised vertex
    // buffer to be locked again.
    vertexBuffer->Optimize(device.Get(), 0);
    using RS = d3d::RenderState;
    using TS = d3d::TextureStageState;
    // From here on the state is set once and stays for the whole run; a frame changes nothing but
    // the world transform. Settings that affect the picture need their equal in the plain route,
    // such as this ambient of 0x20 = 32 in 255.
    device->SetRenderState(RS::Ambient, 0xFF202020);
    device->SetRenderState(RS::CullMode, d3d::Cull::None);
    // The mesh carries no vertex colours, so the lighting takes its colours from the material.
    device->SetRenderState(RS::ColorVertex, 0);
    device->SetTextureStageState(0, TS::ColorOp, d3d::TextureOp::Modulate);
    device->SetTextureStageState(0, TS::ColorArg1, d3d::TextureArg::Texture);
    device->SetTextureStageState(0, TS::ColorArg2, d3d::TextureArg::Diffuse);
    device->SetTextureStageState(0, TS::MagFilter, d3d::MagFilter::Linear);
    device->SetTextureStageState(0, TS::MinFilter, d3d::MinFilter::Linear);
    device->SetTexture(0, texture.Get());
    device->SetTransform(d3d::TransformState::View, scene.view);
    device->SetTransform(d3d::TransformState::Projection, scene.projection);
    device->SetMaterial(scene.material);
    device->SetLight(0, scene.sun);
    device->SetLight(1, scene.lamp);
    device->LightEnable(0, true);
    device->LightEnable(1, true);
    OpenPlainGl();
    return true;
}

void Bench::OpenPlainGl() {
    std::string log;
    program = platform::window::LinkGlProgram(kVertexShader, kFragmentShader, log);
    for (const char* name : {"worldView", "projection", "normalMatrix", "sunDirection", "sunColour", "lampPosition",
                             "lampColour", "lampAttenuation", "ambient", "picture"}) {
        uniforms[name] = glGetUniformLocation(program, name);
    }
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.vertices.size() * sizeof(MeshVertex)),
                 scene.vertices.data(), GL_STATIC_DRAW);
    // The element buffer's binding belongs to the vertex array, so that array must be bound here;
    // drawing later needs no more than binding it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.indices.size() * 2), scene.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(12));
    // Locations 0, 1 and 4 are those the vertex shader declares in its layout qualifiers.
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(24));
    glGenTextures(1, &glTexture);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    // Needed because only level 0 is uploaded: the default minifying filter expects mipmaps, and
    // without them the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // This format and type read a 32-bit ARGB value as it stands: 0xFFE0C080 becomes red E0, green
    // C0, blue 80.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, scene.texels.data());
    // Set behind the back of the layer's state store, which must not trust what it holds any more.
    platform::window::GlContextState::Current().Forget();
}

void Bench::DrawThroughDevice() {
    device->BeginScene();
    device->Clear(0, nullptr, d3d::ClearFlag::Target | d3d::ClearFlag::ZBuffer, 0xFF000000, 1.0f, 0);
    for (size_t object = 0; object < scene.worlds.size(); ++object) {
        device->SetTransform(d3d::TransformState::World, scene.worlds[object]);
        // The index list is handed over from main memory with each of the 100 draws, while the
        // plain route keeps it in a buffer object; that difference is part of the measured cost.
        // Object 3 starts at vertex 3 x 121 = 363.
        device->DrawIndexedPrimitiveVB(d3d::PrimitiveType::TriangleList, vertexBuffer.Get(),
                                       static_cast<uint32_t>(object) * scene.verticesPerObject, scene.verticesPerObject,
                                       scene.indices.data(), static_cast<uint32_t>(scene.indices.size()), 0);
    }
    device->EndScene();
    // Waits for the GPU, so that an iteration measures a finished frame rather than queued
    // commands.
    glFinish();
}

void Bench::DrawWithPlainGl() {
    // Assumes nothing about the state the device route left behind: framebuffer, viewport, tests,
    // masks and bindings are set anew. Without this the picture could depend on which route drew
    // last.
    glBindFramebuffer(GL_FRAMEBUFFER, target->GlFramebuffer());
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDepthRange(0.0, 1.0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(program);
    glBindVertexArray(vertexArray);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    // A sampler object left on unit 0 would override the filters set on the texture itself.
    glBindSampler(0, 0);
    glUniform1i(uniforms["picture"], 0);
    // No transposing: Direct3D's rows, read in memory order, become OpenGL's columns, which turns
    // its row-vector product into the shader's column-vector product.
    glUniformMatrix4fv(uniforms["projection"], 1, GL_FALSE, &scene.projection.m[0][0]);
    // The shader uses the direction without normalising it, and (0.3, -0.5, 0.8) has a length of
    // about 0.99.
    const d3d::Vector sun = d3d::Normalize(scene.sun.direction);
    glUniform3f(uniforms["sunDirection"], sun.x, sun.y, sun.z);
    glUniform3f(uniforms["sunColour"], scene.sun.diffuse.r, scene.sun.diffuse.g, scene.sun.diffuse.b);
    // The position is passed in world space although the shader works in eye space; the two agree
    // only while the view is the identity. The range travels in w.
    glUniform4f(uniforms["lampPosition"], scene.lamp.position.x, scene.lamp.position.y, scene.lamp.position.z,
                scene.lamp.range);
    glUniform3f(uniforms["lampColour"], scene.lamp.diffuse.r, scene.lamp.diffuse.g, scene.lamp.diffuse.b);
    glUniform3f(uniforms["lampAttenuation"], scene.lamp.attenuation0, scene.lamp.attenuation1, scene.lamp.attenuation2);
    glUniform3f(uniforms["ambient"], 32.0f / 255.0f, 32.0f / 255.0f, 32.0f / 255.0f);
    const GLint worldView = uniforms["worldView"];
    const GLint normalMatrix = uniforms["normalMatrix"];
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (size_t object = 0; object < scene.worlds.size(); ++object) {
        // The view is identity and the worlds only move, so world-view is the world and normals stay.
        glUniformMatrix4fv(worldView, 1, GL_FALSE, &scene.worlds[object].m[0][0]);
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, identity);
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(scene.indices.size()), GL_UNSIGNED_SHORT, nullptr,
                                 static_cast<GLint>(object * scene.verticesPerObject));
    }
    glFinish();
    platform::window::GlContextState::Current().Forget();
}

// The target's pixels, to check that both paths draw the same picture.
std::vector<uint32_t> ReadTarget(ddraw::Surface& target) {
    ddraw::SurfaceDesc desc;
    // Starts as zeros, which is also what the caller gets if the surface cannot be locked.
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    if (target.Lock(nullptr, desc, ddraw::LockFlag::Wait | ddraw::LockFlag::ReadOnly) == 0) {
        for (int y = 0; y < kHeight; ++y) {
            std::memcpy(&pixels[static_cast<size_t>(y) * kWidth], static_cast<uint8_t*>(desc.surface) + y * desc.pitch,
                        kWidth * 4);
        }
        target.Unlock(nullptr);
    }
    return pixels;
}

// Pixels whose channels differ by more than 2 between the two pictures.
size_t CountDifferences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Blue, green and red; the top byte is skipped because the target's format has no alpha. A
        // channel of 0x80 against 0x82 still passes, against 0x83 the pixel counts, and the break
        // counts it once however many channels differ.
        for (const int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF)) > 2) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Benchmark functions receive nothing but their state, so they find the bench here. It points to a
// local of main and must be set before the benchmarks run.
Bench* gBench = nullptr;

void BM_FrameThroughDevice(benchmark::State& state) {
    for (auto _ : state) {
        gBench->DrawThroughDevice();
    }
    // 600 / 3 x 100 = 20,000 triangles a frame.
    state.counters["triangles"] = static_cast<double>(gBench->scene.indices.size() / 3 * gBench->scene.worlds.size());
}
BENCHMARK(BM_FrameThroughDevice)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FrameWithPlainOpenGl(benchmark::State& state) {
    for (auto _ : state) {
        gBench->DrawWithPlainGl();
    }
}
BENCHMARK(BM_FrameWithPlainOpenGl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Bench bench;
    std::string error;
    if (!bench.Open(error)) {
        std::fprintf(stderr, "device bench: %s\n", error.c_str());
        return 1;
    }
    gBench = &bench;
    bench.DrawThroughDevice();
    // Read back before the plain route draws, since both draw into the same target. These two
    // frames also run each route once before the timing starts.
    const std::vector<uint32_t> throughDevice = ReadTarget(*bench.target);
    bench.DrawWithPlainGl();
    std::printf("pixels that differ between the two pictures: %zu of %d\n",
                CountDifferences(throughDevice, ReadTarget(*bench.target)), kWidth * kHeight);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double device = reporter.times["BM_FrameThroughDevice"];
    const double plain = reporter.times["BM_FrameWithPlainOpenGl"];
    if (device > 0.0 && plain > 0.0) {
        // Above 1 the device is the slower route: 3 ms against 2 ms prints 1.500. The line is left
        // out unless both times are positive.
        std::printf("device / plain OpenGL frame time: %.3f\n", device / plain);
    }
    benchmark::Shutdown();
    return 0;
}
