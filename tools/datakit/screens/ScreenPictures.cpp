/*
 * Gathers the pictures of all the screens into one list, painting the interface table's entries
 * first and then appending fourteen finished lists in the order written.
 */
#include "tools/datakit/screens/ScreenPictures.h"

#include "tools/datakit/screens/BattleMapPictures.h"
#include "tools/datakit/screens/BattlePopUpPictures.h"
#include "tools/datakit/screens/BattleScreenPictures.h"
#include "tools/datakit/screens/DebriefingPictures.h"
#include "tools/datakit/screens/EditorPictures.h"
#include "tools/datakit/screens/FrontEndGizmoPictures.h"
#include "tools/datakit/screens/InterfacePictures.h"
#include "tools/datakit/screens/LobbyPictures.h"
#include "tools/datakit/screens/MissionSelectionPictures.h"
#include "tools/datakit/screens/MultiplayerChoicePictures.h"
#include "tools/datakit/screens/PanelPictures.h"
#include "tools/datakit/screens/RosterPictures.h"
#include "tools/datakit/screens/StrategicPictures.h"
#include "tools/datakit/screens/TaskForcePictures.h"
#include "tools/datakit/screens/TrainingPictures.h"

#include <algorithm>
#include <iterator>

namespace datakit {

std::vector<NamedPicture> ScreenPictureFiles() {
    std::vector<NamedPicture> files;
    for (const InterfacePicture& picture : InterfacePictures()) {
        files.push_back({picture.file, InterfacePictureOf(picture)});
    }
    // The lists are all painted before the loop begins. An initializer list's elements are const,
    // so the loop variable is a copy by value that can be moved from; as a const reference, the
    // move below would silently copy each picture. Names are not compared, so one given by two
    // lists would appear twice.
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
