/*
 * Builds textures in memory and owns them until they are released. Both ways of loading go through
 * the MakeTexture virtual and then Keep, which counts the load and hands out a bare pointer that
 * stays good until Release. Textures still held when the source is destroyed fail the running
 * test. World files open as streams over a copy of their registered bytes, so writing to one
 * leaves the registration as it was.
 */
#include "tests/world/support/FakeWorldTextures.h"

#include "tests/world/support/MemoryWorldStream.h"
#include "world/file/WorldStreamFields.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace worldtest {

FakeWorldTextures::~FakeWorldTextures() {
    EXPECT_EQ(Live(), 0) << "textures never given back";
}

WorldTexture* FakeWorldTextures::Load16GeneratedTexture(WorldStream& stream) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The product is taken in 64 bits and checked against the bytes left before anything is
    // allocated: a 4 x 4 record needs 32 bytes after its two sizes.
    if (!ReadInt32(stream, width) || !ReadInt32(stream, height) || width <= 0 || height <= 0 ||
        2 * static_cast<std::int64_t>(width) * height > stream.BytesLeft()) {
        return nullptr;
    }
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::uint16_t& pixel : pixels) {
        ReadUint16(stream, pixel);
    }
    return Keep(MakeTexture(width, height, std::move(pixels)));
}

WorldTexture* FakeWorldTextures::Load(const std::string& name, std::int32_t) {
    const std::size_t digits = name.find_first_of("0123456789");
    // The first run of digits gives the side, and a name without digits gives 1 x 1.
    const std::int32_t side = digits == std::string::npos ? 1 : std::atoi(name.c_str() + digits);
    const auto colour = pictureColour_.value_or(static_cast<std::uint16_t>(side));
    return Keep(MakeTexture(
        side, side,
        std::vector<std::uint16_t>(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), colour)));
}

std::unique_ptr<FakeTexture> FakeWorldTextures::MakeTexture(std::int32_t width, std::int32_t height,
                                                            std::vector<std::uint16_t> pixels) {
    return std::make_unique<FakeTexture>(width, height, std::move(pixels));
}

WorldTexture* FakeWorldTextures::Keep(std::unique_ptr<FakeTexture> texture) {
    // A derived MakeTexture may fail, which does not count as a load.
    if (texture == nullptr) {
        return nullptr;
    }
    ++loads_;
    live_.push_back(std::move(texture));
    return live_.back().get();
}

void FakeWorldTextures::Release(WorldTexture* texture) {
    const auto found =
        std::find_if(live_.begin(), live_.end(), [&](const auto& live) { return live.get() == texture; });
    // ASSERT_NE returns from the function on failure, so erase is not reached with the end
    // iterator.
    ASSERT_NE(found, live_.end()) << "a texture given back twice";
    live_.erase(found);
}

void FakeWorldTextures::Write16(WorldTexture& texture, WorldStream& stream) {
    // The cast holds for textures handed out here, since Keep takes nothing but FakeTexture.
    const auto& fake = static_cast<FakeTexture&>(texture);
    WriteInt32(stream, fake.Width());
    WriteInt32(stream, fake.Height());
    for (const std::uint16_t pixel : fake.Pixels()) {
        WriteUint16(stream, pixel);
    }
}

std::unique_ptr<WorldStream> FakeWorldTextures::OpenWorldFile(const std::string& path) {
    // Counted before the lookup, so asking for a missing file is an open too.
    ++opens_;
    const auto found = files_.find(path);
    if (found == files_.end()) {
        return nullptr;
    }
    return std::make_unique<MemoryWorldStream>(found->second, path);
}

} // namespace worldtest
