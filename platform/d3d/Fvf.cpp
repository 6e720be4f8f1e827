/*
 * Turns a packed vertex format code into byte offsets and a stride. DecodeFvf walks the fields in
 * their fixed memory order with a running offset, and it returns nothing for a code it cannot lay
 * out in full.
 */
#include "platform/d3d/Fvf.h"

namespace platform::d3d {
namespace {

constexpr uint32_t kTexSizeBits = 0xFFFF0000;

uint32_t TexCoordFloats(uint32_t fvf, uint32_t set) {
    // Indexed by the two-bit size code, which does not count upwards: codes 0, 1, 2 and 3 mean 2,
    // 3, 4 and 1 floats. The zero code thus gives the common two-float set.
    constexpr std::array<uint32_t, 4> kFloats{2, 3, 4, 1};
    static_assert(kFloats[TexCoordSize::Three] == 3 && kFloats[TexCoordSize::One] == 1);
    return kFloats[(fvf >> (Fvf::TexSizeShift + 2 * set)) & TexCoordSize::Mask];
}

} // namespace

std::optional<VertexLayout> DecodeFvf(uint32_t fvf) {
    constexpr uint32_t kKnown = Fvf::PositionMask | Fvf::Normal | Fvf::Reserved1 | Fvf::Diffuse | Fvf::Specular |
                                Fvf::TexCountMask | kTexSizeBits;
    // Rejects bit 0 and bits 12 to 15, which have no meaning here.
    if ((fvf & ~kKnown) != 0) {
        return std::nullopt;
    }
    const uint32_t position = fvf & Fvf::PositionMask;
    const uint32_t texCount = (fvf & Fvf::TexCountMask) >> Fvf::TexCountShift;
    if (position == 0 || texCount > kMaxTexCoordSets) {
        return std::nullopt;
    }
    VertexLayout layout;
    layout.fvf = fvf;
    layout.transformed = position == Fvf::XyzRhw;
    if (layout.transformed && (fvf & Fvf::Normal) != 0) {
        return std::nullopt;
    }
    // Three position floats; a screen position has a fourth and takes 16 bytes. With weights,
    // XyzB1 ends at 16 and XyzB5 at 12 + 5 * 4 = 32.
    uint32_t offset = 12;
    if (layout.transformed) {
        offset = 16;
    } else if (position >= Fvf::XyzB1) {
        // XyzB1 to XyzB5 follow each other in steps of 2, each step a weight more.
        offset += ((position - Fvf::XyzB1) / 2 + 1) * 4;
    }
    if ((fvf & Fvf::Normal) != 0) {
        layout.normalOffset = offset;
        offset += 12;
    }
    // The word takes up space but gets no offset in the layout.
    if ((fvf & Fvf::Reserved1) != 0) {
        offset += 4;
    }
    if ((fvf & Fvf::Diffuse) != 0) {
        layout.diffuseOffset = offset;
        offset += 4;
    }
    if ((fvf & Fvf::Specular) != 0) {
        layout.specularOffset = offset;
        offset += 4;
    }
    layout.texCoordCount = texCount;
    // For 0x142 (Xyz, Diffuse, Tex1) the colour lies at 12, the coordinates at 16, and the stride
    // is 24.
    for (uint32_t set = 0; set < texCount; ++set) {
        layout.texCoordOffset[set] = offset;
        layout.texCoordSize[set] = TexCoordFloats(fvf, set);
        offset += layout.texCoordSize[set] * 4;
    }
    // Size bits of sets the vertex does not have must be 0.
    const uint32_t usedSizeBits =
        texCount == kMaxTexCoordSets ? kTexSizeBits : ((1u << (2 * texCount)) - 1) << Fvf::TexSizeShift;
    // With two sets the used bits are 0x000F0000, so anything in bits 20 to 31 is refused.
    if ((fvf & kTexSizeBits & ~usedSizeBits) != 0) {
        return std::nullopt;
    }
    layout.stride = offset;
    return layout;
}

} // namespace platform::d3d
