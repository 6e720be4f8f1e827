#pragma once

#include "shell/base/Renderable.h"
#include "util/2d/Texture.h"
#include "util/RefPtr.h"
#include "world/collide/MeshSnapshot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A skirt of four models around the land's edge, hiding where the map ends. Nothing in play makes one; while one
// exists, the console's "skirt" switch turns it on and off.
class SkirtClass : public shell::Renderable {
public:
    static constexpr std::int32_t kRenderPriority = -8;
    static constexpr std::size_t kParts = 4;

    // Reads the four models and their pictures; a missing one leaves its part undrawn. The newest skirt is the one
    // the console switches.
    SkirtClass();
    ~SkirtClass() override;
    SkirtClass(const SkirtClass&) = delete;
    SkirtClass& operator=(const SkirtClass&) = delete;

    bool IsEnabled() const { return enabled_; }
    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }

    // Around the land's centre, stood upright, with transparent texels cut out.
    void Render() override;
    std::int32_t GetRenderKind() override { return 0; }

private:
    struct Part {
        std::unique_ptr<MeshSnapshot> mesh;
        QN_Util::RefPtr<QN_Util::Texture> texture;
    };

    std::array<Part, kParts> parts_;
    // The drawn vertices: the first part's normals all face +z.
    std::array<std::vector<MeshSnapshot::Vertex>, kParts> vertices_;
    bool enabled_ = true;
};

// The skirt the console switches: null while none exists.
inline SkirtClass* TheSkirt = nullptr;
