#pragma once

#include "world/WorldTextureSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace worldtest {

// A texture's size and RGB565 pixels, without a surface.
class FakeTexture : public WorldTexture {
public:
    FakeTexture(std::int32_t width, std::int32_t height, std::vector<std::uint16_t> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}
    platform::ddraw::Surface* Surface() override { return nullptr; }
    std::int32_t Width() const override { return width_; }
    std::int32_t Height() const override { return height_; }
    const std::vector<std::uint16_t>& Pixels() const { return pixels_; }

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint16_t> pixels_;
};

// The texture manager as the land sees it, counting what it makes and gets back: records read from streams,
// pictures by name as one-colour squares of the size the name's number gives ("landfieldb_64.bmp": 64 x 64), and
// world files from the bytes registered under their paths.
class FakeWorldTextures : public WorldTextureSource {
public:
    ~FakeWorldTextures() override;

    WorldTexture* Load16GeneratedTexture(WorldStream& stream) override;
    WorldTexture* Load(const std::string& name, std::int32_t flags) override;
    void Release(WorldTexture* texture) override;
    void Write16(WorldTexture& texture, WorldStream& stream) override;
    std::unique_ptr<WorldStream> OpenWorldFile(const std::string& path) override;

    void AddFile(const std::string& path, std::vector<std::uint8_t> bytes) { files_[path] = std::move(bytes); }
    // Pictures by name come in this RGB565 colour from now on, instead of their size.
    void SetPictureColour(std::uint16_t colour) { pictureColour_ = colour; }
    std::int32_t Live() const { return static_cast<std::int32_t>(live_.size()); }
    std::int32_t Loads() const { return loads_; }
    std::int32_t Opens() const { return opens_; }

protected:
    // The texture of those pixels; null when it cannot be made.
    virtual std::unique_ptr<FakeTexture> MakeTexture(std::int32_t width, std::int32_t height,
                                                     std::vector<std::uint16_t> pixels);

private:
    WorldTexture* Keep(std::unique_ptr<FakeTexture> texture);

    std::vector<std::unique_ptr<FakeTexture>> live_;
    std::map<std::string, std::vector<std::uint8_t>> files_;
    std::int32_t loads_ = 0;
    std::int32_t opens_ = 0;
    std::optional<std::uint16_t> pictureColour_;
};

} // namespace worldtest
