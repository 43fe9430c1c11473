// The audio device of the SDL backend: our mixer runs in its callback. With
// no device the game stays silent and the channels advance with real time.
#pragma once

void SdlAudioOpen();
void SdlAudioClose();
bool SdlAudioSilent();
void SdlAudioLock();
void SdlAudioUnlock();
// Without a device, advances the channels by the real time since the last call.
void SdlAudioAdvance(int nowms);
