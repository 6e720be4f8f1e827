/*
 * Reduces images to palettes of at most 256 RGBA colours. Pixels are first sorted into the leaves
 * of a 16-way tree, where each leaf keeps the running sums of one colour cell. The palette step
 * then cuts the cell space into boxes, labels the leaves with their box's number and takes each
 * box's mean as its entry. Mapping only reads those labels, so images must be added before the
 * palette is made, and the palette made before anything is mapped. The two palettize functions run
 * that sequence and replace the source images with the mapped ones.
 */
#include "engine/core/image/ImageQuantizer.h"

#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/EngineMemoryFunctions.h"
#include "engine/core/base/FreeList.h"

#include <array>
#include <cstring>

namespace engine {

namespace {

constexpr std::int32_t kChannels = 4;
constexpr std::int32_t kCellShift = 3; // 8 channel values per cell
constexpr std::int32_t kCells = 32;    // per channel
constexpr std::int32_t kTreeDepth = 5; // one level per bit of a cell coordinate
constexpr std::int32_t kChildren = 16; // one per combination of a bit of each channel
constexpr std::int32_t kNodesPerBlock = 64;
constexpr std::uint8_t kNoIndex = 255;
constexpr float kToUnit = 1.0f / 255.0f;
// The 32-bit float just below 256, so that a mean of 1 gives 255.
constexpr float kToByte = 255.99989318847656f;

} // namespace

// Running totals of the pixels that fell in one cell. Channel values count as 0 to 1, so one pixel
// of 255, 0, 0, 255 at weight 1 adds 1 to `weight`, {1, 0, 0, 1} to `sums` and 2 to `squares`.
struct QuantizerLeaf {
    float weight;
    float sums[kChannels];
    float squares;
    std::uint8_t cell[kChannels];
    std::uint8_t index;
};

// Nothing in a node tells which member is live: nodes at levels 0 to 4 hold children and those at
// level 5 a leaf, so a walk has to count its levels.
struct QuantizerNode {
    union {
        QuantizerNode* children[kChildren];
        QuantizerLeaf leaf;
    };
};

namespace {

struct Moments {
    float weight = 0.0f;
    std::array<float, kChannels> sums{};
    float squares = 0.0f;

    void Add(const QuantizerLeaf& leaf) {
        weight += leaf.weight;
        for (std::int32_t c = 0; c < kChannels; ++c) {
            sums[std::size_t(c)] += leaf.sums[c];
        }
        squares += leaf.squares;
    }
    // Gives the rest of a box from the whole and one part, which spares a second tree walk.
    Moments Minus(const Moments& other) const {
        Moments result{weight - other.weight, {}, squares - other.squares};
        for (std::size_t c = 0; c < kChannels; ++c) {
            result.sums[c] = sums[c] - other.sums[c];
        }
        return result;
    }
    float SumsSquared() const {
        float total = 0.0f;
        for (const float sum : sums) {
            total += sum * sum;
        }
        return total;
    }
};

// The child index a level takes from a cell: one bit of each coordinate, red highest.
std::int32_t ChildIndex(const std::uint8_t cell[kChannels], std::int32_t level) {
    // Level 0 takes the highest of the five bits. Cell {16, 0, 0, 31} gives 1, 0, 0, 1 there,
    // child 9, and 0, 0, 0, 1 at level 1, child 1.
    const std::int32_t bit = kTreeDepth - 1 - level;
    return ((cell[0] >> bit) & 1) << 3 | ((cell[1] >> bit) & 1) << 2 | ((cell[2] >> bit) & 1) << 1 |
           ((cell[3] >> bit) & 1);
}

QuantizerNode* NewNode(Quantizer* quantizer) {
    auto* node = static_cast<QuantizerNode*>(engineInstance->freeListAlloc(quantizer->nodes));
    if (node != nullptr) {
        // Zeroed bytes serve both union members: null children for an inner node, empty sums for a
        // leaf.
        std::memset(node, 0, sizeof(QuantizerNode));
    }
    return node;
}

const QuantizerLeaf* FindLeaf(const Quantizer* quantizer, const std::uint8_t cell[kChannels]) {
    const QuantizerNode* node = quantizer->root;
    for (std::int32_t level = 0; level < kTreeDepth && node != nullptr; ++level) {
        node = node->children[ChildIndex(cell, level)];
    }
    return node != nullptr ? &node->leaf : nullptr;
}

QuantizerLeaf* FindOrAddLeaf(Quantizer* quantizer, const std::uint8_t cell[kChannels]) {
    QuantizerNode* node = quantizer->root;
    for (std::int32_t level = 0; level < kTreeDepth; ++level) {
        // The reference to the parent's slot links a new node at once, so if memory runs out half
        // way, the nodes already made still hang in the tree and FreeNodes reaches them.
        QuantizerNode*& child = node->children[ChildIndex(cell, level)];
        if (child == nullptr) {
            child = NewNode(quantizer);
            if (child == nullptr) {
                return nullptr;
            }
            if (level == kTreeDepth - 1) {
                std::memcpy(child->leaf.cell, cell, kChannels);
                child->leaf.index = kNoIndex;
                ++quantizer->leafCount;
            }
        }
        node = child;
    }
    return &node->leaf;
}

void CellOf(const std::uint8_t* color, std::uint8_t cell[kChannels]) {
    for (std::int32_t c = 0; c < kChannels; ++c) {
        cell[c] = std::uint8_t(color[c] >> kCellShift);
    }
}

// The colour of a pixel: its own bytes at depth 32, else its palette entry.
const std::uint8_t* ColorAt(const Image* image, const std::uint8_t* row, std::int32_t x) {
    if (image->depth == 32) {
        return row + std::ptrdiff_t{x} * kChannels;
    }
    // Paletted rows hold one byte per pixel at depth 4 too; the mask then keeps the low four bits,
    // so 0xF3 reads entry 3.
    const std::int32_t index = row[x] & (ImagePaletteEntries(image->depth) - 1);
    return image->palette + std::ptrdiff_t{index} * kChannels;
}

bool Inside(const QuantizerBox& box, const std::uint8_t cell[kChannels]) {
    for (std::int32_t c = 0; c < kChannels; ++c) {
        if (cell[c] < box.lower[c] || cell[c] >= box.upper[c]) {
            return false;
        }
    }
    return true;
}

// Visits the leaves inside a box, passing over subtrees whose cells all lie outside it.
template <typename Visit>
void ForLeavesInBox(QuantizerNode* node, std::int32_t level, const std::array<std::int32_t, kChannels>& lower,
                    const QuantizerBox& box, Visit& visit) {
    if (level == kTreeDepth) {
        if (Inside(box, node->leaf.cell)) {
            visit(node->leaf);
        }
        return;
    }
    // The side of a child's cube in cells: 16 at level 0, 1 at level 4. Child 9 at level 0 is 1001
    // in bits and so starts at {16, 0, 0, 16}; the bit order must match ChildIndex.
    const std::int32_t half = kCells >> (level + 1);
    for (std::int32_t child = 0; child < kChildren; ++child) {
        if (node->children[child] == nullptr) {
            continue;
        }
        std::array<std::int32_t, kChannels> childLower{};
        bool overlaps = true;
        for (std::int32_t c = 0; c < kChannels; ++c) {
            const std::int32_t bit = (child >> (kChannels - 1 - c)) & 1;
            childLower[std::size_t(c)] = lower[std::size_t(c)] + bit * half;
            // Both ranges exclude their upper bound, so a child that only touches the box is
            // passed over.
            overlaps = overlaps && childLower[std::size_t(c)] < box.upper[c] &&
                       childLower[std::size_t(c)] + half > box.lower[c];
        }
        if (overlaps) {
            ForLeavesInBox(node->children[child], level + 1, childLower, box, visit);
        }
    }
}

Moments BoxMoments(const Quantizer* quantizer, const QuantizerBox& box) {
    Moments moments;
    auto add = [&moments](const QuantizerLeaf& leaf) { moments.Add(leaf); };
    ForLeavesInBox(quantizer->root, 0, {}, box, add);
    return moments;
}

// Squared distance from the mean, summed over the box and not averaged: two pixels with red 0 and
// 1 and the other channels 0 have weight 2, sum 1 and squares 1, which gives 1 - 1/2 = 0.5. A box
// without weight gives 0, which avoids the division.
float Variance(const Quantizer* quantizer, const QuantizerBox& box) {
    const Moments moments = BoxMoments(quantizer, box);
    return moments.weight > 0.0f ? moments.squares - moments.SumsSquared() / moments.weight : 0.0f;
}

struct Cut {
    float score = 0.0f;
    std::int32_t position = -1;
};

// The squares of the two parts add up to the same total wherever the cut falls, so the highest
// score leaves the least variance. For two pixels with red 0 and 1, a cut between them scores 0 +
// 1 = 1, against 1/2 for the uncut box. The position stays -1 and the score 0 when no cut has
// weight on both sides.
Cut BestCut(const Quantizer* quantizer, const QuantizerBox& box, std::int32_t axis, const Moments& whole) {
    Cut best;
    float previous = 0.0f;
    for (std::int32_t p = box.lower[axis]; p < box.upper[axis]; ++p) {
        QuantizerBox lowerPart = box;
        lowerPart.upper[axis] = std::uint8_t(p);
        const Moments lower = BoxMoments(quantizer, lowerPart);
        const Moments upper = whole.Minus(lower);
        // The first position lands here, its lower part being empty.
        if (lower.weight <= 0.0f || upper.weight <= 0.0f) {
            continue;
        }
        const float score = upper.SumsSquared() / upper.weight + lower.SumsSquared() / lower.weight;
        if (score > best.score) {
            best = {score, p};
        } else if (score < previous) {
            // The first fall in the score is taken as the end of the climb, and the search looks
            // no further.
            break;
        }
        previous = score;
    }
    return best;
}

// Splits the box of greatest variance; false when no box can be split any more.
bool SplitOnce(Quantizer* quantizer, std::int32_t& boxCount) {
    std::int32_t chosen = -1;
    for (std::int32_t b = 0; b < boxCount; ++b) {
        // Ties go to the earlier box.
        if (quantizer->variances[b] > 0.0f && (chosen < 0 || quantizer->variances[b] > quantizer->variances[chosen])) {
            chosen = b;
        }
    }
    if (chosen < 0) {
        return false;
    }
    QuantizerBox& box = quantizer->boxes[chosen];
    const Moments whole = BoxMoments(quantizer, box);
    Cut best;
    std::int32_t bestAxis = -1;
    for (std::int32_t axis = 0; axis < kChannels; ++axis) {
        const Cut cut = BestCut(quantizer, box, axis, whole);
        if (cut.score > best.score) {
            best = cut;
            bestAxis = axis;
        }
    }
    if (bestAxis < 0) {
        // No axis can be cut, as when the box's colours all sit in one cell. A variance of 0 keeps
        // the box from being chosen again, and answering true lets the caller go on to other
        // boxes.
        quantizer->variances[chosen] = 0.0f;
        return true;
    }
    QuantizerBox& added = quantizer->boxes[boxCount];
    // The copy must come before `box` gets its new upper bound, as the added box keeps the old
    // one. The cell at the cut goes to the added box: cutting 0..31 at 10 leaves 0..9 and 10..31.
    added = box;
    added.lower[bestAxis] = std::uint8_t(best.position);
    box.upper[bestAxis] = std::uint8_t(best.position);
    quantizer->variances[chosen] = Variance(quantizer, box);
    quantizer->variances[boxCount] = Variance(quantizer, added);
    ++boxCount;
    return true;
}

// Children go back before their parent, whose pointers are needed to reach them. The recursion
// must stop at the leaf level, where the same bytes are sums and not pointers.
void FreeNodes(Quantizer* quantizer, QuantizerNode* node, std::int32_t level) {
    if (level < kTreeDepth) {
        for (QuantizerNode* child : node->children) {
            if (child != nullptr) {
                FreeNodes(quantizer, child, level + 1);
            }
        }
    }
    engineInstance->freeListFree(quantizer->nodes, node);
}

// A new image of the depth with the source's pixels mapped through the quantizer; null when it cannot be made.
Image* MappedImage(const Image* source, std::int32_t depth, const Quantizer* quantizer) {
    Image* image = ImageCreate(source->width, source->height, depth);
    if (image == nullptr) {
        return nullptr;
    }
    if (ImageAllocatePixels(image) == nullptr) {
        ImageDestroy(image);
        return nullptr;
    }
    // Fills the pixels only; the palette is left to the caller.
    QuantizerMapImage(image->pixels, image->stride, source, quantizer);
    return image;
}

// Compares the palettes' bytes, not their pointers. The first image is read unconditionally, so
// `count` must be at least 1.
bool SharePalette(Image* const* images, std::int32_t count, std::int32_t entries) {
    if (images[0]->palette == nullptr) {
        return false;
    }
    for (std::int32_t i = 1; i < count; ++i) {
        if (images[i]->palette == nullptr ||
            std::memcmp(images[i]->palette, images[0]->palette, std::size_t(entries) * kChannels) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

std::int32_t QuantizerInit(Quantizer* quantizer) {
    *quantizer = {};
    quantizer->boxes = static_cast<QuantizerBox*>(EngineCalloc(kQuantizerMaxColors, sizeof(QuantizerBox)));
    quantizer->variances = static_cast<float*>(EngineCalloc(kQuantizerMaxColors, sizeof(float)));
    quantizer->nodes = FreeListCreate(sizeof(QuantizerNode), kNodesPerBlock, alignof(QuantizerNode));
    if (quantizer->boxes != nullptr && quantizer->variances != nullptr && quantizer->nodes != nullptr) {
        quantizer->root = NewNode(quantizer);
    }
    // The root also stays null when an earlier allocation failed, so this one check covers them
    // all.
    if (quantizer->root == nullptr) {
        QuantizerFree(quantizer);
        return 0;
    }
    return 1;
}

void QuantizerFree(Quantizer* quantizer) {
    // The nodes go back to the free list before the list itself is destroyed.
    if (quantizer->root != nullptr) {
        FreeNodes(quantizer, quantizer->root, 0);
    }
    if (quantizer->nodes != nullptr) {
        FreeListDestroy(quantizer->nodes);
    }
    EngineFree(quantizer->boxes);
    EngineFree(quantizer->variances);
    *quantizer = {};
}

std::int32_t QuantizerAddImage(Quantizer* quantizer, const Image* image, float weight) {
    for (std::int32_t y = 0; y < image->height; ++y) {
        const std::uint8_t* row = image->pixels + std::ptrdiff_t{y} * image->stride;
        for (std::int32_t x = 0; x < image->width; ++x) {
            const std::uint8_t* color = ColorAt(image, row, x);
            std::uint8_t cell[kChannels];
            CellOf(color, cell);
            QuantizerLeaf* leaf = FindOrAddLeaf(quantizer, cell);
            if (leaf == nullptr) {
                return 0;
            }
            leaf->weight += weight;
            float squares = 0.0f;
            for (std::int32_t c = 0; c < kChannels; ++c) {
                const float product = float(color[c]) * kToUnit * weight;
                leaf->sums[c] += product;
                squares += product * product;
            }
            leaf->squares += weight * squares;
        }
    }
    return 1;
}

std::int32_t QuantizerMakePalette(std::uint8_t* palette, std::int32_t count, Quantizer* quantizer) {
    const std::int32_t used = count < quantizer->leafCount ? count : quantizer->leafCount;
    // The first box is the entire cell space; upper bounds are exclusive, hence 32 for a highest
    // cell of 31.
    quantizer->boxes[0] = {{0, 0, 0, 0}, {kCells, kCells, kCells, kCells}};
    quantizer->variances[0] = Variance(quantizer, quantizer->boxes[0]);
    std::int32_t boxCount = 1;
    // A split adds at most one box, so the number of boxes stops at `used` and stays within the
    // 256 allocated.
    while (boxCount < used && SplitOnce(quantizer, boxCount)) {
    }
    std::memset(palette, 0, std::size_t(count) * kChannels);
    for (std::int32_t a = 0; a < used && a < boxCount; ++a) {
        Moments moments;
        // Splits leave the boxes disjoint, so a leaf gets its label from one box only. Labelling
        // and summing share one walk.
        auto label = [&moments, a](QuantizerLeaf& leaf) {
            leaf.index = std::uint8_t(a);
            moments.Add(leaf);
        };
        ForLeavesInBox(quantizer->root, 0, {}, quantizer->boxes[a], label);
        if (moments.weight > 0.0f) {
            for (std::int32_t c = 0; c < kChannels; ++c) {
                // The cast truncates: a mean of 128/255 becomes about 128.5 and is stored as 128.
                palette[a * kChannels + c] = std::uint8_t(moments.sums[std::size_t(c)] * (kToByte / moments.weight));
            }
        }
    }
    return used;
}

// Reads the labels that QuantizerMakePalette left in the leaves. A colour whose cell has no leaf
// gets index 0.
void QuantizerMapImage(std::uint8_t* pixels, std::int32_t stride, const Image* source, const Quantizer* quantizer) {
    for (std::int32_t y = 0; y < source->height; ++y) {
        const std::uint8_t* row = source->pixels + std::ptrdiff_t{y} * source->stride;
        std::uint8_t* out = pixels + std::ptrdiff_t{y} * stride;
        for (std::int32_t x = 0; x < source->width; ++x) {
            std::uint8_t cell[kChannels];
            CellOf(ColorAt(source, row, x), cell);
            const QuantizerLeaf* leaf = FindLeaf(quantizer, cell);
            out[x] = leaf != nullptr && leaf->index != kNoIndex ? leaf->index : 0;
        }
    }
}

std::int32_t ImagePalettize(Image** image, std::int32_t depth) {
    Quantizer quantizer;
    if (QuantizerInit(&quantizer) == 0) {
        return 0;
    }
    std::uint8_t palette[kQuantizerMaxColors * kChannels];
    Image* result = nullptr;
    if (QuantizerAddImage(&quantizer, *image, 1.0f) != 0) {
        QuantizerMakePalette(palette, ImagePaletteEntries(depth), &quantizer);
        result = MappedImage(*image, depth, &quantizer);
    }
    QuantizerFree(&quantizer);
    if (result == nullptr) {
        return 0;
    }
    std::memcpy(result->palette, palette, std::size_t(ImagePaletteEntries(depth)) * kChannels);
    // The source goes only once the result is complete, so the failing paths leave `*image` as it
    // was.
    ImageDestroy(*image);
    *image = result;
    return 1;
}

std::int32_t ImageListPalettize(std::uint8_t* palette, const Image* keep, Image** images, std::int32_t count,
                                std::int32_t depth) {
    const std::int32_t entries = ImagePaletteEntries(depth);
    if (SharePalette(images, count, entries)) {
        std::memcpy(palette, images[0]->palette, std::size_t(entries) * kChannels);
        return 1;
    }
    Quantizer quantizer;
    if (QuantizerInit(&quantizer) == 0) {
        return 0;
    }
    bool ok = true;
    // The whole list is added before an image is mapped, since the one palette has to stand for
    // the colours of them all.
    for (std::int32_t i = 0; i < count && ok; ++i) {
        ok = QuantizerAddImage(&quantizer, images[i], 1.0f) != 0;
    }
    if (ok) {
        QuantizerMakePalette(palette, entries, &quantizer);
    }
    for (std::int32_t i = 0; i < count && ok; ++i) {
        Image* mapped = MappedImage(images[i], depth, &quantizer);
        if (mapped == nullptr) {
            ok = false;
            break;
        }
        // The mapped images point at the caller's buffer instead of holding a copy, so it must
        // outlive their use of it. If a later image fails, the earlier ones have already been
        // replaced.
        mapped->palette = palette;
        if (images[i] != keep) {
            ImageDestroy(images[i]);
        }
        images[i] = mapped;
    }
    QuantizerFree(&quantizer);
    return ok ? 1 : 0;
}

} // namespace engine
