// Shared by the sound module and the mixer. Changed only under the backend's
// audio lock.
#pragma once
#include "platform/sound.h"

#include <vector>

extern std::vector<std::shared_ptr<TChannel>> playingchannels;
