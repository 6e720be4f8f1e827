#include "net/SimulationFileSet.h"

#include "battle/DefaultBattleSettings.h"
#include "battle/MapSize.h"
#include "combat/ModelNamePatch.h"

#include <array>
#include <string>

namespace QN_Net {

std::span<const QN_Util::SimulationFileKind> SimulationFileKinds() {
    static const std::array<QN_Util::SimulationFileKind, 7> kinds{{
        {"models\\*.dff", true},
        {"models\\*.anm", true},
        {"models\\*.wld", true},
        {"models\\*.cov", true},
        {battle::kDefaultSettingsFile},
        {battle::kMapSizeFile},
        {"textures\\models\\" + std::string(combat::kFaceTextureName) + "*.bmp"},
    }};
    return kinds;
}

std::uint64_t SimulationFileSetHash() {
    return QN_Util::SimulationFilesHash(QN_Util::ListSimulationFiles(SimulationFileKinds()));
}

} // namespace QN_Net
