#include "tools/datakit/ScreenPictures.h"

#include "tools/datakit/BattleMapPictures.h"
#include "tools/datakit/BattlePopUpPictures.h"
#include "tools/datakit/BattleScreenPictures.h"
#include "tools/datakit/DebriefingPictures.h"
#include "tools/datakit/EditorPictures.h"
#include "tools/datakit/FrontEndGizmoPictures.h"
#include "tools/datakit/InterfacePictures.h"
#include "tools/datakit/LobbyPictures.h"
#include "tools/datakit/MissionSelectionPictures.h"
#include "tools/datakit/MultiplayerChoicePictures.h"
#include "tools/datakit/PanelPictures.h"
#include "tools/datakit/RosterPictures.h"
#include "tools/datakit/StrategicPictures.h"
#include "tools/datakit/TaskForcePictures.h"
#include "tools/datakit/TrainingPictures.h"

#include <utility>

namespace datakit {

std::vector<NamedPicture> ScreenPictureFiles() {
    std::vector<NamedPicture> files;
    for (const InterfacePicture& picture : InterfacePictures()) {
        files.push_back({picture.file, InterfacePictureOf(picture)});
    }
    for (PictureFileSample& file : BattleScreenPictureFiles()) {
        files.push_back({std::move(file.name), std::move(file.picture)});
    }
    for (MapPictureFile& file : BattleMapPictureFiles()) {
        files.push_back({std::move(file.name), std::move(file.picture)});
    }
    for (std::vector<KeyedPicture> pictures :
         {BattlePopUpPictureFiles(), PanelPictureFiles(), MissionSelectionPictureFiles(), StrategicPictureFiles(),
          TaskForcePictureFiles(), FrontEndGizmoPictureFiles(), DebriefingPictureFiles(), RosterPictureFiles(),
          EditorPictureFiles(), TrainingPictureFiles(), LobbyPictureFiles(), MultiplayerChoicePictureFiles()}) {
        for (KeyedPicture& file : pictures) {
            files.push_back({std::move(file.file), std::move(file.picture)});
        }
    }
    return files;
}

} // namespace datakit
