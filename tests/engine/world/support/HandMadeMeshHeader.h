#pragma once

#include "engine/world/mesh/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace enginetest {

// A mesh header laid out as the mesh builder lays one out, from meshes given as index lists: for cases the builder
// never makes (empty meshes, unindexed headers, odd counts).
class HandMadeMeshHeader {
public:
    HandMadeMeshHeader(std::uint32_t flags, const std::vector<std::vector<std::uint16_t>>& meshes,
                       engine::Material* material = nullptr, std::uint32_t serial = 1) {
        std::uint32_t total = 0;
        for (const auto& mesh : meshes) {
            total += static_cast<std::uint32_t>(mesh.size());
        }
        const std::size_t bytes = sizeof(engine::MeshHeader) + meshes.size() * sizeof(engine::Mesh) +
                                  std::size_t{total} * sizeof(std::uint16_t);
        storage_ = std::make_unique<engine::Mesh[]>(bytes / sizeof(engine::Mesh) + 1);
        header_ = reinterpret_cast<engine::MeshHeader*>(storage_.get());
        *header_ = {flags, static_cast<std::uint16_t>(meshes.size()), serial, total, 0};
        engine::Mesh* records = engine::MeshHeaderMeshes(header_);
        auto* indices = reinterpret_cast<std::uint16_t*>(records + meshes.size());
        for (std::size_t m = 0; m < meshes.size(); ++m) {
            records[m] = {indices, static_cast<std::uint32_t>(meshes[m].size()), material};
            for (std::uint16_t index : meshes[m]) {
                *indices++ = index;
            }
        }
    }

    engine::MeshHeader* Get() const { return header_; }

private:
    std::unique_ptr<engine::Mesh[]> storage_;
    engine::MeshHeader* header_ = nullptr;
};

} // namespace enginetest
