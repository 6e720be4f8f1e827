/*
 * Names the patterns of the data files the simulation depends on and reduces whatever files match
 * them to a single 64-bit hash. The pattern list is made once and kept, while each request for the
 * hash lists the files again.
 */
#include "net/SimulationFileSet.h"

#include "battle/DefaultBattleSettings.h"
#include "battle/MapSize.h"
#include "combat/ModelNamePatch.h"
#include "util/DataFileChecksums.h"

#include <string>
#include <vector>

namespace QN_Net {
namespace {

std::vector<QN_Util::SimulationFileKind> AllKinds() {
    std::vector<QN_Util::SimulationFileKind> kinds{
        {"models\\*.dff", true},
        {"models\\*.anm", true},
        {"models\\*.wld", true},
        {"models\\*.cov", true},
        {battle::kDefaultSettingsFile},
        {battle::kMapSizeFile},
        {"textures\\models\\" + std::string(combat::kFaceTextureName) + "*.bmp"},
    };
    // Their one-byte checksums still travel, but two tables that differ pass them one time in 256.
    for (const std::string_view table : QN_Util::DataFileNames) {
        kinds.push_back({std::string(QN_Util::DataFolder) + std::string(table)});
    }
    return kinds;
}

} // namespace

std::span<const QN_Util::SimulationFileKind> SimulationFileKinds() {
    // Static, because the returned span only points at the vector's elements: with a plain local
    // it would dangle as soon as the function returned.
    static const std::vector<QN_Util::SimulationFileKind> kinds = AllKinds();
    return kinds;
}

std::uint64_t SimulationFileSetHash() {
    return QN_Util::SimulationFilesHash(QN_Util::ListSimulationFiles(SimulationFileKinds()));
}

} // namespace QN_Net
