#include "util/SimulationFiles.h"

#include "util/FileBytes.h"

#include <algorithm>

namespace QN_Util {

namespace {

std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

constexpr std::uint64_t kOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

void Mix(std::uint64_t& hash, std::uint8_t byte) {
    hash = (hash ^ byte) * kPrime;
}

void MixWord(std::uint64_t& hash, std::uint64_t word) {
    for (int shift = 0; shift < 64; shift += 8) {
        Mix(hash, static_cast<std::uint8_t>(word >> shift));
    }
}

} // namespace

void NoteSimulationFile(std::string_view name) {
    std::vector<std::string>& names = Names();
    const auto at = std::lower_bound(names.begin(), names.end(), name);
    if (at == names.end() || *at != name) {
        names.emplace(at, name);
    }
}

const std::vector<std::string>& SimulationFileNames() {
    return Names();
}

void ForgetSimulationFiles() {
    Names().clear();
}

std::uint64_t SimulationFilesHash() {
    std::uint64_t hash = kOffsetBasis;
    for (const std::string& name : Names()) {
        MixWord(hash, name.size());
        for (const char c : name) {
            Mix(hash, static_cast<std::uint8_t>(c));
        }
        const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(name);
        // A length no file can have marks the missing one.
        MixWord(hash, bytes ? bytes->size() : ~std::uint64_t{0});
        if (bytes) {
            for (const std::uint8_t byte : *bytes) {
                Mix(hash, byte);
            }
        }
    }
    return hash;
}

} // namespace QN_Util
