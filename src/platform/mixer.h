// Our own mixer: every playing channel mixed into interleaved stereo 16-bit
// samples at `rate` Hz (volume, pan, playback rate, loop). The SDL backend
// calls it from its audio callback; with `out` Null it only advances the
// channels, which is how the headless backend keeps `Playing` honest.
#pragma once
#include <cstdint>

enum { MIX_RATE = 44100 };

void MixAudio(int16_t *out, int frames, int rate = MIX_RATE);
