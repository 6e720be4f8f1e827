/*
 * Gathers the pictures of all the screens into one list, in a fixed order and without sorting or
 * checking for repeated names. Interface pictures come as descriptions and are painted here one by
 * one, while the other sets arrive finished.
 */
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

#include <algorithm>
#include <iterator>

namespace datakit {

std::vector<NamedPicture> ScreenPictureFiles() {
    std::vector<NamedPicture> files;
    for (const InterfacePicture& picture : InterfacePictures()) {
        files.push_back({picture.file, InterfacePictureOf(picture)});
    }
    // The braced list needs one common element type, so a set added here must return the same
    // vector type. Its elements are const, hence the loop variable is a copy, whose pictures can
    // then be moved instead of copied again.
    for (std::vector<NamedPicture> pictures :
         {BattleScreenPictureFiles(), BattleMapPictureFiles(), BattlePopUpPictureFiles(), PanelPictureFiles(),
          MissionSelectionPictureFiles(), StrategicPictureFiles(), TaskForcePictureFiles(), FrontEndGizmoPictureFiles(),
          DebriefingPictureFiles(), RosterPictureFiles(), EditorPictureFiles(), TrainingPictureFiles(),
          LobbyPictureFiles(), MultiplayerChoicePictureFiles()}) {
        std::move(pictures.begin(), pictures.end(), std::back_inserter(files));
    }
    return files;
}

} // namespace datakit
