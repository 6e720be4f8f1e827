#pragma once

#include "util/Installed.h"
#include "util/String.h"

namespace QN_UI {

// Where a widget's hover and click sounds go: the sound system installs its player when audio opens. While none is
// installed the widgets play nothing.
class GadgetSoundPlayer {
public:
    virtual ~GadgetSoundPlayer() = default;
    virtual void PlayWav(const QN_Util::String& fileName) = 0;
};

inline QN_Util::Installed<GadgetSoundPlayer> gadgetSoundPlayer;

// Plays the sound through the installed player; nothing for an empty name or without a player.
void PlayGadgetSound(const QN_Util::String& fileName);

} // namespace QN_UI
