/*
 * Draws small shapes into separate places of one target, through the device's memory and vertex
 * buffer calls, and compares single pixels with the colours expected there. DrawTest gives each
 * drawing test a black target; the helpers turn pixel positions into vertices and copy them into
 * buffers. Pixels are read back after the last draw of a test, so a draw that disturbs an earlier
 * one shows as well. Other checks expect refused calls to return their own result codes and leave
 * the target black. The last test works on a stream buffer directly and reads its bytes back from
 * OpenGL.
 */
#include "D3dTestSupport.h"

#include "platform/d3d/StreamBuffer.h"
#include "platform/d3d/TransformState.h"
#include "platform/d3d/VertexBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::d3d {
namespace {

using ddraw::LockFlag;
using ddraw::Ref;
using ddraw::Surface;
using testing::ColourNear;
using testing::DeviceTest;
using testing::kWorldFvf;
using testing::WorldVertex;

// With identity transforms x and y from -1 to 1 cover the target, y up; these give the position whose pixel
// centre is the target's pixel (px, py).
float X(float px) {
    // The target is 128 pixels wide, so one unit is 64 pixels: pixel 0 gives -0.9921875, and 63.5,
    // the edge between pixels 63 and 64, gives 0.
    return (px + 0.5f) / 64.0f - 1.0f;
}
float Y(float py) {
    return 1.0f - (py + 0.5f) / 64.0f;
}

// The pixels [left, right) x [top, bottom) as a strip-ordered quad of untransformed vertices.
std::vector<WorldVertex> WorldQuad(float left, float top, float right, float bottom, uint32_t colour) {
    // Taking half a pixel off cancels the half that X and Y add, so the edges fall between pixels,
    // not on centres: left 0 gives exactly -1 and right 8 gives -0.875. Both coordinate sets get
    // the same values.
    const auto at = [colour](float px, float py, float u, float v) {
        return WorldVertex{X(px - 0.5f), Y(py - 0.5f), 0.5f, 0.0f, 0.0f, -1.0f, colour, u, v, u, v};
    };
    return {at(left, top, 0, 0), at(right, top, 1, 0), at(left, bottom, 0, 1), at(right, bottom, 1, 1)};
}

// Starts each test from a cleared target with screen drawing set up, and holds the helpers that
// make and fill vertex buffers.
class DrawTest : public DeviceTest {
protected:
    // The base set-up comes first, because the two calls after it work on the device it opens.
    void SetUp() override {
        DeviceTest::SetUp();
        UseScreenDrawing();
        Clear(0);
    }

    Ref<VertexBuffer> MakeBuffer(uint32_t fvf, uint32_t count, uint32_t caps = VertexBufferCap::WriteOnly) {
        Ref<VertexBuffer> buffer;
        // An ASSERT cannot stand in a function that returns a value, so a failure here is recorded
        // and the test goes on with whatever reference it got.
        EXPECT_EQ(direct3D_->CreateVertexBuffer({caps, fvf, count}, buffer, 0), Results::Ok);
        return buffer;
    }

    // Copies the vertices to the start of the buffer; anything behind them is not written here. A
    // failed ASSERT leaves only this function, not the test that called it.
    template <typename Vertex>
    void Fill(VertexBuffer& buffer, const std::vector<Vertex>& vertices, uint32_t flags) {
        void* data = nullptr;
        uint32_t size = 0;
        ASSERT_EQ(buffer.Lock(flags, &data, &size), Results::Ok);
        // The lock reports its size in bytes, not vertices, and it must hold the whole copy before
        // memcpy runs.
        ASSERT_GE(size, vertices.size() * sizeof(Vertex));
        std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
        ASSERT_EQ(buffer.Unlock(), Results::Ok);
    }
};

TEST_F(DrawTest, EveryVertexFormatOfTheGameDrawsItsFields) {
    // Half red, half green and full blue on the left, black on the right: a draw that reads the
    // wrong texel or the wrong set turns dark.
    Ref<Surface> texture = MakeTexture(2, 1, {0xFF8080FF, 0xFF000000});
    ASSERT_EQ(device_->SetTexture(0, texture.Get()), Results::Ok);
    SetStage(0, TextureStageState::ColorOp, TextureOp::Modulate);
    SetStage(0, TextureStageState::ColorArg1, TextureArg::Texture);
    SetStage(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    SetStage(0, TextureStageState::AddressU, TextureAddress::Clamp);
    // Each quad samples the texture's left texel (0.25) and shows its vertex colour (or white) times it.

    // Position, normal, colour, two sets, drawn indexed from memory through a world transform that moves it
    // 16 pixels right.
    std::vector<WorldVertex> world = WorldQuad(0, 0, 8, 8, 0xFF00FF80);
    for (WorldVertex& vertex : world) {
        // In a texture two texels wide, 0.25 is the centre of the left one. The second set still
        // runs from 0 to 1, so reading it instead would show.
        vertex.u0 = 0.25f;
    }
    Matrix move = Matrix::Identity();
    // Vectors are rows here, so the fourth row holds the translation; 16 pixels at 64 to the unit
    // are 0.25.
    move.m[3][0] = 16.0f / 64.0f;
    ASSERT_EQ(device_->SetTransform(TransformState::World, move), Results::Ok);
    // The corners are in strip order, so the second triangle starts 2, 1 to keep the winding of
    // the first.
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    ASSERT_EQ(device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, kWorldFvf, world.data(), 4, indices, 6, 0),
              Results::Ok);
    // Without this reset the shapes below would move 16 pixels to the right too.
    ASSERT_EQ(device_->SetTransform(TransformState::World, Matrix::Identity()), Results::Ok);

    // Position, normal, one set: no colour, so white.
    const auto marker = [](float px, float py) {
        // The callers pass 31.5 and 39.5 to put the side edges between pixels, at 32 and 40. The
        // top and bottom run through pixel centres, which does not matter as only row 4 is
        // checked.
        return testing::MeshVertex{X(px), Y(py), 0.5f, 0, 1, 0, 0.25f, 0.5f};
    };
    const testing::MeshVertex markers[] = {marker(31.5f, 0), marker(39.5f, 0), marker(31.5f, 8), marker(39.5f, 8)};
    ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, testing::kMeshFvf, markers, 4, 0), Results::Ok);

    // Position, normal and three sets (the land): the stage reads set 2, whose coordinates alone pick the left
    // texel.
    struct Land {
        // The fields must follow the order of the format flags without gaps: three floats each for
        // position and normal, then two for each set, 48 bytes in all.
        float x, y, z, nx, ny, nz, u0, v0, u1, v1, u2, v2;
    };
    const auto land = [](float px, float py) {
        // Sets 0 and 1 point at 0.75, the black texel, so only a draw that reads set 2 gives the
        // light colour.
        return Land{X(px), Y(py), 0.5f, 0, 0, -1, 0.75f, 0.5f, 0.75f, 0.5f, 0.25f, 0.5f};
    };
    SetStage(0, TextureStageState::TexCoordIndex, 2);
    const Land tiles[] = {land(47.5f, 0), land(55.5f, 0), land(47.5f, 8), land(55.5f, 8)};
    ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, Fvf::Xyz | Fvf::Normal | Fvf::Tex3, tiles, 4, 0),
              Results::Ok);
    SetStage(0, TextureStageState::TexCoordIndex, 0);

    // Position and colour: a line list across row 20 and a strip down column 70 and along row 40.
    struct LinePoint {
        float x, y, z;
        uint32_t diffuse;
    };
    // The stage still multiplies texture by diffuse; the full colours expected of the lines mean
    // that a stage without a texture must leave the diffuse colour as it is.
    ASSERT_EQ(device_->SetTexture(0, nullptr), Results::Ok);
    // The ends lie on pixel centres, so the line stays in row 20 and rows 19 and 21 can be checked
    // for black.
    const LinePoint lines[] = {{X(10), Y(20), 0.5f, 0xFFFF0000}, {X(30), Y(20), 0.5f, 0xFFFF0000}};
    ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::LineList, Fvf::Xyz | Fvf::Diffuse, lines, 2, 0), Results::Ok);
    // Three points make two segments that share the corner (70, 40); one pixel of each segment is
    // checked.
    const LinePoint strip[] = {
        {X(70), Y(24), 0.5f, 0xFF00FF00}, {X(70), Y(40), 0.5f, 0xFF00FF00}, {X(90), Y(40), 0.5f, 0xFF00FF00}};
    ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::LineStrip, Fvf::Xyz | Fvf::Diffuse, strip, 3, 0), Results::Ok);
    // A screen point.
    const testing::LitScreenVertex point{100.0f, 100.0f, 0.5f, 1.0f, 0xFF0000FF, 0, 0, 0};
    // Screen vertices count whole numbers as pixel centres, so 100 lights pixel 100 and leaves 101
    // black.
    ASSERT_EQ(device_->DrawPrimitive(PrimitiveType::PointList, testing::kLitScreenFvf, &point, 1, 0), Results::Ok);

    const std::vector<uint32_t> pixels = Pixels();
    // Vertex colour 00 FF 80 times texel 80 80 FF, channel by channel, gives 00 80 80; the
    // tolerance of 1 allows for rounding.
    EXPECT_TRUE(ColourNear(At(pixels, 20, 4), 0x008080, 1)) << "position, normal, colour, two sets";
    EXPECT_EQ(At(pixels, 4, 4), 0u) << "moved by the world transform";
    EXPECT_EQ(At(pixels, 35, 4), 0x8080FFu) << "position, normal, one set";
    EXPECT_EQ(At(pixels, 51, 4), 0x8080FFu) << "three sets";
    EXPECT_EQ(At(pixels, 15, 20), 0xFF0000u);
    EXPECT_EQ(At(pixels, 15, 19), 0u);
    EXPECT_EQ(At(pixels, 15, 21), 0u);
    EXPECT_EQ(At(pixels, 70, 30), 0x00FF00u);
    EXPECT_EQ(At(pixels, 80, 40), 0x00FF00u);
    EXPECT_EQ(At(pixels, 100, 100), 0x0000FFu);
    EXPECT_EQ(At(pixels, 101, 100), 0u);
}

TEST_F(DrawTest, VertexBuffersKeepEachDrawsVerticesThroughDiscardingLocks) {
    SetStage(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
    SetStage(0, TextureStageState::ColorArg1, TextureArg::Diffuse);
    Ref<VertexBuffer> buffer = MakeBuffer(kWorldFvf, 6);
    VertexBufferDesc desc;
    ASSERT_EQ(buffer->GetVertexBufferDesc(desc), Results::Ok);
    EXPECT_EQ(desc.fvf, kWorldFvf);
    EXPECT_EQ(desc.vertexCount, 6u);
    constexpr uint32_t kDiscard = LockFlag::Wait | LockFlag::WriteOnly | LockFlag::DiscardContents;

    // Drawn, then the buffer refilled for the next draw of the same frame: both keep their own vertices.
    Fill(*buffer, WorldQuad(0, 0, 8, 8, 0xFFFF0000), kDiscard);
    ASSERT_EQ(device_->DrawPrimitiveVB(PrimitiveType::TriangleStrip, buffer.Get(), 0, 4, 0), Results::Ok);
    std::vector<WorldVertex> second = WorldQuad(16, 0, 24, 8, 0xFF00FF00);
    // Two blank vertices in front fill the buffer's six places and put the quad at vertex 2, so
    // the draw must honour its start vertex.
    second.insert(second.begin(), 2, WorldVertex{});
    Fill(*buffer, second, kDiscard);
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    // Indices count from the start vertex: index 0 is the buffer's vertex 2 and index 3 its vertex
    // 5.
    ASSERT_EQ(device_->DrawIndexedPrimitiveVB(PrimitiveType::TriangleList, buffer.Get(), 2, 4, indices, 6, 0),
              Results::Ok);
    // A lock without discard changes only what it writes.
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(LockFlag::Wait | LockFlag::WriteOnly, &data, nullptr), Results::Ok);
    void* again = nullptr;
    // A refused second lock must not count as one: the single Unlock below releases the buffer,
    // and the next finds it not locked.
    EXPECT_EQ(buffer->Lock(LockFlag::Wait, &again, nullptr), Results::VertexBufferLocked);
    EXPECT_EQ(device_->DrawPrimitiveVB(PrimitiveType::TriangleStrip, buffer.Get(), 2, 4, 0),
              Results::VertexBufferLocked);
    auto* vertices = static_cast<WorldVertex*>(data);
    for (int i = 2; i < 6; ++i) {
        // Adding to x relies on the old contents still being there: the green quad at 16 to 24
        // becomes a blue one at 32 to 40, while the green one already drawn must stay.
        vertices[i].x += 16.0f / 64.0f;
        vertices[i].diffuse = 0xFF0000FF;
    }
    ASSERT_EQ(buffer->Unlock(), Results::Ok);
    EXPECT_EQ(buffer->Unlock(), Results::NotLocked);
    // Once optimised the buffer only draws.
    ASSERT_EQ(buffer->Optimize(device_.Get(), 0), Results::Ok);
    EXPECT_EQ(buffer->Optimize(device_.Get(), 0), Results::VertexBufferOptimized);
    EXPECT_EQ(buffer->Lock(kDiscard, &data, nullptr), Results::VertexBufferOptimized);
    // The pointer still held the address from the earlier lock, so the failed call must have
    // cleared it.
    EXPECT_EQ(data, nullptr);
    ASSERT_EQ(buffer->GetVertexBufferDesc(desc), Results::Ok);
    EXPECT_NE(desc.caps & VertexBufferCap::Optimized, 0u);
    ASSERT_EQ(device_->DrawPrimitiveVB(PrimitiveType::TriangleStrip, buffer.Get(), 2, 4, 0), Results::Ok);
    // A system-memory buffer of screen vertices, as the font uses.
    Ref<VertexBuffer> font =
        MakeBuffer(testing::kScreenFvf, 300, VertexBufferCap::WriteOnly | VertexBufferCap::SystemMemory);
    Fill(*font, testing::Quad(48, 0, 56, 8, 0xFFFFFF00), kDiscard);
    ASSERT_EQ(device_->DrawPrimitiveVB(PrimitiveType::TriangleStrip, font.Get(), 0, 4, 0), Results::Ok);

    const std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(At(pixels, 4, 4), 0xFF0000u);
    EXPECT_EQ(At(pixels, 20, 4), 0x00FF00u);
    EXPECT_EQ(At(pixels, 36, 4), 0x0000FFu);
    EXPECT_EQ(At(pixels, 52, 4), 0xFFFF00u);
}

TEST_F(DrawTest, DrawsAndBuffersRefuseWhatTheyCannotDrawSafely) {
    const std::vector<testing::ScreenVertex> quad = testing::Quad(0, 0, 8, 8, 0xFFFFFFFF);
    // Four vertices allow indices 0 to 3, so 4 is the first one outside.
    const uint16_t outside[] = {0, 1, 4};
    EXPECT_EQ(
        device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, testing::kScreenFvf, quad.data(), 4, outside, 3, 0),
        Results::IndexOutOfRange);
    // The primitive types run from 1 to 6; 0 and 7 are the nearest values on either side.
    EXPECT_EQ(device_->DrawPrimitive(0, testing::kScreenFvf, quad.data(), 4, 0), Results::InvalidPrimitiveType);
    EXPECT_EQ(device_->DrawPrimitive(7, testing::kScreenFvf, quad.data(), 4, 0), Results::InvalidPrimitiveType);
    EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, Fvf::XyzRhw | Fvf::Normal, quad.data(), 4, 0),
              Results::InvalidVertexFormat);
    EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, testing::kScreenFvf, nullptr, 4, 0),
              Results::InvalidParams);
    // One more than 16 bits can count. The array holds only four vertices, so the refusal must
    // come before any are read.
    EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, testing::kScreenFvf, quad.data(), 0x10000, 0),
              Results::InvalidParams);
    EXPECT_EQ(
        device_->DrawIndexedPrimitive(PrimitiveType::TriangleList, testing::kScreenFvf, quad.data(), 4, nullptr, 3, 0),
        Results::InvalidParams);
    // Drawing no vertices is no error and draws nothing, whereas a buffer of no vertices is
    // refused further down.
    EXPECT_EQ(device_->DrawPrimitive(PrimitiveType::TriangleStrip, testing::kScreenFvf, quad.data(), 0, 0),
              Results::Ok);

    Ref<VertexBuffer> buffer = MakeBuffer(testing::kScreenFvf, 4);
    const uint16_t indices[] = {0, 1, 2};
    // Vertices 1 to 4 would be needed, and the buffer ends at 3.
    EXPECT_EQ(device_->DrawPrimitiveVB(PrimitiveType::TriangleStrip, buffer.Get(), 1, 4, 0), Results::InvalidParams);
    // The range of two vertices from 2 fits the buffer, but index 2 lies outside that range,
    // although the buffer itself has a vertex 2.
    EXPECT_EQ(device_->DrawIndexedPrimitiveVB(PrimitiveType::TriangleList, buffer.Get(), 2, 2, indices, 3, 0),
              Results::IndexOutOfRange);
    EXPECT_EQ(device_->DrawPrimitiveVB(PrimitiveType::TriangleStrip, nullptr, 0, 4, 0), Results::InvalidParams);

    Ref<VertexBuffer> none;
    EXPECT_EQ(direct3D_->CreateVertexBuffer({0, 0x1000 | Fvf::Xyz, 4}, none, 0), Results::InvalidVertexFormat);
    EXPECT_EQ(direct3D_->CreateVertexBuffer({0, Fvf::Xyz, 0}, none, 0), Results::InvalidParams);
    EXPECT_EQ(direct3D_->CreateVertexBuffer({0, Fvf::Xyz, 0x10000}, none, 0), Results::InvalidParams);
    EXPECT_EQ(direct3D_->CreateVertexBuffer({0, Fvf::Xyz, 4}, none, 1), Results::InvalidParams);
    EXPECT_EQ(direct3D_->CreateVertexBuffer({0x40, Fvf::Xyz, 4}, none, 0), Results::InvalidParams);
    EXPECT_FALSE(none);
    EXPECT_EQ(buffer->Lock(0, nullptr, nullptr), Results::InvalidParams);
    EXPECT_EQ(buffer->Optimize(device_.Get(), 1), Results::InvalidParams);
    // The quad in memory is white and covers this pixel, so a refused call that drew it anyway
    // would show here.
    EXPECT_EQ(At(Pixels(), 4, 4), 0u);
}

// What draws from memory copy their vertices and indices through: each write in fresh space after the ones before,
// at its alignment, leaving them as they were; one that does not fit starts the buffer's new storage.
TEST_F(DrawTest, TheStreamBufferPutsEachWriteInFreshSpace) {
    StreamBuffer stream(64);
    const auto read = [&stream](size_t offset, size_t size) {
        std::vector<uint8_t> bytes(size);
        // The copy-read target is used so that reading back leaves the vertex and index buffer
        // bindings alone.
        glBindBuffer(GL_COPY_READ_BUFFER, stream.Name());
        glGetBufferSubData(GL_COPY_READ_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                           bytes.data());
        return bytes;
    };
    const std::vector<uint8_t> first(10, 0x11);
    const std::vector<uint8_t> second(12, 0x22);
    const std::vector<uint8_t> third(44, 0x33);
    const GLuint name = stream.Name();
    EXPECT_EQ(stream.Write(first.data(), first.size(), 4), 0u);
    // The first write ends at 10, and the next multiple of 4 is 12; this one then ends at 24.
    EXPECT_EQ(stream.Write(second.data(), second.size(), 4), 12u);
    EXPECT_EQ(read(0, first.size()), first);
    EXPECT_EQ(read(12, second.size()), second);
    // 24 + 44 bytes would pass the end: new storage under the same name, written from its start.
    EXPECT_EQ(stream.Write(third.data(), third.size(), 4), 0u);
    EXPECT_EQ(stream.Name(), name);
    EXPECT_EQ(read(0, third.size()), third);
    // The write before ended at 44, which rounds up to 48 for an alignment of 8; 48 + 10 = 58
    // still fits in the 64 bytes, so the storage is kept.
    EXPECT_EQ(stream.Write(first.data(), first.size(), 8), 48u);
    EXPECT_EQ(read(48, first.size()), first);
    EXPECT_EQ(read(0, third.size()), third);
}

} // namespace
} // namespace platform::d3d
