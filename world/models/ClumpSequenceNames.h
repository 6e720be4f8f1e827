#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
struct Clump;
} // namespace engine

// The keyframe sequence names a clump's frames carry, each once, with the length of its first sequence in 30ths of a
// second; nothing in play builds one.
class ClumpSequenceNames {
public:
    struct Entry {
        std::string name;
        std::int32_t frames; // the sum of the sequence's interpolator times x 30, rounded
    };

    // The names found on the root frame and every frame below it, in that order.
    void Collect(engine::Clump* clump);
    // Ignoring case; null when no sequence has the name.
    const Entry* Find(const std::string& name) const;
    // One engine clump animation per name; the number made.
    std::int32_t AddAnimations(engine::Clump* clump) const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};
