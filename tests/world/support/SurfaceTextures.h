#pragma once

#include "platform/ddraw/RefCounted.h"
#include "platform/ddraw/Surface.h"
#include "world/WorldTextureSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace worldtest {

// The texture manager's part for the land on the running device: records made into 16-bit texture surfaces of the
// device lent to the 2D layer, counted as they are made and given back; world files from bytes registered by path.
class SurfaceTextures : public WorldTextureSource {
public:
    SurfaceTextures();
    ~SurfaceTextures() override;

    WorldTexture* Load16GeneratedTexture(WorldStream& stream) override;
    WorldTexture* Load(const std::string& name, std::int32_t flags) override;
    void Release(WorldTexture* texture) override;
    void Write16(WorldTexture& texture, WorldStream& stream) override;
    std::unique_ptr<WorldStream> OpenWorldFile(const std::string& path) override;

    void AddFile(const std::string& path, std::vector<std::uint8_t> bytes) { files_[path] = std::move(bytes); }
    std::int32_t Loads() const { return loads_; }
    std::int32_t Live() const { return static_cast<std::int32_t>(live_.size()); }

private:
    class Texture;

    std::vector<std::unique_ptr<Texture>> live_;
    std::map<std::string, std::vector<std::uint8_t>> files_;
    std::int32_t loads_ = 0;
};

} // namespace worldtest
